#include "platform/store/JsonFileStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QRegularExpression>
#include <QtDebug>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace rt {

namespace {

QString encodePart(const QString& s) {
    QString out;
    const QByteArray utf8 = s.toUtf8();
    for (unsigned char c : utf8) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            out += QChar(c);
        else
            out += QStringLiteral("%%1").arg(int(c), 2, 16, QChar('0')).toUpper();
    }
    return out;
}

// What can still be read from a damaged object file: every "key": value pair whose value is whole,
// wherever it stands. A text cut off by the end of the file keeps its whole comma-separated items
// (the followed players are such a list); a number or nested value cut off there is dropped.
class Salvage {
public:
    explicit Salvage(const QByteArray& bytes) : b_(bytes.constData()), n_(bytes.size()) {}

    QJsonObject run() {
        QJsonObject out;
        qsizetype pos = 0;
        while ((pos = find('"', pos)) >= 0) {
            QString key;
            bool whole = false;
            qsizetype p = string(pos, key, whole);
            if (!whole)
                break;
            p = skipSpace(p);
            if (p >= n_ || b_[p] != ':') {
                pos = p;
                continue;
            }
            p = skipSpace(p + 1);
            if (p >= n_)
                break;
            QJsonValue value(QJsonValue::Undefined);
            const qsizetype end = this->value(p, value);
            if (!value.isUndefined())
                out.insert(key, value);
            if (end < 0) // cut off by the end of the file
                break;
            pos = std::max(end, p + 1);
        }
        return out;
    }

private:
    qsizetype find(char c, qsizetype from) const {
        const void* hit = from < n_ ? std::memchr(b_ + from, c, size_t(n_ - from)) : nullptr;
        return hit ? static_cast<const char*>(hit) - b_ : -1;
    }
    qsizetype skipSpace(qsizetype p) const {
        while (p < n_ && (b_[p] == ' ' || b_[p] == '\t' || b_[p] == '\n' || b_[p] == '\r'))
            ++p;
        return p;
    }

    // A JSON string at the quote at p; returns the position after it. Not whole when the file
    // ends inside it.
    qsizetype string(qsizetype p, QString& out, bool& whole) const {
        out.clear();
        qsizetype run = ++p;
        auto flush = [&](qsizetype to) { out += QString::fromUtf8(b_ + run, to - run); };
        while (p < n_) {
            const char c = b_[p];
            if (c == '"') {
                flush(p);
                whole = true;
                return p + 1;
            }
            if (c != '\\') {
                ++p;
                continue;
            }
            flush(p);
            run = p;
            if (p + 1 >= n_)
                break;
            const char e = b_[p + 1];
            static const char from[] = "\"\\/bfnrt", to[] = "\"\\/\b\f\n\r\t";
            if (const char* k = e ? std::strchr(from, e) : nullptr; k) {
                out += QLatin1Char(to[k - from]);
                p += 2;
            } else if (e == 'u' && p + 5 < n_) {
                bool ok = false;
                const ushort u = QByteArray(b_ + p + 2, 4).toUShort(&ok, 16);
                out += ok ? QChar(u) : QChar::ReplacementCharacter;
                p += 6;
            } else {
                p += 2;
            }
            run = p;
        }
        flush(std::min(p, n_));
        whole = false;
        return n_;
    }

    // One value at p into out (undefined when it is not a value); returns the position after it,
    // or -1 when the file ends inside it.
    qsizetype value(qsizetype p, QJsonValue& out) const {
        const char c = b_[p];
        if (c == '"') {
            QString text;
            bool whole = false;
            const qsizetype end = string(p, text, whole);
            if (!whole) {
                const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
                if (comma > 0)
                    out = text.left(comma);
                return -1;
            }
            out = text;
            return end;
        }
        if (c == '{' || c == '[') {
            const qsizetype end = closing(p);
            if (end < 0)
                return -1;
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(b_ + p, end - p));
            if (doc.isObject())
                out = doc.object();
            else if (doc.isArray())
                out = doc.array();
            return end;
        }
        qsizetype end = p;
        while (end < n_ && b_[end] && std::strchr("+-.0123456789eEtrufalsn", b_[end]))
            ++end;
        if (end == n_)
            return -1; // a number or word that may go on
        // A scalar alone is not a document, so it is read as the one item of an array.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + QByteArray(b_ + p, end - p) + "]");
        if (doc.isArray() && doc.array().size() == 1)
            out = doc.array().first();
        return end;
    }

    // The position after the bracket that closes the one at p, or -1.
    qsizetype closing(qsizetype p) const {
        int depth = 0;
        for (; p < n_; ++p) {
            const char c = b_[p];
            if (c == '"') {
                QString ignored;
                bool whole = false;
                p = string(p, ignored, whole) - 1;
                if (!whole)
                    return -1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return p + 1;
            }
        }
        return -1;
    }

    const char* b_;
    qsizetype n_;
};

} // namespace

JsonFileStore::JsonFileStore(const QString& folder, LogFn log) : log_(std::move(log)) {
    folder_ = QDir(folder).absolutePath();
    if (!QDir().mkpath(folder_))
        this->log(QStringLiteral("[LocalStore] cannot create the store folder %1; values will not persist")
                      .arg(folder_));
    else
        removeStaleTemporaries();
}

