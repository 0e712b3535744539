#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace feedserver {

// The sample folder read into memory once. The server answers only from this table, so no
// request can ever reach the file system: a path that is not a key here does not exist.
class SampleStore {
public:
    static constexpr qint64 MAX_FILE_BYTES = 4 * 1024 * 1024;

    // Reads every .xml, .png and .mp4 file below `rootDir` (symbolic links are not followed).
    bool load(const QString& rootDir);
    QString errorString() const { return _error; }

    // The file at a relative path such as "leaderboard/mid.xml", or null.
    const QByteArray* file(const QString& relativePath) const;
    bool contains(const QString& relativePath) const { return _files.contains(relativePath); }
    QList<QString> paths() const { return _files.keys(); }
    qsizetype size() const { return _files.size(); }

private:
    QHash<QString, QByteArray> _files;
    QString _error;
};

}  // namespace feedserver
