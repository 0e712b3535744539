#pragma once
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The standalone sample feed server on a free loopback port, with the faults given, for the
// length of a test.
struct FeedServerProcess {
    QProcess process;
    QString base; // http://127.0.0.1:PORT
    QStringList options; // more of the server's options, given before start

    bool start(const QString& root, const QStringList& faults = {}) {
        QStringList args{QStringLiteral("--root"), root, QStringLiteral("--port"), QStringLiteral("0")};
        for (const QString& f : faults)
            args << QStringLiteral("--fault") << f;
        args << options;
        process.setProgram(QStringLiteral(FENMARK_BINARY_DIR "/fenmark-feedserver"));
        process.setArguments(args);
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        QByteArray out;
        while (!out.contains('\n') && process.waitForReadyRead(10000))
            out += process.readAllStandardOutput();
        const auto m = QRegularExpression(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)")).match(QString::fromUtf8(out));
        base = m.hasMatch() ? m.captured(1) : QString();
        return !base.isEmpty();
    }
    ~FeedServerProcess() {
        process.kill();
        process.waitForFinished(5000);
    }
    // What the server printed since it started listening.
    QString output() {
        process.waitForReadyRead(100);
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    }
    // The app's options that point it at this server.
    QStringList appOptions() const {
        return {QStringLiteral("--config-url"), base + QStringLiteral("/en/Feeds/Android.aspx?FeedName=Config"),
                QStringLiteral("--probe-url"), base + QStringLiteral("/ping")};
    }
};

// A copy of the sample championship whose documents a test may replace.
struct SampleCopy {
    QTemporaryDir dir;

    SampleCopy() {
        const QDir from(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
        QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = dir.filePath(from.relativeFilePath(file));
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
    }
    QString root() const { return dir.path(); }
    // Every sample document matching the wildcard (relative to the sample folder; the last folder
    // may be a wildcard too) gets `body`.
    int replace(const QString& pattern, const QByteArray& body) {
        const QRegularExpression match(QRegularExpression::anchoredPattern(
            QRegularExpression::wildcardToRegularExpression(pattern)));
        const QDir root(dir.path());
        QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
        int n = 0;
        while (it.hasNext()) {
            const QString file = it.next();
            if (!match.match(root.relativeFilePath(file)).hasMatch())
                continue;
            QFile f(file);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(body) == body.size())
                ++n;
        }
        return n;
    }
};

// The followed players the app keeps, as its store file holds them; null when the file is absent
// or is not a JSON object.
inline QString storedFollows(const QString& dataDir, bool* valid = nullptr) {
    QFile f(QDir(dataDir).filePath(QStringLiteral("myplayers~%2F.json")));
    const bool open = f.open(QIODevice::ReadOnly);
    const QJsonDocument doc = QJsonDocument::fromJson(open ? f.readAll() : QByteArray());
    if (valid)
        *valid = doc.isObject();
    return doc.isObject() ? doc.object().value(QStringLiteral("myplayersstr")).toString() : QString();
}

inline bool writeFollows(const QString& dataDir, const QString& ids) {
    QFile f(QDir(dataDir).filePath(QStringLiteral("myplayers~%2F.json")));
    return f.open(QIODevice::WriteOnly) &&
           f.write(QJsonDocument(QJsonObject{{QStringLiteral("myplayersstr"), ids}}).toJson(QJsonDocument::Compact)) > 0;
}

// The last `dump -` of a run's output.
inline QString lastDump(const QString& out) {
    const qsizetype at = out.lastIndexOf(QStringLiteral("\nStage "));
    return at < 0 ? out : out.mid(at + 1);
}
