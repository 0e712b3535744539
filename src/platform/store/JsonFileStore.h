#pragma once
#include "platform/store/LocalStore.h"

#include <QHash>
#include <functional>
#include <optional>

namespace rt {

// One JSON file per named object under a folder. Each change rewrites the object's file
// atomically (QSaveFile), so a killed app loses nothing that a set already returned from; a set
// that changes nothing writes nothing, and after a failed write the next set writes the whole
// object again. A file that cannot be read or parsed (or is a link, a folder, too large) is
// renamed to "<file>.corrupt-<time>"; the values still readable in it are salvaged and written
// back, so a bad file never stops the app from starting and loses as little as it can.
// Temporary files of writes interrupted by a kill are removed when the store opens.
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
        bool unsaved = false; // the last write failed: storage is behind data
    };
    Entry* entryFor(const QString& name, const QString& path);
    QJsonObject load(const QString& file);
    QByteArray readCapped(const QString& file) const;
    QJsonObject recover(const QString& file, const QString& readable, const QString& why);
    void setAside(const QString& file, const QString& why, qsizetype salvaged);
    void removeStaleTemporaries();
    bool save(const QString& file, Entry& e);
    bool write(const QString& file, const QJsonObject& data);
    void log(const QString& message) const;

    QString folder_;
    LogFn log_;
    QHash<QString, Entry> cache_; // by file path
};

} // namespace rt
