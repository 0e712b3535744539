/*
 * Walks a folder tree once and keeps the content of each matching file in a hash keyed by its path
 * below the root; lookups are plain hash finds, so load() has to run before they find anything.
 */
#include "feedserver/SampleStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace feedserver {

bool SampleStore::load(const QString& rootDir) {
    _files.clear();
    _error.clear();
    const QFileInfo rootInfo(rootDir);
    if (!rootInfo.isDir()) {
        _error = QStringLiteral("no sample folder at %1").arg(rootDir);
        return false;
    }
    const QDir root(rootInfo.absoluteFilePath());
    QDirIterator it(root.absolutePath(), {QStringLiteral("*.xml"), QStringLiteral("*.png"), QStringLiteral("*.mp4")},
                    QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // A file over 4 MiB is skipped without an error and is then simply absent; one of exactly
        // 4194304 bytes is kept.
        if (info.isSymLink() || info.size() > MAX_FILE_BYTES)
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            _error = QStringLiteral("cannot read %1").arg(path);
            return false;
        }
        _files.insert(root.relativeFilePath(path), f.readAll());
    }
    if (_files.isEmpty()) {
        _error = QStringLiteral("the sample folder %1 holds no documents").arg(rootDir);
        return false;
    }
    return true;
}

const QByteArray* SampleStore::file(const QString& relativePath) const {
    const auto it = _files.constFind(relativePath);
    // The pointer leads into the table itself, so it must not be kept across another load(), which
    // clears the table.
    return it == _files.constEnd() ? nullptr : &it.value();
}

}  // namespace feedserver
