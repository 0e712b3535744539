#include "MediaFixture.h"
#include "platform/media/PulseAudioOutput.h"

#include <QCoreApplication>
#include <atomic>
#include <cmath>
#include <thread>

using namespace rt;
using namespace mediatest;

namespace {

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::vector<int16_t> toneOf(int frames) {
    std::vector<int16_t> tone(size_t(frames) * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(8000 * std::sin(double(i / 2) * 2 * M_PI * 440 / 44100));
    return tone;
}

// Written from a thread of its own, as the decoder does.
void writeFromThread(PulseAudioOutput& out, const std::vector<int16_t>& samples) {
    std::thread([&] { out.write(samples.data(), int(samples.size() / 2)); }).join();
}

bool pumpUntil(const std::function<bool()>& pred, int maxMs) {
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < maxMs)
        pump(20);
    return pred();
}

} // namespace

// The fixture's PulseAudio null sink stands in for a sound card.
TEST(AudioOutput, ServerClockMovesHoldsWhatWasWrittenAndPauses) {
    NEED_FIXTURE(env);
    qputenv("PULSE_SERVER", env["PULSE_SERVER"].toUtf8());
    PulseAudioOutput out;
    ASSERT_TRUE(out.open(44100, 2)) << "no output on the fixture's null sink";
    std::vector<int16_t> tone(44100 * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(8000 * std::sin(double(i / 2) * 2 * M_PI * 440 / 44100));
    EXPECT_EQ(out.write(tone.data(), 44100), 44100);
    // The null sink is paced by the sound server's timer, which lags on a loaded machine: ask only
    // that the clock moves, never past what was written, and that written = buffered + played.
    QElapsedTimer t;
    t.start();
    while (out.playedUs() == 0 && t.elapsed() < 3000)
        pump(20);
    qint64 played = out.playedUs();
    EXPECT_GT(played, 0);
    EXPECT_LE(played, 1000000);
    EXPECT_NEAR(double(out.bufferedUs() + played), 1e6, 1000);
    out.setPaused(true);
    pump(100);
    qint64 atPause = out.playedUs();
    pump(300);
    EXPECT_EQ(out.playedUs(), atPause);
    out.setPaused(false);
    out.flush();
    EXPECT_EQ(out.bufferedUs(), 0);
    out.close();
    EXPECT_FALSE(out.isOpen());
}

TEST(AudioOutput, WithoutSoundDeviceThePicturePlaysAndOneLineIsLogged) {
    NEED_FIXTURE(env);
    Rig rig;
    rig.backend->setAudioFactory([] {
        auto a = std::make_unique<RecordingAudioOutput>();
        a->setAvailable(false);
        return a;
    });
    ASSERT_TRUE(rig.connectAndWait(hostOf(env["RIG_RTMP"]) + "/vod"));
    rig.play("clip.mp4");
    ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 25; }, 8000));
    EXPECT_FALSE(rig.stream->stats().hasAudioOutput);
    EXPECT_TRUE(rig.errors.isEmpty());
    EXPECT_EQ(rig.platform.log().lines().filter("no sound device").size(), 1);
}

// An output that found nothing to play still plays what comes later: after a start with nothing
// written, and after it has played all it was given. All it was given is played out, to the last
// short piece (the end of a stream waits for that).
TEST(AudioOutput, OutputPlaysWhatComesAfterItRanDry) {
    NEED_FIXTURE(env);
    qputenv("PULSE_SERVER", env["PULSE_SERVER"].toUtf8());
    PulseAudioOutput out;
    ASSERT_TRUE(out.open(44100, 2)) << "no output on the fixture's null sink";
    pump(300); // the server's first requests find nothing
    const std::vector<int16_t> half = toneOf(22050);
    writeFromThread(out, half);
    ASSERT_TRUE(pumpUntil([&] { return out.playedUs() > 0; }, 4000)) << "nothing played of what came after the start";
    // The server plays all it was given (the null sink renders in blocks of up to two seconds, so
    // allow for that); then the clock stands, at what was written.
    ASSERT_TRUE(pumpUntil([&] { return out.bufferedUs() < 20000; }, 8000)) << "what was written is not played out";
    qint64 played = out.playedUs();
    EXPECT_NEAR(double(played), 500000, 25000);
    pump(300);
    EXPECT_EQ(out.playedUs(), played) << "the clock does not come to a stand";
    // A piece shorter than the server's start threshold after it ran dry is played too.
    const std::vector<int16_t> bit = toneOf(441);
    writeFromThread(out, bit);
    EXPECT_TRUE(pumpUntil([&] { return out.bufferedUs() < 2000; }, 8000)) << "a last 10 ms piece is held back";
    played = out.playedUs();
    writeFromThread(out, half);
    EXPECT_TRUE(pumpUntil([&] { return out.playedUs() > played; }, 8000)) << "nothing played after the output ran dry";

    // Sound that came just before the close goes nowhere.
    writeFromThread(out, half);
    out.close();
    pump(100);
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(out.write(half.data(), 100), 0);
    EXPECT_EQ(out.playedUs(), 0);
}

// The decoding thread writes and reads the clock while the app thread opens, pauses, flushes and
// closes, stream after stream, as closing players at every stage of a start does.
TEST(AudioOutput, OpenAndCloseWhileTheDecoderWritesManyTimes) {
    NEED_FIXTURE(env);
    qputenv("PULSE_SERVER", env["PULSE_SERVER"].toUtf8());
    const std::vector<int16_t> piece = toneOf(441);
    for (int round = 0; round < 40; ++round) {
        PulseAudioOutput out;
        ASSERT_TRUE(out.open(44100, 2)) << "round " << round;
        std::atomic<bool> stop{false};
        std::thread decoder([&] {
            while (!stop) {
                out.write(piece.data(), 441);
                if (out.bufferedUs() > 300000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                (void)out.playedUs();
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 4 * 15));
        if (round % 3 == 1)
            out.setPaused(true);
        if (round % 3 == 2)
            out.flush();
        out.setVolume(0.5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
        decoder.join();
        out.close();
        EXPECT_FALSE(out.isOpen());
    }
}

// With no sound server to reach, opening fails cleanly (and starts none): the stream plays its picture.
TEST(AudioOutput, NoServerMeansNoOutput) {
    const QByteArray was = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/fenmark-no-server");
    PulseAudioOutput out;
    EXPECT_FALSE(out.open(44100, 2));
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(out.write(toneOf(10).data(), 10), 0);
    if (was.isEmpty())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", was);
}
