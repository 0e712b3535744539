/*
 * Turns a stream's status events into beacon requests and checks them, with the network, the media
 * and the clock all under the test's control. A test serves a configuration, builds the analytics
 * object, moves the clock so that the answer arrives, then sends statuses on the shared stream.
 * What was sent is read back from the fake network's request list. The order counts: a play status
 * that comes before the configuration is answered gives no beacon.
 */
#include "player/liveHoles/StreamAnalytics.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/FakeConnection.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/media/FakeStream.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/net/FakeNetwork.h"
#include "support/QtPrinters.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using fenmark::player::StreamAnalytics;
using rt::NetStatusEvent;

namespace {

struct StreamAnalyticsTest : ::testing::Test {
    rt::Platform platform{rt::Scheduler::Virtual};
    std::shared_ptr<rt::FakeNetwork> net = std::make_shared<rt::FakeNetwork>();
    std::shared_ptr<rt::FakeMediaBackend> media = std::make_shared<rt::FakeMediaBackend>();
    std::shared_ptr<rt::DebugLog> log = std::make_shared<rt::DebugLog>(true);
    std::shared_ptr<rt::FakeConnection> conn;
    std::shared_ptr<rt::FakeStream> stream;
    const QString config = "http://stats.example.net/cfg/beacon.xml";

    StreamAnalyticsTest() {
        platform.setNetwork(net);
        platform.setMedia(media);
        platform.setLog(log);
        // Answers any address that has no body of its own, which covers the beacons; only the
        // configuration is given a body.
        net->setFallback({"ok", 200, 0, {}});
        media->createConnection();
        conn = media->lastConnection();
        conn->connect("live.example.net/live");
        conn->succeed();
        stream = std::static_pointer_cast<rt::FakeStream>(conn->createStream());
    }
    // Both values go into the XML as they are, so an address holding an ampersand or a quote would
    // have to be escaped by the caller.
    void serveConfig(const QString& beaconUrl, const QString& interval = "30") {
        net->setBody(config, QString("<beaconConfig version=\"1\"><beacon url=\"%1\" interval=\"%2\"/></beaconConfig>")
                                 .arg(beaconUrl, interval)
                                 .toUtf8());
    }
    // The beacons sent, as their event parameter, and the last one's query.
    QStringList beacons(QUrlQuery* last = nullptr) const {
        QStringList out;
        for (const auto& r : net->requests()) {
            const QUrl u(r.url);
            if (r.url == config)
                continue;
            // Each entry reads like "stats.example.net/b:play". The caller's query is written only
            // when a beacon exists, and otherwise keeps what it held.
            QUrlQuery q(u);
            out << u.host() + u.path() + ":" + q.queryItemValue("event");
            if (last)
                *last = q;
        }
        return out;
    }
};

} // namespace

TEST_F(StreamAnalyticsTest, WaitsForItsConfigurationThenSendsPlayHeartbeatsAndStop) {
    serveConfig("http://stats.example.net/b?acct=7", "10");
    StreamAnalytics a(config, "http://stats.example.net/module.swf");
    a.setData("site", "Android Application");
    a.setData("eventName", "TheFenmark2011");
    a.setStream(conn, stream, "rtmp://live.example.net/live/hole17?token=secret");
    stream->sendStatus(NetStatusEvent::PLAY_START); // before the configuration: not listened to yet
    EXPECT_TRUE(beacons().isEmpty());
    // One millisecond is enough for the configuration's answer to be delivered.
    platform.scheduler().advance(1);
    ASSERT_TRUE(a.ready());
    EXPECT_EQ(a.intervalSeconds(), 10);

    // The position is sent in whole seconds, cut and not rounded: 4.7 becomes "4".
    stream->setTime(4.7);
    stream->sendStatus(NetStatusEvent::PLAY_START);
    QUrlQuery q;
    EXPECT_EQ(beacons(&q), QStringList{"stats.example.net/b:play"});
    EXPECT_EQ(q.queryItemValue("acct"), "7");
    // The address is reported without its query, so the token is dropped.
    EXPECT_EQ(q.queryItemValue("stream", QUrl::FullyDecoded), "rtmp://live.example.net/live/hole17");
    EXPECT_EQ(q.queryItemValue("server", QUrl::FullyDecoded), "rtmp://live.example.net/live");
    EXPECT_EQ(q.queryItemValue("t"), "4");
    EXPECT_EQ(q.queryItemValue("site", QUrl::FullyDecoded), "Android Application");
    EXPECT_EQ(q.queryItemValue("eventName"), "TheFenmark2011");
    // With an interval of 10 s, 20 s bring two heartbeats; with the play beacon that makes three.
    platform.scheduler().advance(20000);
    EXPECT_EQ(beacons().size(), 3);
    stream->sendStatus(NetStatusEvent::PLAY_STOP);
    // Three more heartbeats would fit into these 30 s. The list ends with the stop beacon, so
    // stopping also ended the timer.
    platform.scheduler().advance(30000);
    EXPECT_EQ(beacons(), (QStringList{"stats.example.net/b:play", "stats.example.net/b:heartbeat",
                                      "stats.example.net/b:heartbeat", "stats.example.net/b:stop"}));
    // No code is fetched, and no token leaves the phone.
    for (const auto& r : net->requests()) {
        EXPECT_FALSE(r.url.contains("module")) << r.url.toStdString();
        EXPECT_FALSE(r.url.contains("secret")) << r.url.toStdString();
    }
}

