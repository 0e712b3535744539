#include "player/model/SourceRecognizer.h"

#include "platform/Platform.h"
#include "player/model/Model.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using fenmark::player::Model;
using fenmark::player::SourceRecognizer;

TEST(SourceRecognizer, EveryRuleAndItsEdges) {
    const SourceRecognizer r({"cdn.example.net", " Media.Example.ORG "}, "vidpub");
    struct Case {
        const char* src;
        QString type;
        QString error;
    };
    const QString OD = Model::TYPE_AMD_ONDEMAND, LIVE = Model::TYPE_AMD_LIVE, PROG = Model::TYPE_AMD_PROGRESSIVE,
                  BS = Model::TYPE_BOSS_STREAM, BP = Model::TYPE_BOSS_PROGRESSIVE, RSS = Model::TYPE_MEDIA_RSS,
                  SMIL = Model::TYPE_MBR_SMIL, UN = Model::TYPE_UNRECOGNIZED;
    const QString BADP = Model::ERROR_INVALID_PROTOCOL, UNK = Model::ERROR_UNKNOWN_TYPE;
    const Case cases[] = {
        // 1: schemes other than the five are refused, https among them
        {"https://host/clip.mp4", {}, BADP},
        {"ftp://host/clip.flv", {}, BADP},
        {"file:///etc/passwd", {}, BADP},
        {"javascript:alert(1)", {}, BADP},
        {"rtmps://host/app/clip", {}, BADP},
        // a colon after a "/", "?" or "#" is no scheme (RFC 3986): relative addresses
        {"clip.flv?t=1:30", PROG, {}},
        {"videos/clip.mp4?start=00:10", PROG, {}},
        {"list.xml#at:1", RSS, {}},
        {"1:30.flv", PROG, {}}, // a scheme starts with a letter
        // 2 and 3: the RTMP family, live when the first segment is exactly "live"
        {"rtmp://host/ondemand/folder/clip.flv", OD, {}},
        {"RTMPE://host/ondemand/clip.mp4", OD, {}},
        {"rtmpt://host:80/app/clip", OD, {}},
        {"rtmpte://host/app/clip", OD, {}},
        {"rtmp://host/live/stream1", LIVE, {}},
        {"rtmp://host/live/stream1?token=a:b", LIVE, {}},
        {"rtmp://host/Live/stream1", OD, {}},
        {"rtmp://host/livestream/stream1", OD, {}},
        {"rtmp://host", OD, {}}, // no first segment: not live
        // 4 and 5: metafile hosts, lower-cased address
        {"http://CDN.example.net/flash/clip", BS, {}},
        {"http://cdn.example.net/Flash-Live/clip", BS, {}},
        {"http://media.example.org/flash/folder/clip.flv", BS, {}},
        {"http://cdn.example.net/download/clip.mp4", BP, {}},
        {"http://cdn.example.net/flashy/clip.mp4", PROG, {}},   // segment is not flash
        {"http://other.net/flash/clip.mp4", PROG, {}},          // not a metafile host
        {"http://cdn.example.net/video/download/a.mp4", PROG, {}}, // host + "/download" does not appear
        // 6: Media RSS over http
        {"http://host/feed.xml", RSS, {}},
        {"http://host/feed.RSS?x=1", RSS, {}},
        {"http://host/cgi/genfeed.php?id=3.mp4", RSS, {}},
        {"http://host/dir.", RSS, {}}, // empty extension
        // 7: SMIL by extension or by the service marker together with "smil"
        {"http://host/set.smil", SMIL, {}},
        {"http://host/set.SMIL?auth=x.y", SMIL, {}},
        {"sets/clip.smil", SMIL, {}},
        {"http://VidPub.example/play?format=smil&id=9", SMIL, {}},
        {"http://vidpub.example/play?id=9.mp4", PROG, {}}, // marker without "smil"
        // 8: any other http address is progressive
        {"http://host/clip.mp4?a=1.2.3", PROG, {}},
        {"http://host.com/path", PROG, {}}, // last "." in the host name
        {"http://host/clip.avi", PROG, {}},
        // 9 and 10: relative addresses
        {"playlist.rss", RSS, {}},
        {"lists/list.XML", RSS, {}},
        {"clip.flv", PROG, {}},
        {"clip.mp4", PROG, {}},
        {"clip.mov", PROG, {}},
        {"clip.fv4", PROG, {}},
        {"clip.f4v", PROG, {}},
        {"clip.3gp", PROG, {}},
        // 11: anything else
        {"clip.avi", UN, UNK},
        {"clip", UN, UNK},
        {"/absolute/clip.webm", UN, UNK},
    };
    for (const Case& c : cases) {
        const auto res = r.recognize(QString::fromUtf8(c.src));
        EXPECT_EQ(res.type, c.type) << c.src;
        EXPECT_EQ(res.error, c.error) << c.src;
    }
}

TEST(SourceRecognizer, AddressPieces) {
    EXPECT_EQ(SourceRecognizer::protocol("RTMPTE://h/a"), "rtmpte");
    EXPECT_EQ(SourceRecognizer::protocol("a+b-c.d:x"), "a+b-c.d");
    EXPECT_EQ(SourceRecognizer::protocol("clip.flv?t=1:30"), "");
    EXPECT_EQ(SourceRecognizer::protocol("no-colon"), "");
    EXPECT_EQ(SourceRecognizer::protocol(":x"), "");
    EXPECT_EQ(SourceRecognizer::firstPathSegment("rtmp://h/live/s"), "live");
    EXPECT_TRUE(SourceRecognizer::firstPathSegment("rtmp://h").isNull());
    EXPECT_EQ(SourceRecognizer::firstPathSegment("rtmp://h/"), "");
    EXPECT_EQ(SourceRecognizer::extension("http://h/c.MP4?x=a.b"), "mp4");
    EXPECT_EQ(SourceRecognizer::extension("http://host.com/path"), "com/path");
    EXPECT_EQ(SourceRecognizer::extension("nodot"), "nodot");
}

TEST(SourceRecognizer, HostsAndMarkerAreSettings) {
    // Without settings no address is on a metafile host and no marker matches (an empty marker
    // would otherwise be found in every address).
    const SourceRecognizer none({}, {});
    EXPECT_EQ(none.recognize("http://cdn.example.net/flash/clip").type, Model::TYPE_AMD_PROGRESSIVE);
    EXPECT_EQ(none.recognize("http://host/play?smil=1").type, Model::TYPE_AMD_PROGRESSIVE);

    rt::Platform platform{rt::Scheduler::Virtual};
    platform.settings().set("metafileHosts", "cdn.example.net, other.example.com");
    platform.settings().set("smilServiceMarker", "vidpub");
    const auto r = SourceRecognizer::fromSettings();
    EXPECT_EQ(r.metafileHosts(), (QStringList{"cdn.example.net", "other.example.com"}));
    EXPECT_EQ(r.recognize("http://other.example.com/flash/x").type, Model::TYPE_BOSS_STREAM);
    EXPECT_EQ(r.recognize("http://vidpub.host/p?smil").type, Model::TYPE_MBR_SMIL);
}
