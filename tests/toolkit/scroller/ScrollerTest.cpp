#include "toolkit/components/scroller/Scroller.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "toolkit/components/scroller/ScrollerHorizontal.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fenmark;

namespace {

constexpr double kTop = 100; // the scroller's y on the stage
constexpr double kViewW = 300;
constexpr double kViewH = 400;

rt::SpritePtr block(double w, double h) {
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(0x336633);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

class ScrollerTest : public ::testing::Test {
protected:
    rt::Platform p{rt::Scheduler::Virtual};
    rt::Stage &stage = p.stage();
    rt::SpritePtr content;

    template <class S = Scroller> std::shared_ptr<S> make(double contentH, double contentW = kViewW) {
        content = block(contentW, contentH);
        auto s = std::make_shared<S>(content, kViewW, kViewH);
        s->setPosition(0, kTop);
        stage.addChild(s);
        return s;
    }

    void frames(int n) {
        auto &sched = p.scheduler();
        const qint64 target = sched.frameCount() + n;
        while (sched.frameCount() < target) {
            const qint64 due =
                qint64(std::floor(double(sched.frameCount() + 1) * 1000.0 / sched.frameRate()));
            sched.advance(std::max<qint64>(1, due - sched.now()));
        }
    }

    // A press at stage y, a move by dy, then a release where the finger is.
    void press(double y, double x = 150) { stage.pointerDown(x, y); }
    void move(double y, double x = 150) { stage.pointerMove(x, y); }
    void release(double y, double x = 150) { stage.pointerUp(x, y); }

    // A flick: the finger moves by dy during the last frame before it lifts.
    void flick(double fromY, double dy) {
        press(fromY);
        frames(1);
        move(fromY + dy);
        frames(1);
        release(fromY + dy);
    }
};

} // namespace

TEST_F(ScrollerTest, SetUpOrdersContentMaskAndBarsAndMasksOnlyTheContent) {
    auto s = std::make_shared<Scroller>(block(kViewW, 1000), kViewW, kViewH);
    EXPECT_EQ(s->numChildren(), 1); // nothing is made before the scroller reaches the stage
    stage.addChild(s);
    ASSERT_EQ(s->numChildren(), 4);
    EXPECT_EQ(s->getChildAt(0), s->content());
    EXPECT_EQ(s->getChildAt(1), s->mask_mc());
    EXPECT_EQ(s->getChildAt(2), s->scrollV());
    EXPECT_EQ(s->getChildAt(3), s->scrollH());
    EXPECT_EQ(s->content()->mask(), s->mask_mc());
    EXPECT_EQ(s->scrollV()->mask(), nullptr);
    EXPECT_EQ(s->mask_mc()->contentBounds(), QRectF(0, 0, kViewW, kViewH));
    EXPECT_DOUBLE_EQ(s->scrollV()->x(), kViewW - 10);
    EXPECT_DOUBLE_EQ(s->scrollH()->y(), kViewH - 10);
    // A second arrival sets nothing up again.
    stage.removeChild(s);
    stage.addChild(s);
    EXPECT_EQ(s->numChildren(), 4);
}

TEST_F(ScrollerTest, RowTapCountsOnlyUnderFivePixelsOfTravel) {
    struct Case {
        double travel;
        bool tap;
    };
    for (Case c :
         {Case{0, true}, Case{4, true}, Case{-4, true}, Case{5, false}, Case{-5, false}, Case{40, false}}) {
        SCOPED_TRACE(c.travel);
        auto s = make(1000);
        content->setY(-200); // mid-list, so both directions move the rows freely
        press(300);
        s->setOldY(content->y()); // what a row's press handler does
        move(300 + c.travel);
        release(300 + c.travel);
        EXPECT_DOUBLE_EQ(content->y(), -200 + c.travel);
        EXPECT_EQ(s->checkClick(), c.tap);
        stage.removeChild(s);
    }
}

TEST_F(ScrollerTest, CheckClickIsFalseUntilOldYWasWritten) {
    auto s = make(1000);
    press(300);
    release(300);
    EXPECT_DOUBLE_EQ(content->y(), 0);
    EXPECT_FALSE(s->hasOldY());
    EXPECT_TRUE(std::isnan(s->oldY()));
    EXPECT_FALSE(s->checkClick());
}

TEST_F(ScrollerTest, DragStartsOnlyPastTheThreshold) {
    struct Case {
        bool horizontal;
        double travel;
        bool drags;
    };
    for (Case c :
         {Case{false, 1, false}, Case{false, 2, true}, Case{true, 10, false}, Case{true, 11, true}}) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "ScrollerHorizontal " : "Scroller ") << c.travel);
        std::shared_ptr<ScrollerCore> s;
        if (c.horizontal)
            s = make<ScrollerHorizontal>(1000);
        else
            s = make<Scroller>(1000);
        content->setY(-200);
        press(300);
        move(300 - c.travel);
        EXPECT_EQ(s->isDragging(), c.drags);
        // Once started, the content jumps to the whole displacement.
        EXPECT_DOUBLE_EQ(content->y(), c.drags ? -200 - c.travel : -200);
        release(300 - c.travel);
        EXPECT_FALSE(s->isDragging());
        stage.removeChild(s);
    }
}

