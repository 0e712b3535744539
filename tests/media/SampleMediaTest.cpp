// The sample's media as the app plays them. Its clips: from the sample feed server, over HTTP with
// byte ranges, through the engine's progressive path (no media fixture needed). Its live rows: from
// the media fixture's live application.
#include "MediaFixture.h"

#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"

#include <QUrlQuery>
#include <pugixml.hpp>

using namespace rt;
using namespace mediatest;
using feedserver::FeedServer;
using feedserver::SampleLayout;

namespace {

class SampleClips : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isReady()) << qPrintable(server.errorString());
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(rig.connectAndWait(QString()));
        ASSERT_TRUE(rig.connection->isProgressive());
    }
    // The address the sample's videos feed gives, query and all.
    QString address(const SampleLayout::Clip& clip) const {
        return server.baseUrl().toString() + "/" + clip.file + "?quality=high&format=mp4";
    }
    // The byte a Range header asks from; -1 without one.
    static qint64 rangeStart(const QByteArray& range) {
        if (!range.startsWith("bytes="))
            return -1;
        return range.mid(6, range.indexOf('-') - 6).toLongLong();
    }

    FeedServer server{QStringLiteral(FENMARK_SOURCE_DIR "/sample")};
    Rig rig;
};

bool near(QRgb pixel, QRgb want) {
    return std::abs(qRed(pixel) - qRed(want)) < 40 && std::abs(qGreen(pixel) - qGreen(want)) < 40 &&
           std::abs(qBlue(pixel) - qBlue(want)) < 40;
}

TEST_F(SampleClips, TheTestCardPlaysWithSoundAndASeekAsksForALaterByte) {
    const SampleLayout::Clip clip = SampleLayout::videoClip(1);
    const QString path = "/" + clip.file;
    rig.play(address(clip));
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 25; }, 8000)) << rig.errors.size();
    EXPECT_TRUE(rig.streamStatus.contains(NetStatusEvent::PLAY_START));
    EXPECT_NEAR(rig.length, clip.seconds, 0.2);
    EXPECT_EQ(rig.sink->sizes.front(), QSize(640, 360));
    EXPECT_EQ(rig.stream->bytesTotal(), double(server.get(path).body.size()));
    ASSERT_NE(rig.audio, nullptr);
    EXPECT_GT(rig.audio->framesWritten(), 0);
    // The test card's bars across the top: black, magenta, blue, yellow, green, then white.
    const QImage& frame = rig.sink->last;
    const std::pair<int, QRgb> bars[] = {{40, qRgb(0, 0, 0)},     {200, qRgb(255, 0, 255)}, {280, qRgb(0, 0, 255)},
                                         {360, qRgb(255, 255, 0)}, {440, qRgb(0, 255, 0)},   {600, qRgb(255, 255, 255)}};
    for (const auto& [x, want] : bars)
        EXPECT_TRUE(near(frame.pixel(x, 30), want)) << x << ": " << std::hex << frame.pixel(x, 30);
    rig.report("sample clip over the sample server");

    // The whole file is asked for once, from its start.
    const QList<QByteArray> first = server.rangesAsked(path);
    ASSERT_EQ(first.size(), 1);
    EXPECT_LE(rangeStart(first.first()), 0);

    // Forward: what the connection already brings is read through, so no new request is needed.
    auto seekTo = [&](double target) {
        rig.stream->seek(target);
        EXPECT_TRUE(rig.waitFor([&] { return std::abs(rig.sink->lastTime - (target + 0.5)) < 0.3; }, 6000))
            << target << ": " << rig.sink->lastTime;
        rig.sink->resetSeekWatch();
        const int at = rig.sink->frames;
        EXPECT_TRUE(rig.waitFor([&] { return rig.sink->frames >= at + 10; }, 4000));
        EXPECT_GE(rig.sink->earliestAfterSeek, target - 0.05) << "it plays on from the place sought";
    };
    seekTo(clip.seconds - 4);
    // Back to the start of the clip: the connection is far past it, so the file is asked for
    // again from a byte well into it, yet before where the first seek went.
    seekTo(3);
    const QList<QByteArray> again = server.rangesAsked(path).mid(first.size());
    ASSERT_EQ(again.size(), 1) << "the seek back was served by one new request";
    const qint64 size = server.get(path).body.size();
    EXPECT_GT(rangeStart(again.first()), 0) << again.first().constData();
    EXPECT_LT(rangeStart(again.first()), size / 2) << again.first().constData();
    EXPECT_TRUE(rig.streamStatus.contains(NetStatusEvent::SEEK_NOTIFY));
    // And it plays to its end.
    rig.stream->seek(clip.seconds - 1);
    ASSERT_TRUE(rig.waitFor([&] { return rig.ended; }, 6000)) << rig.stream->time();
    EXPECT_TRUE(rig.errors.isEmpty());
}

