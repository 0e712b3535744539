// The whole player on the real media engine, against the loopback media fixture
// (scripts/media-fixture start). Without a running fixture these tests skip.
#include "player/KorMultiPlayer.h"
#include "player/model/Model.h"
#include "player/controller/VideoController.h"
#include "player/view/VideoView.h"

#include "platform/display/Stage.h"
#include "media/MediaFixture.h"
#include "EnginePlatform.h"
#include "toolkit/control/AppContext.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

using fenmark::player::KorMultiPlayer;
using fenmark::player::Model;
using mediatest::countIn;
using mediatest::settlesTo;

namespace {

// Runs one player at a time on a virtual clock. Members are destroyed in reverse order, so the
// player goes first, then the context, then the platform both were built on; keep that order when
// adding members.
struct PlayerOnFixture : ::testing::Test {
    QHash<QString, QString> env = mediatest::fixtureEnv();
    rt::Platform platform{rt::Scheduler::Virtual, 762, 437};
    std::unique_ptr<fenmark::AppContext> context;
    std::shared_ptr<KorMultiPlayer> player;

    void SetUp() override {
        // The skip leaves SetUp at once, so no context is built. TearDown still runs after it, and
        // drop() copes with the missing player.
        if (env.isEmpty())
            GTEST_SKIP() << "media fixture not running: start it with scripts/media-fixture start";
        playertest::useRealEngine(platform);
        context = std::make_unique<fenmark::AppContext>(platform);
    }
    void TearDown() override { drop(); }
    void open(const QString &src) {
        drop();
        player = std::make_shared<KorMultiPlayer>(762, 437, QVariantMap{{"src", src}, {"mode", "overlay"}});
        platform.stage().addChild(player);
    }
    // Does nothing without a player, so a test may drop its own and TearDown can still call this.
    void drop() {
        if (!player)
            return;
        platform.stage().removeChild(player.get());
        player.reset();
    }
    bool waitFor(const std::function<bool()> &pred, int maxMs) {
        return mediatest::runClockUntil(platform.scheduler(), pred, maxMs);
    }
    // Goes by the decoded width, which shows that pictures really came through, and checks each
    // pointer because the view may not exist yet.
    bool showsPictures() const { return player && player->videoView() && player->videoView()->decodedVideoWidth() > 0; }
};

} // namespace

// The overlay may keep a closed player a while (it drops it after the close it is told of): by
// then the engine's threads, sockets and sound are gone already.
TEST_F(PlayerOnFixture, AClosedPlayerStillShownLeavesNothingRunning) {
    const QString stall = QStringLiteral("127.0.0.1:") + env.value("RIG_STALL_PORT");
    // One stream first, so what Qt keeps for the process exists.
    open(env.value("RIG_HTTP") + "/clip.mp4");
    ASSERT_TRUE(waitFor([&] { return showsPictures(); }, 8000)) << player->model()->debugTrace().toStdString();
    // The warm-up player is gone before the first count, so its threads and descriptors are not
    // part of a baseline.
    drop();
    platform.scheduler().advance(50);

    struct Case {
        const char *name;
        QString src;
        std::function<bool()> until;
    };
    // The conditions look up the player when they are called, so each one sees the player opened
    // in its own round. The first is true at once, which closes the player after only 100 ms.
    const Case cases[] = {
        {"mid-connect", "rtmp://" + stall + "/vod/clip.mp4", [] { return true; }},
        {"mid-buffer", env.value("RIG_RTMP") + "/live/stream_800",
         [&] { return player->videoView()->controller()->stream() && player->state() != "playing"; }},
        {"mid-play", env.value("RIG_RTMP") + "/vod/clip.mp4", [&] { return showsPictures(); }},
        {"mid-play (progressive)", env.value("RIG_HTTP") + "/clip.mp4", [&] { return showsPictures(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew in each round, before the player opens.
        const int tasks = countIn("/proc/self/task");
        const int fds = countIn("/proc/self/fd");
        open(c.src);
        platform.scheduler().advance(100);
        ASSERT_TRUE(waitFor(c.until, 8000)) << player->model()->debugTrace().toStdString();
        // Growth in either count is enough. Without this check, a player that never started would
        // pass the comparison after the close.
        EXPECT_GT(countIn("/proc/self/task") + countIn("/proc/self/fd"), tasks + fds) << "nothing was running";

        // This measures real time, since the scheduler's clock moves only when told to.
        QElapsedTimer t;
        t.start();
        player->close();
        EXPECT_LT(t.elapsed(), 1000) << "closing took long";
        platform.scheduler().advance(50);
        // The player is still held and on the stage here, so close() itself must have released
        // everything, not the destructor.
        EXPECT_TRUE(settlesTo(tasks, fds)) << countIn("/proc/self/task") << " threads (were " << tasks << "), "
                                           << countIn("/proc/self/fd") << " descriptors (were " << fds << ")";
        EXPECT_TRUE(player->onStage()) << "the player itself is still there";
        drop();
    }
}
