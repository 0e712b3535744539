#include "platform/store/JsonFileStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QtDebug>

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

} // namespace

JsonFileStore::JsonFileStore(const QString& folder, LogFn log) : log_(std::move(log)) {
    folder_ = QDir(folder).absolutePath();
    if (!QDir().mkpath(folder_))
        this->log(QStringLiteral("[LocalStore] cannot create the store folder %1; values will not persist")
                      .arg(folder_));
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
    QFileInfo info(file);
    if (!info.exists())
        return {};
    if (!info.isFile()) {
        setAside(file, QStringLiteral("not a regular file"));
        return {};
    }
    if (info.size() > MAX_FILE_SIZE) {
        setAside(file, QStringLiteral("too large (%1 bytes)").arg(info.size()));
        return {};
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        setAside(file, QStringLiteral("cannot be read: %1").arg(f.errorString()));
        return {};
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError) {
        setAside(file, QStringLiteral("not valid JSON (%1 at %2)").arg(err.errorString()).arg(err.offset));
        return {};
    }
    if (!doc.isObject()) {
        setAside(file, QStringLiteral("not a JSON object"));
        return {};
    }
    return doc.object();
}

void JsonFileStore::setAside(const QString& file, const QString& why) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    QString target = file + QStringLiteral(".corrupt-") + stamp;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = file + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(file, target))
        log(QStringLiteral("[LocalStore] %1 %2; set aside as %3 and read as empty").arg(file, why, target));
    else
        log(QStringLiteral("[LocalStore] %1 %2; could not set it aside, read as empty").arg(file, why));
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
    e->data.insert(key, value); // an undefined value removes the key
    return write(*fileFor(name, path), e->data);
}

bool JsonFileStore::clear(const QString& name, const QString& path) {
    Entry* e = entryFor(name, path);
    if (!e)
        return false;
    e->data = QJsonObject();
    return write(*fileFor(name, path), e->data);
}

} // namespace rt
