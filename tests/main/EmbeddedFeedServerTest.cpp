/*
 * Checks that EmbeddedFeedServer starts a local feed server and points the app's settings at it.
 * The settings passed to start work both ways: it reads a probe address, a date and a live address
 * from them, and writes the feed address and, if none was set, the probe address back. A failed
 * start returns false and explains itself in error. The tests question the running server over
 * HTTP, through its getters and through a direct call to get.
 */
#include "main/AppSettings.h"
#include "main/EmbeddedFeedServer.h"
#include "feedserver/FeedServer.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <gtest/gtest.h>

using fenmark::AppSettings;
using fenmark::EmbeddedFeedServer;

namespace {

// Waits in a nested event loop because the server answers on this same thread: a blocking wait
// would keep it from ever replying. Without an answer in five seconds the status attribute is
// missing and the result is 0.
int getStatus(const QString& url) {
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when the function returns
    // is dropped with it.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

} // namespace

TEST(EmbeddedFeedServer, PointsTheAppAtALoopbackServerThatAnswers) {
    rt::Settings settings;
    EmbeddedFeedServer server;
    QString error, warning;
    ASSERT_TRUE(server.start(settings, QString(), error, warning)) << error.toStdString();

    const QUrl config(settings.value(AppSettings::CONFIG_FEED_URL));
    EXPECT_EQ(config.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(config.port(), server.server()->port());
    // Nothing can connect to port 0. It would mean the address was written before the server had a
    // real port.
    EXPECT_NE(config.port(), 0);
    EXPECT_EQ(settings.value(AppSettings::POLL_URL), QStringLiteral("http://127.0.0.1:%1/ping").arg(config.port()));
    EXPECT_EQ(getStatus(settings.value(AppSettings::POLL_URL)), 200);
}

TEST(EmbeddedFeedServer, KeepsAProbeUrlThatWasSetAndTakesTheSampleDate) {
    rt::Settings settings;
    settings.set(AppSettings::POLL_URL, QStringLiteral("https://probe.example.org/"));
    settings.set(AppSettings::SAMPLE_DATE, QStringLiteral("2025-07-17T10:00:00Z"));
    EmbeddedFeedServer server;
    QString error, warning;
    ASSERT_TRUE(server.start(settings, QString(), error, warning)) << error.toStdString();
    EXPECT_EQ(settings.value(AppSettings::POLL_URL), QStringLiteral("https://probe.example.org/"));
    // An exact match: the server's time is the date given, with nothing added for the time start
    // takes.
    EXPECT_EQ(server.server()->now(), QDateTime(QDate(2025, 7, 17), QTime(10, 0), Qt::UTC));
}

TEST(EmbeddedFeedServer, PointsTheLiveRowsWhereTheSettingSays) {
    rt::Settings settings;
    EmbeddedFeedServer server;
    QString error, warning;
    ASSERT_TRUE(server.start(settings, QString(), error, warning)) << error.toStdString();
    EXPECT_EQ(server.server()->liveUrl(), feedserver::FeedServer::DEFAULT_LIVE_URL);

    // A fresh object, since start has already written its addresses into the first one. Both
    // servers stay up side by side.
    rt::Settings elsewhere;
    elsewhere.set(EmbeddedFeedServer::LIVE_URL_SETTING, QStringLiteral("rtmp://127.0.0.1:18083/live"));
    EmbeddedFeedServer other;
    ASSERT_TRUE(other.start(elsewhere, QString(), error, warning)) << error.toStdString();
    // Asks the server directly, without a network request. The stream name is joined to the
    // configured base: /live becomes /live/radio.
    EXPECT_TRUE(other.server()->get(QStringLiteral("/feeds/videostreaming.xml"))
                    .body.contains("rtmp://127.0.0.1:18083/live/radio"));

    rt::Settings bad;
    // Only rtmp and rtmpt are accepted. After the refusal server() is null, so callers must check
    // the result of start before using it.
    bad.set(EmbeddedFeedServer::LIVE_URL_SETTING, QStringLiteral("file:///etc/passwd"));
    EmbeddedFeedServer refused;
    EXPECT_FALSE(refused.start(bad, QString(), error, warning));
    EXPECT_EQ(error, QStringLiteral("sampleLiveUrl must be an rtmp or rtmpt address, not \"file:///etc/passwd\""));
    EXPECT_EQ(refused.server(), nullptr);
}

TEST(EmbeddedFeedServer, FindsTheSampleFolder) {
    rt::Settings settings;
    // canonicalPath resolves links and dots, so the two paths can be compared as text.
    EXPECT_EQ(EmbeddedFeedServer::findSampleDir(settings, QString()),
              QDir(QStringLiteral(FENMARK_SOURCE_DIR "/sample")).canonicalPath());
    // A folder that is set but does not exist gives an empty result. The search does not fall back
    // to the one it found a moment ago.
    settings.set(AppSettings::SAMPLE_DIR, QStringLiteral("/no/such/sample"));
    EXPECT_TRUE(EmbeddedFeedServer::findSampleDir(settings, QString()).isEmpty());
}