TEST_F(ScrollerTest, DragMovesContentOneToOneInsideItsBounds) {
    auto s = make(1000);
    press(450);
    for (double y : {440.0, 400.0, 250.0, 150.0}) {
        move(y);
        EXPECT_DOUBLE_EQ(content->y(), y - 450);
    }
    EXPECT_DOUBLE_EQ(content->x(), 0); // the horizontal axis is off
    release(150);
    frames(5);
    EXPECT_DOUBLE_EQ(content->y(), -300); // no flick, nothing past an end: it stays
}

TEST_F(ScrollerTest, RubberBandPastEitherEndAndSpringBack) {
    struct Case {
        const char *what;
        double contentH;
        double startY;
        double drag;      // finger travel
        double shown;     // where the drag leaves the content
        double rest;      // where it returns
        double firstStep; // where the first frame after the release puts it
    };
    // 100 px past the top shows as 10; 100 px past the bottom (rest -600) likewise.
    const Case cases[] = {
        {"past the top", 1000, 0, 100, 10, 0, 8},
        {"past the bottom", 1000, -600, -100, -610, -600, -608},
        {"short list pulled down", 100, 0, 100, 10, 0, 8},
        {"short list pulled up", 100, 0, -100, -10, 0, -8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto s = make(c.contentH);
        content->setY(c.startY);
        press(150); // on the rows, even the short list's
        move(150 + c.drag);
        EXPECT_NEAR(content->y(), c.shown, 1e-9);
        release(150 + c.drag);
        frames(1);
        EXPECT_NEAR(content->y(), c.firstStep, 1e-9);
        double gap = std::fabs(content->y() - c.rest);
        for (int i = 0; i < 40 && content->y() != c.rest; ++i) {
            frames(1);
            const double g = std::fabs(content->y() - c.rest);
            EXPECT_LT(g, gap);
            gap = g;
        }
        EXPECT_DOUBLE_EQ(content->y(), c.rest); // snapped, not creeping forever
        stage.removeChild(s);
    }
}

TEST_F(ScrollerTest, FlickGlidesDecaysAndStops) {
    auto s = make(20000);
    content->setY(-5000);
    flick(300, -40);
    EXPECT_DOUBLE_EQ(s->inertia().y(), -40);
    const double atRelease = content->y();
    frames(1);
    EXPECT_DOUBLE_EQ(content->y(), atRelease - 40);
    EXPECT_DOUBLE_EQ(s->inertia().y(), -38);

    // 40 * 0.95^k first drops to 1 or less at k = 72: that frame stops the glide instead of moving.
    double step = 40;
    int moving = 1;
    while (s->inertia().y() != 0 && moving < 200) {
        const double before = content->y();
        frames(1);
        const double d = before - content->y();
        if (d == 0)
            break;
        EXPECT_LT(d, step);
        step = d;
        ++moving;
    }
    EXPECT_EQ(moving, 72);
    EXPECT_DOUBLE_EQ(s->inertia().y(), 0);
    const double rest = content->y();
    frames(10);
    EXPECT_DOUBLE_EQ(content->y(), rest);
}

TEST_F(ScrollerTest, OnlyALastFrameUnder300PixelsGlides) {
    for (double jump : {299.0, 300.0}) {
        SCOPED_TRACE(jump);
        auto s = make(20000);
        content->setY(-5000);
        flick(400, -jump);
        EXPECT_DOUBLE_EQ(s->inertia().y(), jump < 300 ? -jump : 0);
        const double atRelease = content->y();
        frames(1);
        EXPECT_DOUBLE_EQ(content->y(), jump < 300 ? atRelease - jump : atRelease);
        stage.removeChild(s);
    }
}

TEST_F(ScrollerTest, GlideIntoAnEndStopsAndBouncesBack) {
    auto s = make(1000);
    flick(300, 40); // downwards at the top: straight into the rubber band
    EXPECT_DOUBLE_EQ(s->inertia().y(), 40);
    frames(1);
    EXPECT_DOUBLE_EQ(s->inertia().y(), 0);
    frames(30);
    EXPECT_DOUBLE_EQ(content->y(), 0);
}

TEST_F(ScrollerTest, QuickTapNeverFlingsTheList) {
    // The pointer last rested 200 px away from where the finger now comes down; the frame between
    // press and release must not read that jump as a flick.
    auto s = make(20000);
    content->setY(-5000);
    move(100);
    frames(3);
    press(300);
    frames(1);
    release(300);
    EXPECT_DOUBLE_EQ(s->inertia().y(), 0);
    frames(5);
    EXPECT_DOUBLE_EQ(content->y(), -5000);
}

TEST_F(ScrollerTest, BarsShowWhileMovingAndFadeAtRest) {
    auto s = make(1000);
    frames(12); // before any press the empty layers fade out
    EXPECT_DOUBLE_EQ(s->scrollV()->alpha(), 0);
    EXPECT_TRUE(s->scrollV()->graphics().empty());

    press(450);
    // Drawn at the press: 10 px wide, as long as the view's share of the content.
    EXPECT_EQ(s->scrollV()->graphics().bounds(), QRectF(2, 0, 10, kViewH * kViewH / 1000));
    EXPECT_TRUE(s->scrollH()->graphics().empty()); // horizontal axis off
    move(150);
    for (int i = 1; i <= 12; ++i) {
        frames(1);
        EXPECT_NEAR(s->scrollV()->alpha(), std::min(1.0, i * 0.1), 1e-12);
    }
    EXPECT_DOUBLE_EQ(s->scrollV()->y(), kViewH * 300 / 1000);
    release(150);
    for (int i = 1; i <= 10; ++i) {
        frames(1);
        EXPECT_NEAR(s->scrollV()->alpha(), 1 - i * 0.1, 1e-12);
    }
    frames(1);
    EXPECT_DOUBLE_EQ(s->scrollV()->alpha(), 0);
}

TEST_F(ScrollerTest, HorizontalAxisScrollsWithItsOwnBar) {
    auto s = make(1000, 600);
    s->setH(true);
    press(300, 250);
    EXPECT_EQ(s->scrollH()->graphics().bounds(), QRectF(0, 2, kViewW * kViewW / 600, 6));
    move(300, 150); // 100 px left only
    EXPECT_DOUBLE_EQ(content->x(), -100);
    EXPECT_DOUBLE_EQ(content->y(), 0);
    frames(1);
    EXPECT_DOUBLE_EQ(s->scrollH()->x(), kViewW * 100 / 600);
    release(300, 150);

    // The grid twin: both axes by default, a 6 px vertical bar.
    auto g = make<ScrollerHorizontal>(1000, 600);
    EXPECT_TRUE(g->v());
    EXPECT_TRUE(g->h());
    press(300, 250);
    EXPECT_EQ(g->scrollV()->graphics().bounds(), QRectF(2, 0, 6, kViewH * kViewH / 1000));
    move(250, 200); // 50 px up and left
    EXPECT_DOUBLE_EQ(content->x(), -50);
    EXPECT_DOUBLE_EQ(content->y(), -50);
    release(250, 200);
}

TEST_F(ScrollerTest, PauseFreezesTheFrameStepButNotTheFinger) {
    auto s = make(20000);
    content->setY(-5000);
    flick(300, -40);
    frames(1);
    const double inertia = s->inertia().y();
    s->pauseScroller();
    EXPECT_TRUE(s->paused());
    const double frozen = content->y();
    frames(10);
    EXPECT_DOUBLE_EQ(content->y(), frozen);
    EXPECT_DOUBLE_EQ(s->inertia().y(), inertia);

    s->pauseScroller();
    EXPECT_FALSE(s->paused());
    frames(1);
    EXPECT_DOUBLE_EQ(content->y(), frozen + inertia); // resumes with the speed it had

    // Paused, a drag still moves the content.
    s->pauseScroller();
    const double at = content->y();
    press(300);
    move(250);
    EXPECT_DOUBLE_EQ(content->y(), at - 50);
    release(250);
}

TEST_F(ScrollerTest, EveryWayOfStoppingEndsPressesFramesAndTheGesture) {
    struct Case {
        const char *what;
        std::function<void(Scroller &, rt::Sprite &row)> stop;
    };
    const Case cases[] = {
        {"remove", [](Scroller &s, rt::Sprite &) { s.remove(); }},
        {"checkRemove", [](Scroller &s, rt::Sprite &) { s.checkRemove(); }},
        {"a row removed",
         [](Scroller &s, rt::Sprite &row) {
             row.parentPtr()->removeChild(&row);
             (void)s;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        content = block(kViewW, 1000);
        auto row = block(kViewW, 60);
        content->addChild(row);
        auto s = std::make_shared<Scroller>(content, kViewW, kViewH);
        s->setPosition(0, kTop);
        stage.addChild(s);

        press(300);
        move(400); // pulled 100 px past the top: 10 px shown
        ASSERT_DOUBLE_EQ(content->y(), 10);
        c.stop(*s, *row);
        EXPECT_TRUE(s->stopped());
        // The gesture's stage listeners went with it: the finger no longer moves anything.
        EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_MOVE));
        EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_UP));
        move(200);
        release(200);
        frames(10); // no spring back either: the content stays where it was
        EXPECT_DOUBLE_EQ(content->y(), 10);
        // Nor does a new press or a new arrival on the stage restart it.
        stage.removeChild(s);
        stage.addChild(s);
        press(300);
        move(200);
        release(200);
        frames(3);
        EXPECT_DOUBLE_EQ(content->y(), 10);
        stage.removeChild(s);
    }
}

