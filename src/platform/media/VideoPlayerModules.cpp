/*
 * Keeps a map from module names to factories and makes a new module on each load. Every lookup and
 * change goes through withExtension(), so a name finds the same entry with or without its
 * extension. Load failures come back as text beside a null module.
 */
#include "platform/media/VideoPlayerModules.h"
#include "platform/display/DisplayObject.h"

#include <exception>

namespace rt {

VideoPlayerModules &VideoPlayerModules::instance() {
    static VideoPlayerModules modules;
    return modules;
}

QString VideoPlayerModules::withExtension(const QString &name) {
    // "ads" becomes "ads.vpm", while "ads.VPM" is kept as spelled and, since the map compares
    // case-sensitively, is a separate key.
    return name.endsWith(EXTENSION, Qt::CaseInsensitive) ? name : name + EXTENSION;
}

void VideoPlayerModules::add(const QString &name, Factory factory) {
    // Adding a name again replaces its earlier factory.
    factories_[withExtension(name)] = std::move(factory);
}

void VideoPlayerModules::remove(const QString &name) {
    factories_.erase(withExtension(name));
}

bool VideoPlayerModules::has(const QString &name) const {
    return factories_.count(withExtension(name)) > 0;
}

VideoPlayerModules::Loaded VideoPlayerModules::load(const QString &name) const {
    const QString key = withExtension(name);
    const auto it = factories_.find(key);
    if (it == factories_.end())
        return {nullptr, QStringLiteral("no player module is built in under the name ") + key};
    // Only exceptions derived from std::exception turn into an error text; others reach the
    // caller.
    try {
        auto module = it->second();
        if (!module)
            return {nullptr, QStringLiteral("the player module ") + key + QStringLiteral(" made nothing")};
        return {std::move(module), {}};
    } catch (const std::exception &e) {
        return {nullptr, QStringLiteral("the player module ") + key + QStringLiteral(" failed: ") +
                             QString::fromUtf8(e.what())};
    }
}

} // namespace rt