TEST_F(StreamAnalyticsTest, BeaconsGoOnlyToTheConfigurationsHost) {
    // In turn: another host, a host that merely begins with the configuration's, the right host
    // under another scheme, and text that is no address.
    const char* refused[] = {"http://elsewhere.example.org/b", "http://stats.example.net.evil.example/b",
                             "ftp://stats.example.net/b", "not a url"};
    for (const char* beacon : refused) {
        // The request list grows across rounds, so it is emptied before each one.
        net->clearRequests();
        serveConfig(beacon);
        StreamAnalytics a(config);
        a.setStream(conn, stream, "rtmp://live.example.net/live/x");
        platform.scheduler().advance(1);
        stream->sendStatus(NetStatusEvent::PLAY_START);
        EXPECT_FALSE(a.ready()) << beacon;
        EXPECT_TRUE(beacons().isEmpty()) << beacon;
    }
    // An unreadable or missing configuration, or none at all, sends nothing either.
    net->setBody(config, "<html/>");
    StreamAnalytics unreadable(config);
    StreamAnalytics none{QString()};
    StreamAnalytics unsafe("file:///etc/beacon.xml");
    platform.scheduler().advance(1);
    EXPECT_FALSE(unreadable.ready());
    EXPECT_FALSE(none.ready());
    EXPECT_FALSE(unsafe.ready());
}

TEST_F(StreamAnalyticsTest, DataValuesCannotAddParametersAndCloseEndsEverything) {
    serveConfig("http://stats.example.net/b");
    auto a = std::make_shared<StreamAnalytics>(config);
    platform.scheduler().advance(1);
    // The value holds the characters that separate and end a query. It must arrive encoded,
    // leaving a single event parameter and decoding to the same text.
    a->setData("site", "a&event=forged#x");
    a->setStream(conn, stream, "rtmp://live.example.net/live/x");
    stream->sendStatus(NetStatusEvent::PLAY_START);
    QUrlQuery q;
    beacons(&q);
    EXPECT_EQ(q.allQueryItemValues("event"), QStringList{"play"});
    EXPECT_EQ(q.queryItemValue("site", QUrl::FullyDecoded), "a&event=forged#x");

    // Lets the play beacon finish, so that the one counted in flight after the close can only be
    // the stop beacon.
    platform.scheduler().advance(1);
    EXPECT_EQ(a->beaconsInFlight(), 0);
    // A delay of 5 s keeps the stop beacon unanswered while the object is destroyed.
    net->setFallback({"ok", 200, 5000, {}});
    a->close();
    EXPECT_EQ(beacons().last(), "stats.example.net/b:stop");
    EXPECT_EQ(a->beaconsInFlight(), 1);
    a.reset(); // cancels what is in flight
    EXPECT_EQ(net->pendingCount(), 0);
    // At the default 30 s interval a minute would bring two heartbeats, but the count stays at
    // play and stop.
    platform.scheduler().advance(60000);
    EXPECT_EQ(beacons().size(), 2);
}
