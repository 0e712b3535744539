/*
 * Tests the media fakes themselves, since other tests rely on what they record and send. A
 * connection is told to succeed or fail and its events are collected; a stream writes down its
 * commands and passes frames on to a sink. These two run on a virtual platform, which supplies the
 * fake backend without being asked. The recording audio output needs no platform but is measured
 * against real time, so that test sleeps.
 */
#include "platform/Platform.h"
#include "platform/media/FakeConnection.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/media/FakeStream.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/RecordingAudioOutput.h"
#include "platform/media/StreamDataEvent.h"
#include "platform/media/VideoSink.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// Keeps counts and the last size only, which is enough to show that frames and the final clear
// reach an attached sink.
struct SinkRecorder : VideoSink {
    int frames = 0, cleared = 0;
    QSize last;
    void videoFrame(const QImage& f, double) override { ++frames; last = f.size(); }
    void videoCleared() override { ++cleared; }
};

} // namespace

TEST(FakeMedia, PlatformHandsOutFakesThatRecordAndScript) {
    Platform p(Scheduler::Virtual);
    // No backend was set, so this also checks the platform's default: the cast to a reference
    // throws if that is not the fake.
    auto& backend = dynamic_cast<FakeMediaBackend&>(p.media());
    auto conn = backend.createConnection();
    QStringList codes;
    QList<int> errors;
    conn->addEventListener(NetStatusEvent::NET_STATUS, [&](Event& e) { codes << static_cast<NetStatusEvent&>(e).code; });
    conn->addEventListener(MediaErrorEvent::MEDIA_ERROR, [&](Event& e) { errors << static_cast<MediaErrorEvent&>(e).number; });
    conn->setRequestedProtocol(QStringLiteral("rtmpe,rtmpte"));
    conn->connect(QStringLiteral("cdn.example/vod"));
    auto fake = backend.lastConnection();
    ASSERT_EQ(fake.get(), conn.get());
    EXPECT_FALSE(conn->connected());
    // The port and protocol given here stand for the ones that got through. The server address
    // takes the protocol from them, and the backend remembers both under the bare host,
    // "cdn.example", without the "/vod".
    fake->succeed(QStringLiteral("443"), QStringLiteral("rtmpte"));
    EXPECT_TRUE(conn->connected());
    EXPECT_EQ(conn->serverAddress(), QStringLiteral("rtmpte://cdn.example/vod"));
    EXPECT_EQ(backend.rememberedProtocol(QStringLiteral("cdn.example")), QStringLiteral("rtmpte"));
    EXPECT_EQ(backend.rememberedPort(QStringLiteral("other.example")), QStringLiteral("any"));

    // Errors 6 and 23 make the host's memory go.
    fake->sendError(MediaErrorEvent::CONNECTION_FAILED);
    EXPECT_EQ(backend.rememberedPort(QStringLiteral("cdn.example")), QStringLiteral("any"));
    fake->sendStatus(NetStatusEvent::CONNECT_CLOSED);
    EXPECT_FALSE(conn->connected());
    EXPECT_EQ(codes, (QStringList{NetStatusEvent::CONNECT_SUCCESS, NetStatusEvent::CONNECT_CLOSED}));
    EXPECT_EQ(errors, QList<int>{23});
}

TEST(FakeMedia, StreamRecordsCommandsAndFeedsItsSink) {
    Platform p(Scheduler::Virtual);
    auto conn = p.media().createConnection();
    conn->connect(QString()); // progressive
    // A progressive connection gives a stream straight away; succeed() is not called first.
    auto stream = conn->createStream();
    auto fake = std::static_pointer_cast<FakeStream>(stream);
    EXPECT_TRUE(stream->isProgressive());
    EXPECT_TRUE(stream->hasLiveStreamAuthParams());
    EXPECT_TRUE(stream->liveStreamAuthParams().isEmpty());
    auto sink = std::make_shared<SinkRecorder>();
    stream->attachVideo(sink);
    stream->play(QStringLiteral("http://127.0.0.1/clip.mp4"));
    stream->pause();
    stream->seek(5);
    stream->resume();
    fake->sendFrame(QImage(32, 18, QImage::Format_RGB32));
    double width = 0;
    // Added only now, as the metadata is sent on the next line and a listener hears just what
    // comes after it.
    stream->addEventListener(StreamDataEvent::METADATA, [&](Event& e) { width = static_cast<StreamDataEvent&>(e).width(); });
    fake->sendMetadata(320, 180, 10);
    stream->close();
    // Attaching the sink is not in the list, nor are the frame and the metadata, which the test
    // sent and the player did not ask for.
    EXPECT_EQ(fake->calls(), (QStringList{"play http://127.0.0.1/clip.mp4", "pause", "seek 5", "resume", "close"}));
    EXPECT_EQ(sink->frames, 1);
    EXPECT_EQ(sink->last, QSize(32, 18));
    EXPECT_EQ(sink->cleared, 1);
    EXPECT_EQ(width, 320);
    // The frame went in as RGB32, so it was converted on the way, and it can still be read after
    // close().
    EXPECT_EQ(stream->lastFrame().format(), QImage::Format_ARGB32_Premultiplied);
}

TEST(FakeMedia, RecordingOutputClockFollowsRealTimeButNotPastWhatWasWritten) {
    RecordingAudioOutput out;
    // A device that is missing makes open() return false, and the same object can be opened once
    // the device is back.
    out.setAvailable(false);
    EXPECT_FALSE(out.open(44100, 2));
    out.setAvailable(true);
    ASSERT_TRUE(out.open(44100, 2));
    // A tenth of a second at 44100 Hz is 4410 frames. With two channels that is 8820 samples, but
    // write() is given the number of frames.
    std::vector<int16_t> tenth(4410 * 2, 7);
    out.write(tenth.data(), 4410);
    // Sleeps longer than the 100 ms of sound, so the clock has run into its limit and can be
    // compared exactly.
    QThread::msleep(150);
    EXPECT_EQ(out.playedUs(), 100000); // only 0.1 s was written
    EXPECT_EQ(out.bufferedUs(), 0);
    out.write(tenth.data(), 4410);
    out.setPaused(true);
    // Read after the pause, because the clock runs in real time and a value taken before it could
    // already be out of date.
    qint64 atPause = out.playedUs();
    QThread::msleep(50);
    EXPECT_EQ(out.playedUs(), atPause);
    EXPECT_EQ(out.framesWritten(), 8820);
    // Counted in samples, not frames: 8820 frames of two channels are 17640 values.
    EXPECT_EQ(out.firstSamples().size(), 8820u * 2);
}
