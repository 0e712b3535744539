/*
 * Exercises the buffering sign, the error panel and the player background, each built on a model
 * and driven only through it. A test makes the model with its parameters, constructs the view on
 * it, then resizes the model, reports progress or raises an error and reads the view's state or
 * the rendered stage. The model has to come first because each view takes it in its constructor.
 * Positions are in the player's own space, mostly for an area of 762 by 437.
 */
#include "ViewFixture.h"
#include "player/view/BackgroundView.h"
#include "player/view/BufferingView.h"
#include "player/view/ErrorDisplayView.h"

#include "platform/text/TextField.h"

#include <cmath>

using fenmark::player::BackgroundView;
using fenmark::player::BufferingView;
using fenmark::player::ErrorDisplayView;
using fenmark::player::Model;

namespace {
using StatusViewsTest = playertest::ViewTest;
} // namespace

TEST_F(StatusViewsTest, BufferingViewSitsAtTheCentreAndStartsByAutostart) {
    makeModel();
    model->resize(762, 437);
    auto on = std::make_shared<BufferingView>(model);
    // The model was sized before the view existed, so the constructor itself has to work out the
    // centre: 762 / 2 = 381.
    EXPECT_EQ(on->x(), 381);
    EXPECT_EQ(on->y(), 219); // 218.5 to the nearest pixel
    EXPECT_TRUE(on->visible());
    EXPECT_TRUE(on->isPlaying());
    EXPECT_GT(on->totalFrames(), 1) << "a looping animation";

    makeModel({{"autostart", "false"}});
    auto off = std::make_shared<BufferingView>(model);
    EXPECT_FALSE(off->visible());
    EXPECT_FALSE(off->isPlaying());
    EXPECT_EQ(off->x(), 0) << "no size yet: no NaN";
}

TEST_F(StatusViewsTest, BufferingViewFollowsTheProgressReports) {
    const double nan = std::nan("");
    // The sign shows only while buffering, with a known time, a fill that rounds to less than 100,
    // and either a known length or a live stream.
    struct Case {
        double time, length;
        bool live, buffering;
        double percent;
        bool shown;
    };
    const Case cases[] = {
        {3, nan, true, true, 40, true},   // live, no length, buffering at 40 %
        {3, nan, true, true, 100, false}, // full
        {3, 200, false, true, 99, true},    {3, 200, false, true, 99.5, false}, // the model rounds it to full
        {3, 200, false, true, 0, true},     {3, 200, false, false, 40, false},  // not buffering
        {nan, 200, false, true, 40, false},                                     // no time yet
        {3, nan, false, true, 40, false},                                       // on demand without a length
    };
    // Each case runs from a shown and from a hidden start, so that a report must be able to switch
    // the sign both on and off.
    for (bool startShown : {true, false}) {
        for (const Case &c : cases) {
            makeModel({{"autostart", startShown ? "true" : "false"}});
            auto view = std::make_shared<BufferingView>(model);
            model->setStreamLength(c.length);
            model->setIsLive(c.live);
            model->setIsBuffering(c.buffering);
            model->setBufferPercentage(c.percent);
            // A case without a time leaves the setter out, so the model stays in its initial
            // state.
            if (std::isfinite(c.time))
                model->setTime(c.time);
            // All values are in place before this one report, after which the view is checked.
            model->progress();
            EXPECT_EQ(view->visible(), c.shown) << c.time << " " << c.length << " " << c.percent;
            EXPECT_EQ(view->isPlaying(), c.shown);
        }
    }
}

