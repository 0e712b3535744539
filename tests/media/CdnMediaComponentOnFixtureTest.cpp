/*
 * Plays the fixture's streams through a CdnMediaComponent placed on an 800 by 480 stage and checks
 * what comes out: picture, sound, error numbers and what is left after a close. Each case builds
 * its own rig, loads one address and then waits on the rig until the result or an error shows up.
 * The rig counts LOADED events and collects error numbers through listeners set before any load,
 * so early events are not lost.
 */
#include "MediaFixture.h"

#include "platform/display/Stage.h"
#include "platform/media/CdnMediaComponent.h"
#include "platform/media/VideoPicture.h"

using namespace rt;
using namespace mediatest;

namespace {

// The component on the real engine, as the live player uses it.
struct ComponentRig : Rig {
    std::shared_ptr<CdnMediaComponent> ams;
    QList<int> amsErrors;
    int loaded = 0;
    ComponentRig() {
        platform.stage().setSize(800, 480);
        ams = std::make_shared<CdnMediaComponent>(800, 437);
        ams->addEventListener(CdnMediaComponent::LOADED, [this](Event&) { ++loaded; });
        ams->addEventListener(MediaErrorEvent::MEDIA_ERROR,
                              [this](Event& e) { amsErrors << static_cast<MediaErrorEvent&>(e).number; });
        platform.stage().addChild(ams);
    }
    // Runs before the Rig base is torn down, so the component closes while the platform it plays
    // on still exists.
    ~ComponentRig() override { ams->close(); }
};

} // namespace

TEST(CdnMediaComponentOnFixture, TheLiveTestCardAndTheRadioPlay) {
    NEED_FIXTURE(env);
    {
        ComponentRig rig;
        rig.ams->load(env["RIG_RTMP"] + "/live/stream_200");
        // An error ends the wait too, so a failed load is reported at once by the checks below
        // instead of using up the 8 seconds.
        ASSERT_TRUE(rig.waitFor([&] { return rig.ams->picture()->decodedWidth() > 0 || !rig.amsErrors.isEmpty(); }, 8000))
            << "no picture";
        EXPECT_EQ(rig.loaded, 1);
        EXPECT_TRUE(rig.amsErrors.isEmpty());
        EXPECT_EQ(rig.ams->kind(), CdnMediaComponent::Kind::Live);
        // The 16:9 test card fills the frame's height, centred; its pixels reach the stage.
        EXPECT_DOUBLE_EQ(rig.ams->picture()->displayHeight(), 437);
        // 437 * 16 / 9 is about 776.9, and centring that in 800 leaves (800 - 776.9) / 2, about
        // 11.6, on the left.
        EXPECT_NEAR(rig.ams->picture()->displayWidth(), 777, 1);
        EXPECT_NEAR(rig.ams->picture()->x(), 12, 1);
        const QImage shot = rig.platform.stage().render();
        int lit = 0;
        // Samples 19 points, x = 20 to 740, along the middle row; at least six must be brighter
        // than 40.
        for (int x = 20; x < 780; x += 40)
            lit += qGray(shot.pixel(x, 218)) > 40;
        EXPECT_GT(lit, 5) << "a picture, not black";
    }
    {
        ComponentRig rig;
        rig.ams->load(env["RIG_RTMP"] + "/live/radio");
        ASSERT_TRUE(rig.waitFor([&] { return (rig.audio && rig.audio->framesWritten() > 8000) || !rig.amsErrors.isEmpty(); }, 8000))
            << "no sound";
        EXPECT_TRUE(rig.amsErrors.isEmpty());
    }
}

TEST(CdnMediaComponentOnFixture, MissingStreamAndRefusedConnectionAreReported) {
    NEED_FIXTURE(env);
    const std::pair<QString, int> cases[] = {
        {env["RIG_RTMP"] + "/vod/nosuch.mp4", MediaErrorEvent::FILE_NOT_FOUND},
        {"rtmp://127.0.0.1:" + env["RIG_CLOSED_PORT"] + "/live/stream_200", MediaErrorEvent::TIME_OUT_CONNECTING},
        {env["RIG_RTMP"] + "/live/nobody_here", MediaErrorEvent::LIVE_STREAM_TIMEOUT},
    };
    for (const auto& [url, number] : cases) {
        SCOPED_TRACE(url.toStdString());
        ComponentRig rig;
        rig.ams->load(url);
        EXPECT_TRUE(rig.waitFor([&] { return !rig.amsErrors.isEmpty(); }, 12000));
        // Keeps running after the first error, so that a second one would make the exact
        // comparison below fail.
        rig.waitFor([] { return false; }, 300);
        EXPECT_EQ(rig.amsErrors, QList<int>{number});
    }
}

TEST(CdnMediaComponentOnFixture, CloseWhilePlayingLeavesNothingBehind) {
    NEED_FIXTURE(env);
    const int tasks = countIn("/proc/self/task"), fds = countIn("/proc/self/fd");
    {
        ComponentRig rig;
        rig.ams->load(env["RIG_RTMP"] + "/live/stream_200");
        ASSERT_TRUE(rig.waitFor([&] { return rig.ams->picture()->decodedWidth() > 0; }, 8000));
        EXPECT_GT(countIn("/proc/self/task"), tasks);
        // Closing twice must do no harm; the rig's destructor then closes a third time.
        rig.ams->close();
        rig.ams->close();
        EXPECT_FALSE(rig.platform.scheduler().pacingRealTime());
        EXPECT_EQ(rig.ams->picture()->decodedWidth(), 0) << "the picture is let go";
    }
    EXPECT_TRUE(settlesTo(tasks, fds)) << "threads " << countIn("/proc/self/task") << " (was " << tasks
                                       << "), descriptors " << countIn("/proc/self/fd") << " (was " << fds << ")";
}
