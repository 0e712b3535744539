/*
 * Tests the parsers that turn a metafile, a SMIL set or a Media RSS feed into the host, streams or
 * items to play. A parser reports through a PARSED or ERROR event, which Outcome turns into one
 * number. Content tests feed fixture bytes straight in and expect the answer at once; loading
 * tests go through the fake network, where the answer, the time-out and a cancelled request are
 * played out by advancing the virtual clock.
 */
#include "player/controller/MediaRssParser.h"
#include "player/controller/MetafileParser.h"
#include "player/controller/SmilParser.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/net/FakeNetwork.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace fenmark::player;

namespace {

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(FENMARK_SOURCE_DIR "/tests/data/player/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// What one load ended in: 0 for "parsed", else the error number; -1 for nothing yet.
struct Outcome : rt::Object {
    int result = -1;
    int events = 0;
    // Both listeners share one counter, so a load that reported success and then failure would
    // show as two events even though result keeps just the last.
    void watch(StreamDescriptionParser& p) {
        p.addEventListener(StreamDescriptionParser::PARSED, this, "p", [this](rt::Event&) {
            result = 0;
            ++events;
        });
        p.addEventListener(StreamDescriptionParser::ERROR, this, "e", [this](rt::Event& e) {
            result = dynamic_cast<rt::DataEvent&>(e).code;
            ++events;
        });
    }
};

struct Parsers : ::testing::Test {
    rt::Platform platform{rt::Scheduler::Virtual};
    std::shared_ptr<rt::FakeNetwork> net = std::make_shared<rt::FakeNetwork>();
    std::shared_ptr<rt::DebugLog> log = std::make_shared<rt::DebugLog>(true);
    Parsers() {
        platform.setNetwork(net);
        platform.setLog(log);
    }
    // Runs one document through a parser synchronously: the outcome is read right after
    // parseBytes(), without moving the clock. The parser is the caller's and may have read other
    // documents before.
    int parse(StreamDescriptionParser& p, const char* name) {
        Outcome o;
        o.watch(p);
        p.parseBytes(fixture(name));
        EXPECT_EQ(o.events, 1) << name;
        // The listeners write into o, which ends with this function while the parser may be used
        // again, so they must not stay registered for the next document.
        p.removeListenersOf(&o);
        return o.result;
    }
};

} // namespace

TEST_F(Parsers, MetafileGivesServerStreamAndAuthentication) {
    MetafileParser p;
    ASSERT_EQ(parse(p, "metafile-ondemand.xml"), 0);
    EXPECT_EQ(p.hostName(), "127.0.0.1:1935/vod");
    EXPECT_EQ(p.streamName(), "folder/clip");
    EXPECT_EQ(p.protocol(), "rtmpe,rtmpte");
    EXPECT_FALSE(p.isLive());
    EXPECT_EQ(p.connectAuthParams(), "auth=c0nn");
    EXPECT_EQ(p.playAuthParams(), "auth=pl4y&aifp=v1");

    ASSERT_EQ(parse(p, "metafile-live.xml"), 0);
    EXPECT_EQ(p.hostName(), "media.example.net/live");
    EXPECT_TRUE(p.isLive());
    EXPECT_EQ(p.protocol(), "");
    EXPECT_EQ(p.connectAuthParams(), ""); // nothing left over from the previous document
}

TEST_F(Parsers, DocumentsThatAreNotWhatTheParserReadsGiveTheirNumbers) {
    struct Case {
        const char* file;
        int metafile, smil, rss;
    };
    // Broken XML is 15 for all three. Well-formed XML of another kind is 18 for the metafile
    // parser and 16 for the RSS one, while the SMIL parser answers 15 again, so its number does
    // not separate the two cases.
    const Case cases[] = {
        {"malformed.xml", 15, 15, 15},
        {"metafile-bad-root.xml", 18, 15, 0}, // an RSS channel without items is an empty playlist
        {"metafile-bad-host.xml", 18, 15, 16},
        {"metafile-no-stream.xml", 18, 15, 16},
        {"metafile-bad-protocol.xml", 18, 15, 16},
        {"mbr-no-base.smil", 18, 15, 16},
        {"mbr-http-base.smil", 18, 15, 16},
        {"mbr-no-video.smil", 18, 15, 16},
        {"mbr-bad-bitrate.smil", 18, 15, 16},
        {"not-rss.xml", 18, 15, 16},
        {"rss-no-channel.xml", 18, 15, 16},
    };
    MetafileParser meta;
    SmilParser smil;
    MediaRssParser rss;
    for (const Case& c : cases) {
        EXPECT_EQ(parse(meta, c.file), c.metafile) << c.file;
        EXPECT_EQ(parse(smil, c.file), c.smil) << c.file;
        EXPECT_EQ(parse(rss, c.file), c.rss) << c.file;
        // Both parsers fail on each row, and a failure must leave neither a host nor a set behind.
        EXPECT_EQ(meta.hostName(), "");
        EXPECT_EQ(smil.dsi(), nullptr);
    }
}

TEST_F(Parsers, SmilGivesTheSetLowestBitRateFirst) {
    SmilParser p;
    ASSERT_EQ(parse(p, "mbr-three.smil"), 0);
    EXPECT_EQ(p.hostName(), "127.0.0.1:1935/vod");
    EXPECT_EQ(p.protocol(), "rtmp");
    auto dsi = p.dsi();
    ASSERT_TRUE(dsi);
    ASSERT_EQ(dsi->count(), 3);
    EXPECT_EQ(dsi->streams[0].name, "mbr/clip_300");
    EXPECT_EQ(dsi->streams[2].name, "mbr/clip_800");
    EXPECT_DOUBLE_EQ(dsi->bitrateAt(1), 500);
    EXPECT_EQ(dsi->streams[2].width, 640);
    // Three renditions have indexes 0 to 2; an index past the end reads 0 instead of failing.
    EXPECT_DOUBLE_EQ(dsi->bitrateAt(3), 0);
    EXPECT_DOUBLE_EQ(dsi->length, 10);

    ASSERT_EQ(parse(p, "mbr-live.smil"), 0);
    EXPECT_EQ(p.hostName(), "media.example.net/live");
    EXPECT_EQ(p.protocol(), "rtmpt");
    EXPECT_EQ(p.dsi()->length, 0); // not stated
}

TEST_F(Parsers, MediaRssReadsTheMediaNamespaceWhateverItsPrefix) {
    MediaRssParser p;
    ASSERT_EQ(parse(p, "playlist.rss"), 0);
    const QVariantList& items = p.itemArray();
    ASSERT_EQ(items.size(), 3);
    const QVariantMap a = items[0].toMap(), b = items[1].toMap(), c = items[2].toMap();
    EXPECT_EQ(a["url"].toString(), "rtmp://127.0.0.1/vod/clip.flv");
    EXPECT_EQ(a["title"].toString(), "Eagle at the 17th");
    EXPECT_EQ(a["description"].toString(), "From the grandstand");
    EXPECT_EQ(a["duration"].toDouble(), 10);
    EXPECT_EQ(a["bitrate"].toDouble(), 450);
    EXPECT_EQ(a["thumbnail"].toString(), "http://127.0.0.1/thumb1.jpg");
    EXPECT_EQ(b["url"].toString(), "http://127.0.0.1/media/clip.mp4"); // the group's first
    EXPECT_EQ(b["title"].toString(), "In a group");
    // An item that states no duration has no such key, so a caller can tell unknown from 0.
    EXPECT_FALSE(b.contains("duration"));
    EXPECT_EQ(b["thumbnail"].toString(), "http://127.0.0.1/thumb2.jpg");
    EXPECT_EQ(c["url"].toString(), "http://127.0.0.1/media/radio.mp3");
    EXPECT_EQ(c["type"].toString(), "audio/mpeg");
}

TEST_F(Parsers, LoadingEndsInOneOutcome) {
    net->setBody("http://127.0.0.1/meta.xml", fixture("metafile-ondemand.xml"));
    net->setBody("http://127.0.0.1/missing.xml", "no", 404);
    net->setFixture("http://127.0.0.1/reset.xml", {{}, 0, 10, "connection reset"});
    net->setBody("http://127.0.0.1/slow.xml", fixture("metafile-ondemand.xml"), 200, 60000);
    struct Case {
        const char* url;
        int result;
        qint64 after;
    };
    // The last value is the virtual time in ms by which the outcome is due. slow.xml is answered
    // after 60000 ms, but the load gives up at 15000 ms with 20; HTTP 404 and a dropped connection
    // both end as 14.
    const Case cases[] = {
        {"http://127.0.0.1/meta.xml?auth=secret", 18, 0}, // answered with RSS: no metafile
        {"http://127.0.0.1/meta.xml", 0, 0},
        {"http://127.0.0.1/missing.xml", 14, 0},
        {"http://127.0.0.1/reset.xml", 14, 10},
        {"http://127.0.0.1/slow.xml", 20, 15000},
    };
    net->setBody("http://127.0.0.1/meta.xml?auth=secret", "<rss/>");
    for (const Case& c : cases) {
        MetafileParser p;
        Outcome o;
        o.watch(p);
        p.load(c.url);
        EXPECT_EQ(o.events, 0) << "never inside load()";
        platform.scheduler().advance(c.after);
        // Even an answer without delay comes through the scheduler and not inside load(); the
        // extra millisecond leaves room for one due right at the limit.
        platform.scheduler().advance(1);
        EXPECT_EQ(o.result, c.result) << c.url;
        platform.scheduler().advance(60000); // a late answer after the time-out changes nothing
        EXPECT_EQ(o.events, 1) << c.url;
        EXPECT_FALSE(p.loading());
    }
    // A token in the query never reaches the log.
    for (const QString& line : log->lines())
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
    EXPECT_TRUE(log->contains("[MetafileParser] error 20"));
}

TEST_F(Parsers, CloseAndANewLoadDropTheOldRequest) {
    net->setBody("http://127.0.0.1/a.smil", fixture("mbr-three.smil"), 200, 100);
    net->setBody("http://127.0.0.1/b.smil", fixture("mbr-live.smil"), 200, 100);
    SmilParser p;
    Outcome o;
    o.watch(p);
    p.load("http://127.0.0.1/a.smil");
    p.close();
    // Long enough for both the answer at 100 ms and the 15000 ms time-out: after close() neither
    // may report.
    platform.scheduler().advance(20000);
    EXPECT_EQ(o.events, 0);
    p.load("http://127.0.0.1/a.smil");
    platform.scheduler().advance(50);
    // The first answer would be due in another 50 ms, the second in 100; only the second may be
    // reported, and the host below tells which it was.
    p.load("http://127.0.0.1/b.smil");
    platform.scheduler().advance(20000);
    EXPECT_EQ(o.events, 1);
    EXPECT_EQ(p.hostName(), "media.example.net/live");
    // Abandoned requests must not stay queued in the network.
    EXPECT_EQ(net->pendingCount(), 0);
}
