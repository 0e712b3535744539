#include "MediaFixture.h"
#include "platform/media/QtAudioOutput.h"

#include <QCoreApplication>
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
void writeFromThread(QtAudioOutput& out, const std::vector<int16_t>& samples) {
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
TEST(AudioOutput, QtSinkClockMovesHoldsWhatWasWrittenAndPauses) {
    NEED_FIXTURE(env);
    qputenv("PULSE_SERVER", env["PULSE_SERVER"].toUtf8());
    QtAudioOutput out;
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

// A sink that found nothing to play waits to be told that sound has come: after a start with nothing
// written, and after it has played all it was given, sound written later is still played.
TEST(AudioOutput, QtSinkPlaysWhatComesAfterItRanDry) {
    NEED_FIXTURE(env);
    qputenv("PULSE_SERVER", env["PULSE_SERVER"].toUtf8());
    QtAudioOutput out;
    ASSERT_TRUE(out.open(44100, 2)) << "no output on the fixture's null sink";
    pump(300); // the sink's first pulls find the ring empty
    const std::vector<int16_t> half = toneOf(22050);
    writeFromThread(out, half);
    ASSERT_TRUE(pumpUntil([&] { return out.playedUs() > 0; }, 4000)) << "nothing played of what came after the start";
    // Until the sink has taken all it was given and finds the ring empty again: the clock stands.
    qint64 played = -1;
    for (int i = 0; i < 20 && out.playedUs() != played; ++i) {
        played = out.playedUs();
        pump(300);
    }
    ASSERT_EQ(out.playedUs(), played) << "the clock does not come to a stand";
    writeFromThread(out, half);
    EXPECT_TRUE(pumpUntil([&] { return out.playedUs() > played; }, 4000)) << "nothing played after the sink ran dry";

    // The notice of sound that came just before the close goes nowhere.
    writeFromThread(out, half);
    out.close();
    pump(100);
    EXPECT_FALSE(out.isOpen());
}
