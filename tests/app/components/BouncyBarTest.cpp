#include "app/components/BouncyBar.h"

#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/tween/TweenEngine.h"
#include "toolkit/control/AppContext.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace fenmark;

namespace {

class BouncyBarTest : public ::testing::Test {
protected:
    rt::Platform p{rt::Scheduler::Virtual};
    AppContext ctx{p};
    std::shared_ptr<BouncyBar> bar = std::make_shared<BouncyBar>();

    void SetUp() override { p.stage().addChild(bar); }
    void advance(qint64 ms) { p.scheduler().advance(ms); }
    // Smallest and largest width seen, frame by frame, over the next ms.
    std::pair<double, double> sweep(qint64 ms) {
        double lo = bar->width(), hi = bar->width();
        for (qint64 t = 0; t < ms; t += 10) {
            advance(10);
            lo = std::min(lo, bar->width());
            hi = std::max(hi, bar->width());
        }
        return {lo, hi};
    }
};

TEST_F(BouncyBarTest, JoiningTheStageResetsToTheMiddleWidth) {
    EXPECT_DOUBLE_EQ(bar->width(), 112);
    bar->setWidth(30, 0);
    advance(2200);
    EXPECT_DOUBLE_EQ(bar->width(), 34);
    p.stage().removeChild(bar);
    p.stage().addChild(bar);
    EXPECT_DOUBLE_EQ(bar->width(), 112);
    // The whole bar stretches: track and fill alike.
    bar->setWidth(216, 0);
    advance(2200);
    EXPECT_DOUBLE_EQ(bar->width(), 220);
    EXPECT_DOUBLE_EQ(bar->scaleX(), 220.0 / 112);
    EXPECT_DOUBLE_EQ(bar->statBarInner()->getBounds(&p.stage()).right(),
                     bar->bg()->getBounds(&p.stage()).right() - 2 * 220.0 / 112);
}

TEST_F(BouncyBarTest, TargetsAreHeldWithinTheBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool ratio;
        double value;
        double expected;
    } cases[] = {
        {true, 1.5, 220}, {true, -1, 4},   {true, 0.5, 112},  {true, 0.25, 58}, {true, nan, 4},
        {false, 300, 220}, {false, 0, 4}, {false, 100, 104}, {false, -50, 4}, {false, nan, 4},
    };
    for (const auto& c : cases) {
        bar->setWidth(60, 0); // start away from every target
        advance(2200);
        ASSERT_DOUBLE_EQ(bar->width(), 64);
        if (c.ratio)
            bar->setRatio(c.value);
        else
            bar->setWidth(c.value, 0);
        advance(2200);
        EXPECT_DOUBLE_EQ(bar->width(), c.expected) << (c.ratio ? "ratio " : "width ") << c.value;
    }
}

TEST_F(BouncyBarTest, WaitsThenSpringsPastTheTargetAndSettles) {
    bar->setWidth(100, 0.3);
    advance(1300);
    EXPECT_DOUBLE_EQ(bar->width(), 112); // still during the wait
    auto [lo, hi] = sweep(1190);
    EXPECT_LT(lo, 104); // overshoots below the target on its way down
    EXPECT_LE(hi, 112 + 1e-9);
    EXPECT_NE(bar->width(), 104); // not settled before the end
    advance(10);
    EXPECT_DOUBLE_EQ(bar->width(), 104); // 2.5 s after the call
    advance(1000);
    EXPECT_DOUBLE_EQ(bar->width(), 104);

    // A negative or not-a-number delay waits only the usual second.
    bar->setWidth(20, -3);
    advance(1000);
    EXPECT_DOUBLE_EQ(bar->width(), 104);
    advance(1200);
    EXPECT_DOUBLE_EQ(bar->width(), 24);
}

TEST_F(BouncyBarTest, ANewTargetReplacesTheOldFromWhereTheBarStands) {
    // During the wait: the first target never shows.
    bar->setWidth(200, 0);
    advance(500);
    bar->setWidth(0, 0);
    auto [lo, hi] = sweep(1000); // the first would have been moving since 1 s
    EXPECT_DOUBLE_EQ(lo, 112);
    EXPECT_DOUBLE_EQ(hi, 112);
    advance(1200);
    EXPECT_DOUBLE_EQ(bar->width(), 4);

    // During the movement: the bar stops where it stands, waits, then goes to the new target.
    bar->setRatio(1);
    advance(1500);
    const double midway = bar->width();
    ASSERT_GT(midway, 4);
    bar->setRatio(0.5);
    advance(990);
    EXPECT_DOUBLE_EQ(bar->width(), midway);
    advance(1210);
    EXPECT_DOUBLE_EQ(bar->width(), 112);
    advance(2000);
    EXPECT_DOUBLE_EQ(bar->width(), 112); // the first target never comes back
}

TEST_F(BouncyBarTest, TheDisplayWidthIsSetAtOnceAndStopsTheSpring) {
    bar->setWidth(0); // the display width, as for any display object
    EXPECT_DOUBLE_EQ(bar->width(), 0);
    bar->setWidth(100, 0);
    advance(900);
    EXPECT_DOUBLE_EQ(bar->width(), 0) << "waits from where it stands";
    advance(1300);
    EXPECT_DOUBLE_EQ(bar->width(), 104);

    // A direct write during the wait or the movement ends it there.
    bar->setRatio(1);
    bar->setWidth(50);
    advance(2500);
    EXPECT_DOUBLE_EQ(bar->width(), 50);
    bar->setRatio(0);
    advance(1500);
    bar->setWidth(70);
    advance(1500);
    EXPECT_DOUBLE_EQ(bar->width(), 70);
}

TEST_F(BouncyBarTest, ColourTintsTheWholeFill) {
    bar->setColor(0x005A87);
    const auto& c = bar->statBarInner()->colorTransform();
    EXPECT_EQ(c.color(), 0x005A87u);
    EXPECT_EQ(c.redMultiplier, 0);
    EXPECT_EQ(c.greenMultiplier, 0);
    EXPECT_EQ(c.blueMultiplier, 0);
    EXPECT_TRUE(bar->bg()->colorTransform().isIdentity());
}

TEST_F(BouncyBarTest, ABarThatGoesAwayTakesItsMovementWithIt) {
    bar->setRatio(1);
    std::weak_ptr<BouncyBar> watch = bar;
    p.stage().removeChild(bar);
    bar.reset();
    EXPECT_TRUE(watch.expired());
    advance(3000); // nothing left to step
    EXPECT_EQ(p.tweens().activeCount(), 0);
}

} // namespace