TEST_F(StatusViewsTest, ErrorPanelShowsEachNewErrorAndItsCloseHidesIt) {
    makeModel();
    // The panel exists before the player's other views and anything else.
    auto panel = std::make_shared<ErrorDisplayView>(model);
    platform.stage().addChild(panel);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->width(), 250);
    EXPECT_EQ(panel->height(), 100);

    model->showError(Model::ERROR_CONNECTION_FAILED);
    EXPECT_TRUE(panel->visible());
    const QString msg = Model::errorMessage(Model::ERROR_CONNECTION_FAILED);
    ASSERT_FALSE(msg.isEmpty());
    // The text is a heading, an empty line and the message; either line-break character separates
    // them.
    const QStringList lines = panel->message()->text().split(QRegularExpression("[\r\n]"));
    ASSERT_EQ(lines.size(), 3) << panel->message()->text().toStdString();
    EXPECT_EQ(lines[0], "ERROR");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], msg);

    model->showError(QStringLiteral("Second fault"));
    EXPECT_TRUE(panel->message()->text().endsWith("Second fault"));

    // Press and release nudge the button; the click hides only the panel.
    model->resize(762, 437);
    auto button = panel->closeButton();
    // Taken after the resize, which moves the panel. The point is far enough inside the button to
    // stay on it when the press shifts it by one pixel, so the release still counts as a click.
    const QPointF at = button->localToGlobal(QPointF(10, 8));
    const double bx = button->x();
    platform.stage().pointerDown(at.x(), at.y());
    EXPECT_EQ(button->x(), bx + 1);
    platform.stage().pointerUp(at.x(), at.y());
    EXPECT_EQ(button->x(), bx);
    EXPECT_FALSE(panel->visible());

    // Closing the panel is not lasting: the next error brings it back.
    model->showError(Model::ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(panel->visible());
}

TEST_F(StatusViewsTest, ErrorPanelIsCentredAboveTheControlBar) {
    makeModel();
    auto panel = std::make_shared<ErrorDisplayView>(model);
    model->resize(762, 437);
    // Across, (762 - 250) / 2 = 256. Down, the bar's 60 pixels are taken off first: (437 - 60 -
    // 100) / 2 = 138.5.
    EXPECT_EQ(panel->x(), 256);
    EXPECT_EQ(panel->y(), 138.5);
    model->resize(0, 0);
    EXPECT_TRUE(std::isfinite(panel->x()) && std::isfinite(panel->y()));
}

TEST_F(StatusViewsTest, ALongErrorMessageWrapsThenFitsThePanel) {
    makeModel();
    auto panel = std::make_shared<ErrorDisplayView>(model);
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("connection attempt %1 refused by the server; ").arg(i);
    model->showError(longText);
    const auto &mc = panel->message();
    EXPECT_TRUE(mc->text().startsWith("ERROR")) << mc->text().toStdString();
    EXPECT_LE(mc->y() + mc->height(), 100) << "inside the panel";
    EXPECT_LE(mc->height(), ErrorDisplayView::MESSAGE_HEIGHT);
    // The message keeps its 230 width inside the 250 panel, so long text can only grow downwards,
    // and it is then held to MESSAGE_HEIGHT.
    EXPECT_NEAR(mc->width(), 230, 1) << "wrapped, not widened";
    EXPECT_EQ(panel->height(), 100);

    // A short message after it is shown in full.
    model->showError(QStringLiteral("Short"));
    EXPECT_TRUE(mc->text().endsWith("Short"));
}

TEST_F(StatusViewsTest, BackgroundFillsThePlayerAndRulesOffTheBarOutsideOverlay) {
    makeModel({{"frameColor", "123456"}});
    auto bg = std::make_shared<BackgroundView>(model);
    model->resize(762, 437);
    EXPECT_EQ(bg->width(), 762);
    EXPECT_EQ(bg->height(), 437);
    platform.stage().addChild(bg);
    QImage shot = platform.stage().render();
    // Row 376 lies just above the control bar's strip, which starts at 437 - 60 = 377. In overlay
    // mode it keeps the frame colour; in normal mode it is the black line.
    EXPECT_EQ(QColor(shot.pixel(100, 376)), QColor(0x123456)) << "no line in overlay mode";

    makeModel({{"frameColor", "123456"}, {"mode", "normal"}});
    auto normal = std::make_shared<BackgroundView>(model);
    platform.stage().removeChild(bg.get());
    platform.stage().addChild(normal);
    // Only the second model is resized here, and the second background is the one on stage.
    model->resize(762, 437);
    shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(100, 376)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(100, 370)), QColor(0x123456));
}
