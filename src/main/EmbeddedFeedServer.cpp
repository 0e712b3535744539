/*
 * Lets the app run on sample data: it picks a sample folder, serves it from a local server and
 * rewrites the settings so that whoever reads the feed addresses afterwards reaches that server.
 * Hard failures come back through the error text with the server released, while trouble with the
 * folder becomes a warning and serving goes on. The settings are written last, so a failed start
 * leaves them as they were.
 */
#include "main/EmbeddedFeedServer.h"

#include "feedserver/FeedServer.h"
#include "main/AppSettings.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace fenmark {

// Both are defined here, where FeedServer is a complete type; the unique_ptr member could not
// delete it from the header's forward declaration.
EmbeddedFeedServer::EmbeddedFeedServer() = default;
EmbeddedFeedServer::~EmbeddedFeedServer() = default;

QString EmbeddedFeedServer::findSampleDir(const rt::Settings& settings, const QString& programDir) {
    // A folder set by hand is final: if it is not a directory the result is empty, and the
    // candidates below are not tried.
    const QString set = settings.value(AppSettings::SAMPLE_DIR);
    if (!set.isEmpty())
        return QFileInfo(set).isDir() ? QFileInfo(set).absoluteFilePath() : QString();
    QStringList candidates;
    if (!programDir.isEmpty())
        candidates << programDir + QStringLiteral("/sample") << programDir + QStringLiteral("/../share/fenmark/sample");
#ifdef FENMARK_SOURCE_DIR
    candidates << QStringLiteral(FENMARK_SOURCE_DIR "/sample");
#endif
    for (const QString& c : candidates)
        if (QFileInfo(c).isDir())
            return QDir(c).canonicalPath();
    return {};
}

bool EmbeddedFeedServer::start(rt::Settings& settings, const QString& programDir, QString& error,
                               QString& warning) {
    const QString dir = findSampleDir(settings, programDir);
    server_ = std::make_unique<feedserver::FeedServer>(dir);
    if (dir.isEmpty())
        warning = QStringLiteral("no sample folder found; the built-in server answers 404 (set sampleDir)");
    else if (!server_->isReady())
        warning = QStringLiteral("sample folder %1 unusable: %2").arg(dir, server_->errorString());

    const QString date = settings.value(AppSettings::SAMPLE_DATE);
    if (!date.isEmpty()) {
        const QDateTime base = AppSettings::parseIsoDate(date);
        if (base.isValid())
            server_->setBaseDate(base);
    }
    const QString live = settings.value(LIVE_URL_SETTING);
    if (!live.isEmpty() && !server_->setLiveUrl(live)) {
        error = QStringLiteral("%1 must be an rtmp or rtmpt address, not \"%2\"").arg(LIVE_URL_SETTING, live.left(200));
        server_.reset();
        return false;
    }
    if (!server_->listen(0)) {
        error = QStringLiteral("the built-in sample server could not listen on 127.0.0.1");
        server_.reset();
        return false;
    }
    // Port 0 leaves the choice of port open, so the address can be read only once listen() has
    // succeeded.
    settings.set(AppSettings::CONFIG_FEED_URL, server_->configUrl().toString(QUrl::FullyEncoded));
    if (settings.value(AppSettings::POLL_URL).isEmpty()) {
        QUrl ping = server_->baseUrl();
        ping.setPath(QStringLiteral("/ping"));
        settings.set(AppSettings::POLL_URL, ping.toString(QUrl::FullyEncoded));
    }
    return true;
}

} // namespace fenmark
