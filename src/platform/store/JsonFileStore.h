#pragma once
#include "platform/store/LocalStore.h"

#include <QHash>
#include <functional>
#include <optional>

namespace rt {

// One JSON file per named object under a folder. Each change rewrites the object's file
// atomically (QSaveFile), so a killed app loses nothing that a set already returned from.
// A file that cannot be read or parsed is renamed to "<file>.corrupt-<time>" and the object
// starts empty: a bad file never stops the app from starting.
class JsonFileStore final : public LocalStore {
public:
    using LogFn = std::function<void(const QString&)>;

    // The folder is created when missing. Without a log function, problems go to qWarning.
    explicit JsonFileStore(const QString& folder, LogFn log = {});

    QJsonObject data(const QString& name, const QString& path = QStringLiteral("/")) override;
    bool setValue(const QString& name, const QString& path, const QString& key,
                  const QJsonValue& value) override;
    bool clear(const QString& name, const QString& path = QStringLiteral("/")) override;

    const QString& folder() const { return folder_; }

    // The file that holds an object, or nothing when the name or path cannot become a file name.
    // Every character outside [a-z0-9_-] is percent-encoded, so names never leave the folder.
    std::optional<QString> fileFor(const QString& name, const QString& path) const;

    static constexpr int MAX_FILE_NAME = 200;
    static constexpr qint64 MAX_FILE_SIZE = 8 * 1024 * 1024;

private:
    struct Entry {
        QJsonObject data;
    };
    Entry* entryFor(const QString& name, const QString& path);
    QJsonObject load(const QString& file);
    void setAside(const QString& file, const QString& why);
    bool write(const QString& file, const QJsonObject& data);
    void log(const QString& message) const;

    QString folder_;
    LogFn log_;
    QHash<QString, Entry> cache_; // by file path
};

} // namespace rt
