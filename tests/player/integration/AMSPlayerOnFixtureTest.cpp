// The live player on the real media engine, against the loopback media fixture
// (scripts/media-fixture start). Without a running fixture these tests skip.
#include "player/ams/AMSPlayer.h"
#include "player/ams/AMSControls.h"
#include "player/model/Model.h"
#include "player/view/ErrorDisplayView.h"

#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/media/CdnMediaComponent.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/VideoPicture.h"
#include "platform/net/FakeNetwork.h"
#include "platform/store/MemoryStore.h"
#include "platform/text/TextField.h"
#include "media/MediaFixture.h"
#include "toolkit/components/buttons/PTFButton.h"

#include <gtest/gtest.h>

using fenmark::player::AMSPlayer;
using fenmark::player::Model;

namespace {

// Each test gets a fresh rig and at most one player at a time. open() replaces the player,
// waitFor() drives the rig's scheduler until a condition holds, and panel() reads back the error
// text. Player state can change while the clock runs, so tests wait on a condition before they
// check it.
struct AMSOnFixture : ::testing::Test {
    QHash<QString, QString> env = mediatest::fixtureEnv();
    // The real engine with short time-outs and a recording sound output.
    std::unique_ptr<mediatest::Rig> rig;
    std::shared_ptr<AMSPlayer> player;

    // Skipping returns from here with rig still null. GoogleTest runs TearDown() even then, and
    // drop() copes because player is null too.
    void SetUp() override {
        if (env.isEmpty())
            GTEST_SKIP() << "media fixture not running: start it with scripts/media-fixture start";
        rig = std::make_unique<mediatest::Rig>();
        rig->platform.stage().setSize(800, 480);
        rig->platform.setStore(std::make_shared<rt::MemoryStore>());
        rig->platform.setNetwork(std::make_shared<rt::FakeNetwork>());
    }
    void TearDown() override { drop(); }
    // As the video manager opens and closes it.
    void open(const QString& src, bool withPicture = true) {
        // The previous player goes first, so a test may call open() repeatedly without two players
        // sharing the stage.
        drop();
        player = std::make_shared<AMSPlayer>(800, 437, QString(), withPicture, src);
        // Set before load(), since the tests wait for playback without ever calling play.
        player->ams()->setAutoStart(true);
        rig->platform.stage().addChild(player);
        player->ams()->load(src);
    }
    void drop() {
        // Makes a second call harmless: tests call drop() themselves, and TearDown() calls it
        // again.
        if (!player)
            return;
        // The stage needs the raw pointer, so the reference is released last, after removal and
        // kill().
        rig->platform.stage().removeChild(player.get());
        player->kill();
        player.reset();
    }
    bool waitFor(const std::function<bool()>& pred, int maxMs) {
        return mediatest::runClockUntil(rig->platform.scheduler(), pred, maxMs);
    }
    // An empty string means the panel is hidden. A player must be open, as the pointer is not
    // checked.
    QString panel() const {
        return player->errorDisplay()->visible() ? player->errorDisplay()->message()->text() : QString();
    }
};

} // namespace

TEST_F(AMSOnFixture, LivePlaysWithItsPauseButtonAndTheRadioSoundsOverBlue) {
    open(env["RIG_RTMP"] + "/live/stream_200");
    // The playing flag alone would not prove that a picture was decoded, and the render below
    // needs one.
    ASSERT_TRUE(waitFor([&] { return player->playing() && player->ams()->picture()->decodedWidth() > 0; }, 8000))
        << panel().toStdString();
    EXPECT_TRUE(player->controls()->pauseButton()->visible());
    EXPECT_FALSE(player->controls()->playButton()->visible());
    EXPECT_DOUBLE_EQ(player->ams()->stream()->soundLevel(), 0.8) << "what the player reports";
    const QImage shot = rig->platform.stage().render();
    // Black has a qGray of 0, so a value above 20 at the middle column means something was drawn.
    EXPECT_GT(qGray(shot.pixel(400, 150)), 20) << "the test card, not black";

    open(env["RIG_RTMP"] + "/live/radio", false);
    // The null test comes first because the predicate also runs while there may be no sound output
    // yet.
    ASSERT_TRUE(waitFor([&] { return player->playing() && rig->audio && rig->audio->framesWritten() > 8000; }, 8000))
        << panel().toStdString();
    EXPECT_EQ(QColor(rig->platform.stage().render().pixel(400, 200)), QColor(0x1B, 0x4F, 0x9C));
}

TEST_F(AMSOnFixture, MissingStreamRefusedConnectionAndStallsShowOnThePanel) {
    const std::pair<QString, QString> cases[] = {
        {env["RIG_RTMP"] + "/vod/nosuch.mp4", Model::ERROR_FILE_NOT_FOUND},
        {"rtmp://127.0.0.1:" + env["RIG_CLOSED_PORT"] + "/live/stream_200", Model::ERROR_TIME_OUT_CONNECTING},
        {"rtmp://127.0.0.1:" + env["RIG_STALL_PORT"] + "/live/stream_200", Model::ERROR_TIME_OUT_CONNECTING},
        {env["RIG_RTMP"] + "/live/nobody_publishes", Model::ERROR_LIVE_STREAM_TIMEOUT},
    };
    for (const auto& [src, code] : cases) {
        SCOPED_TRACE(src.toStdString());
        open(src);
        EXPECT_TRUE(waitFor([&] { return player->errorDisplay()->visible(); }, 15000));
        // panel() is empty while hidden, so this also fails if the wait above timed out.
        EXPECT_EQ(panel(), "ERROR\n\n" + Model::errorMessage(code));
        EXPECT_FALSE(player->playing());
    }
}

TEST_F(AMSOnFixture, KillDuringConnectAndPlayLeavesNoThreadOrDescriptor) {
    // Taken before the first player opens. Linux lists one entry per thread and one per open
    // descriptor in these directories.
    const int tasks = mediatest::countIn("/proc/self/task"), fds = mediatest::countIn("/proc/self/fd");
    for (int i = 0; i < 3; ++i) {
        open("rtmp://127.0.0.1:" + env["RIG_STALL_PORT"] + "/live/stream_200");
        // The predicate is never true, so this simply lets 100 ms pass with the connect pending.
        waitFor([] { return false; }, 100);
        drop(); // mid-connect
        open(env["RIG_RTMP"] + "/live/stream_200");
        ASSERT_TRUE(waitFor([&] { return player->ams()->picture()->decodedWidth() > 0; }, 8000));
        // Killed twice here and a third time by drop(), so kill() has to tolerate repeats.
        player->kill();
        player->kill();
        EXPECT_FALSE(rig->platform.scheduler().pacingRealTime());
        drop();
    }
    EXPECT_TRUE(mediatest::settlesTo(tasks, fds)) << "threads " << mediatest::countIn("/proc/self/task") << " (was "
                                                  << tasks << "), descriptors " << mediatest::countIn("/proc/self/fd")
                                                  << " (was " << fds << ")";
}