// Every clip the sample names decodes at the size and length the layout gives it.
TEST_F(SampleClips, EachClipIsTheSizeAndLengthTheSampleSays) {
    for (const SampleLayout::Clip& clip : {SampleLayout::videoClip(1), SampleLayout::videoClip(2), SampleLayout::holeClip()}) {
        SCOPED_TRACE(clip.file.toStdString());
        rig.length = -1;
        rig.play(address(clip));
        ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 5 && rig.length > 0; }, 8000));
        EXPECT_NEAR(rig.length, clip.seconds, 0.2);
        EXPECT_EQ(rig.sink->sizes.front(), QSize(640, 360));
        rig.stream->close();
    }
}

// A clip the server does not have fails as a missing stream, not as a hang.
TEST_F(SampleClips, AMissingClipIsStreamNotFound) {
    rig.play(server.baseUrl().toString() + "/media/nosuch.mp4");
    ASSERT_TRUE(rig.waitFor([&] { return !rig.errors.isEmpty(); }, 6000));
    EXPECT_TRUE(rig.streamStatus.contains(NetStatusEvent::PLAY_STREAM_NOT_FOUND));
    EXPECT_EQ(rig.sink->frames, 0);
}

// The configuration's settings by name, as the server hands them out.
QHash<QString, QString> configSettings(const FeedServer& server) {
    const QByteArray body = server.get(SampleLayout::configPath(), QUrlQuery(SampleLayout::configQuery())).body;
    pugi::xml_document doc;
    doc.load_buffer(body.constData(), size_t(body.size()));
    QHash<QString, QString> settings;
    for (pugi::xml_node s : doc.document_element().child("settings").children("setting"))
        settings.insert(QString::fromUtf8(s.attribute("name").value()), QString::fromUtf8(s.attribute("value").value()));
    return settings;
}

// The two live streams play with their pictures, the radio with sound alone.
TEST(SampleLive, TheLiveRowsPlayFromTheFixture) {
    NEED_FIXTURE(env);
    FeedServer server{QStringLiteral(FENMARK_SOURCE_DIR "/sample")};
    ASSERT_TRUE(server.isReady());
    const QHash<QString, QString> settings = configSettings(server);
    struct Case { const char* setting; QSize picture; };
    for (const Case& c : {Case{"live_videostream", {640, 360}}, Case{"live_ropes_stream", {480, 270}},
                          Case{"live_audiostream", {}}}) {
        SCOPED_TRACE(c.setting);
        const QString url = settings.value(QString::fromLatin1(c.setting));
        ASSERT_TRUE(url.startsWith(env["RIG_RTMP"] + "/live/")) << url.toStdString();
        Rig rig;
        // rtmp://host:port/live/NAME: the connection to the application, then the stream by name.
        ASSERT_TRUE(rig.connectAndWait(hostOf(url.section('/', 0, -2))));
        EXPECT_TRUE(rig.connection->isLive());
        rig.play(url.section('/', -1));
        if (c.picture.isValid()) {
            ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 10; }, 10000)) << rig.errors.size();
            EXPECT_EQ(rig.sink->sizes.front(), c.picture);
        } else {
            ASSERT_TRUE(rig.waitFor([&] { return rig.audio && rig.audio->framesWritten() > 44100; }, 10000));
            EXPECT_EQ(rig.sink->frames, 0) << "the radio has no picture";
        }
        EXPECT_TRUE(rig.errors.isEmpty());
    }
}

} // namespace
