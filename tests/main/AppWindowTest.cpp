/*
 * Sends synthetic Qt events to AppWindow and checks its mapping in both directions: the stage
 * drawn into the window, and mouse and keys carried back to the stage. The tests on the fixture
 * use a 200 x 400 stage with one green button and compare clicks, key codes and pixels after
 * resizing or turning the window. The last test runs the whole app against a local feed server and
 * compares repaint requests and paints with the number of frames. Time there moves by calls to
 * clock.advance, so frames can be stepped one at a time.
 */
#include "app/App.h"
#include "feedserver/FeedServer.h"
#include "main/AppWindow.h"
#include "main/KeyMap.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/net/QtNetworkBackend.h"
#include "platform/store/MemoryStore.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace fenmark;

namespace {

// The button covers (100, 300) to (140, 340) on the stage, so its centre is (120, 320). The
// expected points in the tests are worked out from these numbers.
class AppWindowTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual, 200, 400};
    rt::SpritePtr button = std::make_shared<rt::Sprite>();
    int clicks = 0;
    std::vector<int> keys;
    std::vector<AppWindow::Position> turns;

    void SetUp() override {
        button->graphics().beginFill(0x00ff00);
        button->graphics().drawRect(0, 0, 40, 40);
        button->graphics().endFill();
        button->setPosition(100, 300);
        platform.stage().addChild(button);
        button->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { ++clicks; });
        // Listens on the stage itself, so the tests need not give any sprite the focus first.
        platform.stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, [this](rt::Event& e) {
            keys.push_back(static_cast<rt::KeyboardEvent&>(e).keyCode);
        });
    }

    // Takes a point in window coordinates, not stage coordinates. sendEvent delivers at once and
    // leaves ownership with the caller, so the events can live on the stack and clicks can be read
    // right after the call. The release lists no held button, since the left one is up by then.
    static void press(QWindow& w, QPointF at) {
        QMouseEvent down(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(&w, &up);
    }
    static void key(QWindow& w, int k, Qt::KeyboardModifiers m = {}) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QCoreApplication::sendEvent(&w, &e);
    }
};

} // namespace

TEST_F(AppWindowTest, TheMouseIsTheFingerInStageCoordinates) {
    AppWindow w(platform, nullptr);
    // The window opens at the stage's size, so window and stage points are the same until it is
    // resized.
    EXPECT_EQ(w.size(), QSize(200, 400));
    press(w, {110, 310});
    EXPECT_EQ(clicks, 1);
    press(w, {10, 10});
    EXPECT_EQ(clicks, 1);

    // Twice as large and wider than the phone: scaled by 2, centred side to side.
    w.resize(600, 800);
    // The scale is the smaller of 600 / 200 = 3 and 800 / 400 = 2, so the whole stage fits. At 2
    // it is 400 wide, which leaves (600 - 400) / 2 = 100 on each side.
    EXPECT_EQ(w.stageToWindow().map(QPointF(0, 0)), QPointF(100, 0));
    press(w, {100 + 110 * 2, 310 * 2});
    EXPECT_EQ(clicks, 2);
    // Maps back to ((110 - 100) / 2, 310 / 2) = (5, 155) on the stage, well away from the button.
    press(w, {110, 310}); // where the button was before the resize
    EXPECT_EQ(clicks, 2);
}

TEST_F(AppWindowTest, CtrlArrowsTurnThePhoneAndOtherKeysReachTheStage) {
    using P = AppWindow::Position;
    AppWindow w(platform, [this](P p) { turns.push_back(p); });
    key(w, Qt::Key_Left, Qt::ControlModifier);
    key(w, Qt::Key_Right, Qt::ControlModifier);
    key(w, Qt::Key_Down, Qt::ControlModifier);
    key(w, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(turns, (std::vector<P>{P::LeftSide, P::RightSide, P::UpsideDown, P::Upright}));
    // Ctrl with an arrow is used up by the window, so the stage must not see it as a plain arrow
    // key.
    EXPECT_TRUE(keys.empty());

    key(w, Qt::Key_Left);
    key(w, Qt::Key_A);
    key(w, Qt::Key_Escape);
    key(w, Qt::Key_Return);
    key(w, Qt::Key_Backspace);
    key(w, Qt::Key_F1);
    // Qt numbers its special keys differently: Qt::Key_Left is 0x01000012 but must arrive as 37.
    // Letters such as Qt::Key_A are 65 on both sides.
    EXPECT_EQ(keys, (std::vector<int>{37, 65, 27, 13, 8, 112}));
}

TEST_F(AppWindowTest, OnItsSideTheWindowLiesWideAndTheStageTurnsAQuarter) {
    // Without a callback the window must still turn and resize itself.
    AppWindow w(platform, nullptr);
    // Paints into a fresh image of the window's present size, which changes with each turn. The
    // painter is ended before the pixel is read, so that all drawing has reached the image.
    auto paintedAt = [&](QPoint at) {
        QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        w.paintStage(p);
        p.end();
        return QColor(img.pixel(at));
    };
    // The button's centre (120, 320) on the stage, wherever the turn puts it in the window.
    struct Case {
        int key;
        QSize size;
        QPoint button;
    };
    // On a stage of 200 x 400, top to the left sends (x, y) to (y, 200 - x), so (120, 320) lands
    // on (320, 80). Top to the right sends it to (400 - y, x) = (80, 120), and upside down to (200
    // - x, 400 - y) = (80, 80).
    const Case cases[] = {
        {Qt::Key_Left, {400, 200}, {320, 80}},  // top to the left: the stage's right edge is up
        {Qt::Key_Right, {400, 200}, {80, 120}}, // top to the right
        {Qt::Key_Down, {200, 400}, {80, 80}},   // upside down
        {Qt::Key_Up, {200, 400}, {120, 320}},
    };
    int expectedClicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The same window goes straight from one position to the next, so a turn must set the
        // position and not add to the previous one.
        key(w, c.key, Qt::ControlModifier);
        EXPECT_EQ(w.size(), c.size);
        // Rounded to whole pixels, so tiny errors from the rotation don't matter.
        EXPECT_EQ(w.stageToWindow().map(QPointF(120, 320)).toPoint(), c.button);
        EXPECT_EQ(paintedAt(c.button), QColor(Qt::green));
        press(w, c.button);
        EXPECT_EQ(clicks, ++expectedClicks) << "the finger lands where the button is drawn";
    }
}