TEST_F(ScrollerTest, SecondCheckRemoveDoesNothing) {
    auto s = make(1000);
    s->checkRemove();
    EXPECT_EQ(s->numChildren(), 2);
    s->checkRemove();
    EXPECT_EQ(s->numChildren(), 2);
    EXPECT_EQ(s->getChildAt(0), content);
}

TEST_F(ScrollerTest, GestureListenersDieWithTheScroller) {
    auto holder = std::make_shared<rt::Sprite>();
    stage.addChild(holder);
    content = block(kViewW, 1000);
    std::weak_ptr<Scroller> weak;
    {
        auto s = std::make_shared<Scroller>(content, kViewW, kViewH);
        s->setPosition(0, kTop);
        holder->addChild(s);
        weak = s;
    }
    press(300);
    move(250);
    ASSERT_DOUBLE_EQ(content->y(), -50);
    ASSERT_TRUE(stage.hasEventListener(rt::MouseEvent::MOUSE_MOVE));
    // The page goes away with the finger still down; the scroller dies with it.
    stage.removeChild(holder);
    holder.reset();
    ASSERT_TRUE(weak.expired());
    EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_UP));
    move(100);
    release(100);
    frames(3);
    EXPECT_DOUBLE_EQ(content->y(), -50);
}

TEST_F(ScrollerTest, ReleaseOffTheStageDropsTheGestureListeners) {
    // The page holder leaves the stage mid-drag while the scroller lives on in it.
    auto holder = std::make_shared<rt::Sprite>();
    stage.addChild(holder);
    content = block(kViewW, 1000);
    auto s = std::make_shared<Scroller>(content, kViewW, kViewH);
    s->setPosition(0, kTop);
    holder->addChild(s);
    press(300);
    move(250);
    stage.removeChild(holder);
    EXPECT_FALSE(s->stopped());
    release(250);
    EXPECT_FALSE(s->mouseMoveAdded());
    EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_UP));
    frames(3); // off the stage the frame step neither fails nor reads a flick
    EXPECT_DOUBLE_EQ(content->y(), -50);
}

TEST_F(ScrollerTest, RowsAddedToTheContentMoveTheBottomEnd) {
    auto s = make(1000);
    frames(2); // the size of 1000 is in use
    auto more = block(kViewW, 500);
    more->setY(1000);
    content->addChild(more);
    content->setY(-900); // inside the new range, past the old bottom (-600)
    frames(10);
    EXPECT_DOUBLE_EQ(content->y(), -900);
    content->setY(-1150);
    frames(40);
    EXPECT_DOUBLE_EQ(content->y(), -1100);
}