void JsonFileStore::removeStaleTemporaries() {
    // A write killed between its temporary file and the rename leaves "<object>.json.XXXXXX".
    static const QRegularExpression stale(QStringLiteral("^[a-z0-9_%A-F-]+~[a-z0-9_%A-F-]*\\.json\\.[A-Za-z0-9]{6}$"));
    const QFileInfoList entries =
        QDir(folder_).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : entries) {
        if (!stale.match(f.fileName()).hasMatch() || (f.isDir() && !f.isSymLink()))
            continue;
        if (QFile::remove(f.absoluteFilePath()))
            log(QStringLiteral("[LocalStore] removed %1, left by an interrupted write").arg(f.absoluteFilePath()));
        else
            log(QStringLiteral("[LocalStore] cannot remove %1, left by an interrupted write").arg(f.absoluteFilePath()));
    }
}

void JsonFileStore::log(const QString& message) const {
    if (log_)
        log_(message);
    else
        qWarning().noquote() << message;
}

std::optional<QString> JsonFileStore::fileFor(const QString& name, const QString& path) const {
    if (name.isEmpty())
        return std::nullopt;
    // '~' never appears in an encoded part, so the pair maps back to exactly one name and path.
    const QString file = encodePart(name) + QStringLiteral("~") + encodePart(path) + QStringLiteral(".json");
    if (file.size() > MAX_FILE_NAME)
        return std::nullopt;
    return folder_ + QLatin1Char('/') + file;
}

JsonFileStore::Entry* JsonFileStore::entryFor(const QString& name, const QString& path) {
    const auto file = fileFor(name, path);
    if (!file) {
        log(QStringLiteral("[LocalStore] refused object name \"%1\" (path \"%2\")").arg(name, path));
        return nullptr;
    }
    auto it = cache_.find(*file);
    if (it == cache_.end())
        it = cache_.insert(*file, Entry{load(*file)});
    return &it.value();
}

QJsonObject JsonFileStore::load(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return {};
    // Only a regular file of our own is read in place; a link is never followed for writing.
    if (info.isSymLink()) {
        const QFileInfo target(info.symLinkTarget());
        return recover(file, target.isFile() ? target.absoluteFilePath() : QString(), QStringLiteral("a link"));
    }
    if (!info.isFile())
        return recover(file, {}, QStringLiteral("not a regular file"));
    if (!info.isReadable())
        return recover(file, {}, QStringLiteral("cannot be read"));
    const QByteArray bytes = readCapped(file);
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (info.size() > MAX_FILE_SIZE)
        return recover(file, file, QStringLiteral("too large (%1 bytes)").arg(info.size()));
    if (err.error != QJsonParseError::NoError)
        return recover(file, file,
                       QStringLiteral("not valid JSON (%1 at %2)").arg(err.errorString()).arg(err.offset));
    if (!doc.isObject())
        return recover(file, file, QStringLiteral("not a JSON object"));
    // Qt's parser lets a document end inside its object ("{\"n\":1" reads as whole): a file that
    // does not close its object was cut short, and its last value may be too.
    if (!bytes.trimmed().endsWith('}'))
        return recover(file, file, QStringLiteral("cut short"));
    return doc.object();
}

QByteArray JsonFileStore::readCapped(const QString& file) const {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(MAX_FILE_SIZE);
}

QJsonObject JsonFileStore::recover(const QString& file, const QString& readable, const QString& why) {
    const QJsonObject salvaged = readable.isEmpty() ? QJsonObject() : Salvage(readCapped(readable)).run();
    setAside(file, why, salvaged.size());
    // What was saved is written out at once, so the next start reads it even if nothing changes.
    if (!salvaged.isEmpty() && !QFileInfo(file).exists() && !QFileInfo(file).isSymLink())
        write(file, salvaged);
    return salvaged;
}

void JsonFileStore::setAside(const QString& file, const QString& why, qsizetype salvaged) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    QString target = file + QStringLiteral(".corrupt-") + stamp;
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = file + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    const QString kept = salvaged > 0 ? QStringLiteral("%1 values salvaged").arg(salvaged)
                                      : QStringLiteral("read as empty");
    // rename(2) itself: it moves a link or a folder as it stands, even a link to nothing.
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0)
        log(QStringLiteral("[LocalStore] %1 %2; set aside as %3, %4").arg(file, why, target, kept));
    else
        log(QStringLiteral("[LocalStore] %1 %2; could not set it aside, %3").arg(file, why, kept));
}

bool JsonFileStore::write(const QString& file, const QJsonObject& data) {
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        log(QStringLiteral("[LocalStore] cannot write %1: %2").arg(file, f.errorString()));
        return false;
    }
    const QByteArray bytes = QJsonDocument(data).toJson(QJsonDocument::Compact);
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        log(QStringLiteral("[LocalStore] cannot write %1: %2").arg(file, f.errorString()));
        f.cancelWriting();
        return false;
    }
    return true;
}

QJsonObject JsonFileStore::data(const QString& name, const QString& path) {
    Entry* e = entryFor(name, path);
    return e ? e->data : QJsonObject();
}

bool JsonFileStore::setValue(const QString& name, const QString& path, const QString& key,
                             const QJsonValue& value) {
    Entry* e = entryFor(name, path);
    if (!e)
        return false;
    // An unchanged value costs nothing, unless an earlier write of the object failed: then any
    // set tries again.
    if (!e->unsaved && e->data.value(key) == value)
        return true;
    e->data.insert(key, value); // an undefined value removes the key
    return save(*fileFor(name, path), *e);
}

bool JsonFileStore::save(const QString& file, Entry& e) {
    e.unsaved = !write(file, e.data);
    return !e.unsaved;
}

bool JsonFileStore::clear(const QString& name, const QString& path) {
    Entry* e = entryFor(name, path);
    if (!e)
        return false;
    if (!e->unsaved && e->data.isEmpty())
        return true;
    e->data = QJsonObject();
    return save(*fileFor(name, path), *e);
}

} // namespace rt