TEST_F(AppWindowTest, PaintsTheStageScaledToTheWindow) {
    AppWindow w(platform, nullptr);
    // The height limits the scale to 400 / 400 = 1, and the border is (400 - 200) / 2 = 100, the
    // offset used in the pixel checks below.
    w.resize(400, 400); // half as tall again: scale 1, a border left and right
    QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    w.paintStage(p);
    p.end();
    EXPECT_EQ(QColor(img.pixel(100 + 120, 320)), QColor(Qt::green));
    EXPECT_EQ(QColor(img.pixel(100 + 10, 10)), QColor(Qt::white));
    EXPECT_NE(QColor(img.pixel(50, 200)), QColor(Qt::white)) << "outside the phone is the border";
}

// The whole app in the window on the virtual clock: a page where nothing moves asks for no repaint;
// a drag asks for one every frame, and each is painted.
TEST(AppWindowFrames, AnIdlePagePaintsNothingAndADragPaintsEveryFrame) {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    // Must come before configUrl and baseUrl are read, since the port is part of both addresses.
    ASSERT_TRUE(server.listen());
    rt::Platform platform(rt::Scheduler::Virtual, 480, 800);
    platform.setNetwork(std::make_shared<rt::QtNetworkBackend>(&platform.scheduler()));
    platform.setStore(std::make_shared<rt::MemoryStore>());
    platform.setLog(std::make_shared<rt::DebugLog>(true));
    platform.settings().set(QStringLiteral("configFeedUrl"), server.configUrl().toString());
    platform.settings().set(QStringLiteral("pollUrl"), server.baseUrl().toString() + QStringLiteral("/ping"));
    auto app = std::make_unique<App>(platform);
    AppWindow w(platform, nullptr);
    w.show();
    auto& clock = platform.scheduler();
    // The screen's refresh, after each frame: a window that asked for a repaint is painted now.
    const auto vsync = clock.onFrame([&w] {
        // The event that QWindow::requestUpdate leads to. It is sent by hand so that painting
        // keeps step with the virtual clock and not with the real display.
        QEvent refresh(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&w, &refresh);
    });
    auto& stage = platform.stage();
    clock.advance(4500);
    stage.pointerDown(300, 40); // the Leaderboard tab
    stage.pointerUp(300, 40);
    clock.advance(3000); // the page drawn, the busy indicator gone, everything at rest
    // Without these two checks, a window that never asked for or did any painting would pass the
    // idle test below.
    ASSERT_GT(w.repaintRequests(), 0);
    ASSERT_GT(stage.paintCount(), 0) << "the window paints what it is asked to";

    const qint64 asked = w.repaintRequests();
    const qint64 frames = clock.frameCount();
    clock.advance(1000);
    // Shows that the clock really ran: 30 frames fall into a second, with one spared for where the
    // second begins.
    EXPECT_GE(clock.frameCount() - frames, 29);
    EXPECT_EQ(w.repaintRequests(), asked) << "a second with nothing moving";
    EXPECT_FALSE(stage.damaged());

    stage.pointerDown(240, 650);
    const qint64 before = w.repaintRequests();
    const qint64 paintedBefore = stage.paintCount();
    // One frame per move of the finger.
    auto toNextFrame = [&clock] {
        // Frame n is due at floor(n * 1000 / rate): at 30 a second, frame 151 is due at 5033 ms.
        // Working from the frame count avoids the drift of adding 33 ms each time, which would be
        // 10 ms short after 30 frames.
        const auto due = qint64(std::floor(double(clock.frameCount() + 1) * 1000.0 / clock.frameRate()));
        clock.advance(due - clock.now());
    };
    const qint64 dragFrames = clock.frameCount();
    for (int i = 1; i <= 20; ++i) {
        // Twelve units up per step, so the last move ends at 650 - 240 = 410, where the finger is
        // lifted.
        stage.pointerMove(240, 650 - 12 * i);
        toNextFrame();
    }
    // Confirms one frame per move. If it failed, the two counts below would prove nothing.
    ASSERT_EQ(clock.frameCount() - dragFrames, 20);
    EXPECT_EQ(w.repaintRequests() - before, 20) << "every frame of the drag";
    EXPECT_EQ(stage.paintCount() - paintedBefore, 20);
    stage.pointerUp(240, 410);
    // The callback refers to w, which is destroyed before the platform and its clock, so it is
    // removed first.
    clock.removeFrameCallback(vsync);
    w.hide();
    // Released by hand, because locals go in reverse order and the window would otherwise be
    // destroyed before the app.
    app.reset();
}
