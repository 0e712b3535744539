// The window as a user has it: the real app on the sample server, turned by real key events, with the
// machine's sensors as scripts/setup installs them (Qt's dummy and generic sensor plugins).
#include "app/App.h"
#include "app/shell/MainSwf.h"
#include "main/AppWindow.h"
#include "main/EmbeddedFeedServer.h"
#include "main/WindowOrientation.h"
#include "platform/Platform.h"
#include "platform/display/Sprite.h"
#include "platform/log/DebugLog.h"
#include "platform/net/QtNetworkBackend.h"
#include "platform/store/MemoryStore.h"

#include <QAccelerometer>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

using namespace fenmark;

namespace {

class WindowTurnTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual, 480, 800};
    EmbeddedFeedServer sample;
    WindowOrientation orientation; // with the machine's sensors, as the window front end has it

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

    bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        for (int t = 0; t < ms && !done(); t += 50)
            platform.scheduler().advance(50);
        return done();
    }
    void tap(AppWindow& w, QPoint at) {
        QTest::mousePress(&w, Qt::LeftButton, {}, at);
        platform.scheduler().advance(40);
        QTest::mouseRelease(&w, Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(WindowTurnTest, CtrlLeftShowsTheWideTableAndCtrlUpBringsThePageBack) {
    if (!QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty()) {
        EXPECT_TRUE(orientation.listensToSensor()) << "the machine's sensor is there, and the keys still turn";
    }
    App app(platform);
    AppWindow window(platform, [this](AppWindow::Position p) { orientation.turn(p); });
    window.show();
    MainSwf& shell = app.shell();
    platform.scheduler().advance(4500);

    tap(window, {300, 40}); // the Leaderboard tab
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
    QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
    platform.scheduler().advance(100);
    EXPECT_TRUE(shell._contentLayer()->visible());
    EXPECT_FALSE(shell._landscapeLayer()->visible());
}
