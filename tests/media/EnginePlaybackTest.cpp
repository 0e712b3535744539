/*
 * Plays clips and live streams through the real media engine from the local fixture's servers and
 * checks the outcome by decoded pictures, written sound and the events sent. Each test builds its
 * own Rig, connects to an application, starts a stream by name and then runs the clock through
 * waitFor until a condition holds. The conditions count pictures or compare times instead of
 * sleeping for a fixed span, so a fast machine moves on at once and a slow one has the whole
 * limit. Without the fixture's address file the tests are skipped, not failed.
 */
#include "MediaFixture.h"

using namespace rt;
using namespace mediatest;

TEST(EnginePlayback, RtmpOnDemandDecodesAndSeeks) {
    NEED_FIXTURE(env);
    Rig rig;
    ASSERT_TRUE(rig.connectAndWait(hostOf(env["RIG_RTMP"]) + "/vod"));
    EXPECT_EQ(rig.connection->actualProtocol(), "rtmp");
    EXPECT_FALSE(rig.connection->isLive());
    rig.play("folder/clip.mp4");
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 25; }, 8000)) << rig.streamStatus.join(",").toStdString();
    EXPECT_TRUE(rig.streamStatus.contains(NetStatusEvent::PLAY_START));
    EXPECT_TRUE(rig.streamStatus.contains(NetStatusEvent::BUFFER_FULL));
    EXPECT_EQ(rig.metadata.value("width").toInt(), 320);
    EXPECT_EQ(rig.sink->sizes.front(), QSize(320, 180));
    ASSERT_NE(rig.audio, nullptr);
    EXPECT_GT(rig.audio->framesWritten(), 0);
    rig.report("rtmp on-demand");
    // A seek goes on from the new place.
    rig.stream->seek(6);
    // Both clocks must get there. The stream's time has to pass 6.3, so it is seen running on from
    // 6, and the sink must have received a picture from 6 seconds or later.
    ASSERT_TRUE(rig.waitFor([&] { return rig.stream->time() >= 6.3 && rig.sink->lastTime >= 6; }, 6000))
        << rig.stream->time();
    EXPECT_TRUE(rig.streamStatus.contains(NetStatusEvent::SEEK_NOTIFY));
    // And plays to its end.
    ASSERT_TRUE(rig.waitFor([&] { return rig.ended; }, 8000)) << rig.stream->time();
}

TEST(EnginePlayback, RtmpLiveAndAudioOnly) {
    NEED_FIXTURE(env);
    Rig rig;
    ASSERT_TRUE(rig.connectAndWait(hostOf(env["RIG_RTMP"]) + "/live"));
    EXPECT_TRUE(rig.connection->isLive());
    rig.play("stream_200");
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 10; }, 10000)) << rig.streamStatus.join(",").toStdString();
    rig.report("rtmp live");
    EXPECT_EQ(rig.sink->sizes.front(), QSize(320, 180));
    rig.stream->close();

    // A second play on the same connection makes a new stream and a new sink, so the picture count
    // checked below starts from 0 again.
    rig.play("radio");
    ASSERT_TRUE(rig.waitFor([&] { return rig.audio && rig.audio->framesWritten() > 44100; }, 10000));
    EXPECT_EQ(rig.sink->frames, 0);
    rig.report("rtmp live audio only");
}

TEST(EnginePlayback, MultiBitrateSetSwitchesThroughEachRendition) {
    NEED_FIXTURE(env);
    Rig rig;
    ASSERT_TRUE(rig.connectAndWait(hostOf(env["RIG_RTMP"]) + "/vod"));
    StreamSet set;
    set.streams = {{"mbr/clip_200.mp4", 200}, {"mbr/clip_400.mp4", 400}, {"mbr/clip_800.mp4", 800}};
    QStringList switches;
    rig.stream = nullptr;
    // This play call is wanted for the listeners and the sink it attaches. The same stream is
    // closed straight afterwards and started again with the set.
    rig.play("unused", [&](DynamicStream& s) {
        s.setManualSwitchMode(true);
        for (const QString& t : {StreamDataEvent::SWITCH_REQUESTED, StreamDataEvent::SWITCH_COMPLETE})
            s.addEventListener(t, [&switches, t](Event&) { switches << t; });
    });
    rig.stream->close();
    rig.stream->playSet(set);
    // The test waits for rendition 0 to be on screen first, so that the two switchUp calls lead to
    // 1 and then 2.
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 10 && rig.stream->renderingIndex() == 0; }, 8000));
    for (int want : {1, 2}) {
        rig.stream->switchUp();
        ASSERT_TRUE(rig.waitFor([&] { return rig.stream->renderingIndex() == want; }, 8000)) << want;
        // The count is taken once the new rendition is rendering, so the ten further pictures come
        // after the switch.
        int at = rig.sink->frames;
        ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= at + 10; }, 8000));
    }
    // The sink notes a size only when it differs from the one before. Three entries in this order
    // therefore also rule out a fall back to an earlier size in between.
    EXPECT_EQ(rig.sink->sizes, (QList<QSize>{{320, 180}, {480, 270}, {640, 360}}));
    EXPECT_EQ(rig.playStatus.count(NetStatusEvent::PLAY_TRANSITION_COMPLETE), 2);
    EXPECT_EQ(switches.count(StreamDataEvent::SWITCH_COMPLETE), 2);
    rig.report("multi-bitrate, three renditions");
}

TEST(EnginePlayback, RtmptTunnel) {
    NEED_FIXTURE(env);
    Rig rig;
    ASSERT_TRUE(rig.connectAndWait(hostOf(env["RIG_RTMPT"]) + "/vod", "rtmpt"));
    EXPECT_EQ(rig.connection->actualProtocol(), "rtmpt");
    rig.play("clip.mp4");
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 25; }, 10000)) << rig.streamStatus.join(",").toStdString();
    rig.report("rtmpt");
}

TEST(EnginePlayback, HttpProgressiveWithRangeSeek) {
    NEED_FIXTURE(env);
    Rig rig;
    ASSERT_TRUE(rig.connectAndWait(QString()));
    EXPECT_TRUE(rig.connection->isProgressive());
    rig.play(env["RIG_HTTP"] + "/clip.mp4");
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 25; }, 8000)) << rig.errors.size();
    EXPECT_NEAR(rig.length, 10, 0.2);
    EXPECT_GT(rig.stream->bytesTotal(), 100000);
    EXPECT_GT(rig.audio->framesWritten(), 0);
    rig.report("http progressive");
    rig.stream->seek(6);
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->lastTime >= 6; }, 6000));
    ASSERT_TRUE(rig.waitFor([&] { return rig.ended; }, 8000));
}

// The cutting proxy drops every connection after a few seconds: a live stream asks again and goes on.
TEST(EnginePlayback, LiveStreamCutOffIsSubscribedAgain) {
    NEED_FIXTURE(env);
    Rig rig;
    ASSERT_TRUE(rig.connectAndWait(hostOf(env["RIG_CUT"]) + "/live"));
    int attempts = 0;
    rig.play("stream_200", [&](DynamicStream& s) {
        // The listener is added in the setup step, which runs before play, so an early attempt is
        // counted too.
        s.addEventListener(StreamDataEvent::SUBSCRIBE_ATTEMPT, [&](Event&) { ++attempts; });
    });
    ASSERT_TRUE(rig.waitFor([&] { return attempts >= 1; }, 10000));
    int at = rig.sink->frames;
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= at + 10; }, 10000)) << "no pictures after re-subscribing";
    EXPECT_FALSE(rig.errors.contains(MediaErrorEvent::LIVE_STREAM_TIMEOUT));
}
