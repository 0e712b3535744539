#pragma once
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace rt {

class DisplayObject;

// The player modules built into the app, by name. A player's plug-in list names modules; a name
// that is not registered here fails to load: no code is ever fetched from an address and run.
class VideoPlayerModules {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;
    // The loadable-module extension, appended to a name that lacks it.
    static inline const QString EXTENSION = QStringLiteral(".vpm");

    struct Loaded {
        std::shared_ptr<DisplayObject> module; // null when the load failed
        QString error;                         // why it failed
    };

    static VideoPlayerModules &instance();

    // The name with the extension, unless it ends in it already (in any letter case).
    static QString withExtension(const QString &name);

    void add(const QString &name, Factory factory);
    void remove(const QString &name);
    bool has(const QString &name) const;
    // A new instance of the module the name gives.
    Loaded load(const QString &name) const;

private:
    std::map<QString, Factory> factories_;
};

} // namespace rt
