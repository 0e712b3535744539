// The window as a user has it: the real app on the sample server, turned by real key events, with the
// machine's sensors as scripts/setup installs them (Qt's dummy and generic sensor plugins).
#include "app/App.h"
#include "app/shell/MainSwf.h"
#include "main/AppWindow.h"
#include "main/EmbeddedFeedServer.h"
#include "main/WindowOrientation.h"
#include "platform/Platform.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/net/QtNetworkBackend.h"
#include "platform/store/MemoryStore.h"
#include "player/KorMultiPlayer.h"
#include "player/video/VideoManager.h"
#include "player/view/BackgroundView.h"

#include <QAccelerometer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

using namespace fenmark;

namespace {

// The fixture each test starts from: a 480 by 800 platform, the sample server and the orientation
// that keys and sensors feed. The scheduler is virtual, so app time moves as the tests advance it,
// in tap, in waitFor or directly. App and AppWindow are locals of the test bodies and so are
// destroyed before these members, which themselves go in reverse order, the platform last.
class WindowTurnTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual, 480, 800};
    EmbeddedFeedServer sample;
    WindowOrientation orientation; // with the machine's sensors, as the window front end has it

    // The sampleDir setting has to be in place before sample.start, which is handed those
    // settings. A fatal failure here, be it a failed start or a mere warning, keeps the test body
    // from running, so no App is built on a half-prepared platform.
    void SetUp() override {
        platform.setNetwork(std::make_shared<rt::QtNetworkBackend>(&platform.scheduler()));
        platform.setStore(std::make_shared<rt::MemoryStore>());
        platform.setLog(std::make_shared<rt::DebugLog>(true));
        platform.settings().set(QStringLiteral("sampleDir"), QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
        QString error, warning;
        ASSERT_TRUE(sample.start(platform.settings(), {}, error, warning)) << error.toStdString();
        ASSERT_TRUE(warning.isEmpty()) << warning.toStdString();
        platform.setOrientation(orientation.source());
    }

    // Polls in steps of 50 virtual ms, at most 200 of them with the default limit. The condition
    // is checked before the first step, so one that already holds costs no time, and it is
    // evaluated once more for the result. A condition with side effects therefore runs again after
    // it first holds, and any time it advances itself does not count against ms.
    bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        for (int t = 0; t < ms && !done(); t += 50)
            platform.scheduler().advance(50);
        return done();
    }
    // The position is in window coordinates, so after a turn it must be given as the turned window
    // shows it. The 40 virtual ms let the app run between press and release.
    void tap(AppWindow& w, QPoint at) {
        QTest::mousePress(&w, Qt::LeftButton, {}, at);
        platform.scheduler().advance(40);
        QTest::mouseRelease(&w, Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(WindowTurnTest, CtrlLeftShowsTheWideTableAndCtrlUpBringsThePageBack) {
    // Without an accelerometer on the machine this check is skipped, and the key turns below are
    // tested all the same.
    if (!QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty()) {
        EXPECT_TRUE(orientation.listensToSensor()) << "the machine's sensor is there, and the keys still turn";
    }
    App app(platform);
    // The window only reports the position. This callback passes it to the orientation whose
    // source the platform was given in SetUp, which is what links a key press to the app.
    AppWindow window(platform, [this](AppWindow::Position p) { orientation.turn(p); });
    window.show();
    MainSwf& shell = app.shell();
    platform.scheduler().advance(4500);

    tap(window, {300, 40}); // the Leaderboard tab
    // The layer can be null at first, hence the pointer test before numChildren. A layer without
    // children does not count as built, and the assertion guards the dereferences that follow.
    ASSERT_TRUE(waitFor([&] { return shell._landscapeLayer() && shell._landscapeLayer()->numChildren() > 0; }))
        << "the leaderboard and its hidden wide table are built";
    platform.scheduler().advance(500);
    ASSERT_TRUE(shell._contentLayer()->visible());
    ASSERT_FALSE(shell._landscapeLayer()->visible());

    QTest::keyClick(&window, Qt::Key_Left, Qt::ControlModifier);
    platform.scheduler().advance(100);
    EXPECT_TRUE(shell._landscapeLayer()->visible()) << "the phone on its left side shows the wide table";
    EXPECT_FALSE(shell._contentLayer()->visible());
    EXPECT_FALSE(shell._navLayer()->visible());
    // The window swaps its sides with the turn, 480 by 800 becoming 800 by 480, so layers and
    // window must agree.
    EXPECT_EQ(window.size(), QSize(800, 480));

    QTest::keyClick(&window, Qt::Key_Up, Qt::ControlModifier);
    platform.scheduler().advance(100);
    EXPECT_FALSE(shell._landscapeLayer()->visible());
    EXPECT_TRUE(shell._contentLayer()->visible()) << "upright brings the page back";
    EXPECT_TRUE(shell._navLayer()->visible());
    EXPECT_EQ(window.size(), QSize(480, 800));

    // Upside down the app changes nothing; on its right side the page stays.
    QTest::keyClick(&window, Qt::Key_Down, Qt::ControlModifier);
    platform.scheduler().advance(100);
    EXPECT_TRUE(shell._contentLayer()->visible());
    // This turn starts from upside down, not from upright. The page must still be showing and the
    // wide table hidden, which tells this side from the left one.
    QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
    platform.scheduler().advance(100);
    EXPECT_TRUE(shell._contentLayer()->visible());
    EXPECT_FALSE(shell._landscapeLayer()->visible());
}

// The video overlay is laid out for a phone held with its right edge up; on its left side the
// window shows it upright: the header across the top, Done at its right end, the player below.
TEST_F(WindowTurnTest, OnItsSideTheVideoOverlayReadsUpright) {
    App app(platform);
    AppWindow window(platform, [this](AppWindow::Position p) { orientation.turn(p); });
    window.show();
    platform.scheduler().advance(4500);
    auto vm = VideoManager::getInstance();

    tap(window, {180, 40}); // RiziDidu
    platform.scheduler().advance(1500);
    tap(window, {380, 105}); // Videos
    // The condition itself taps and advances 240 ms on each try, since a tap made before the list
    // has arrived opens nothing. videoAdded is read after the tap has had time to work.
    ASSERT_TRUE(waitFor([&] {
        tap(window, {300, 220}); // the first video of the list, once it is there
        platform.scheduler().advance(200);
        return vm->videoAdded;
    })) << "a video row opens the overlay";

    QTest::keyClick(&window, Qt::Key_Left, Qt::ControlModifier);
    platform.scheduler().advance(100);
    // Fatal, because the fixed pixel positions and edges below hold only for an 800 by 480 window.
    ASSERT_EQ(window.size(), QSize(800, 480));
    QImage shot(window.size(), QImage::Format_RGB32);
    {
        // The painter has a block of its own so that it has finished with the image before pixels
        // are read from it.
        QPainter p(&shot);
        window.paintStage(p);
    }
    // Each box is taken in stage coordinates and then mapped to the window, so the numbers
    // expected below are window pixels, however the stage is turned.
    const QRectF header = window.stageToWindow().mapRect(vm->header->getBounds(&platform.stage()));
    const QRectF done =
        window.stageToWindow().mapRect(vm->header->getChildByName("doneBtn")->getBounds(&platform.stage()));
    const QRectF title =
        window.stageToWindow().mapRect(vm->header->getChildByName("titleText")->getBounds(&platform.stage()));
    EXPECT_NEAR(header.top(), 0, 1) << "the header runs across the top";
    EXPECT_NEAR(header.height(), 43, 1);
    EXPECT_NEAR(header.left(), 0, 1);
    EXPECT_GT(header.width(), 700);
    // A title turned by a quarter would be taller than wide. One turned by a half would pass here,
    // but its Done would sit at the left and fail the next check.
    EXPECT_GT(title.width(), title.height()) << "the title reads along the strip, not across it";
    EXPECT_GT(done.left(), header.center().x()) << "Done at the right end";
    EXPECT_NEAR(header.right() - done.right(), 10, 1);
    const QColor strip = shot.pixelColor(40, 20), button = shot.pixelColor(int(done.center().x()), int(done.top()) + 2);
    EXPECT_GT(strip.green(), strip.red()) << "the green strip at the window's top";
    EXPECT_GT(button.red(), 150) << "the gold Done at its right";

    ASSERT_TRUE(vm->kamp());
    const QRectF player = window.stageToWindow().mapRect(vm->kamp()->background()->getBounds(&platform.stage()));
    // The player takes what the header leaves: 480 - 43 = 437 pixels, from the header's lower edge
    // to the window's.
    EXPECT_NEAR(player.top(), header.bottom(), 1) << "the player right below the header";
    EXPECT_NEAR(player.bottom(), 480, 1);
    EXPECT_NEAR(player.left(), header.left(), 1);
    EXPECT_NEAR(player.right(), header.right(), 1);
    const QColor picture = shot.pixelColor(150, 150);
    EXPECT_LT(picture.lightness(), 80) << "the player's dark area, not the page";

    // Done, pressed where the turned window shows it, closes the overlay.
    tap(window, done.center().toPoint());
    platform.scheduler().advance(100);
    EXPECT_FALSE(vm->videoAdded);
}
