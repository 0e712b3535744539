#include "platform/tween/TweenEngine.h"
#include "platform/Platform.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <QEasingCurve>
#include <cmath>
#include <numbers>

using namespace rt;
using P = DisplayObject::Prop;

namespace {

ShapePtr makeBox(double w = 100, double h = 50) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x336633);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// A box that resizes itself instead of scaling, as text fields do.
class ResizingBox : public Shape {
public:
    double boxW = 100, boxH = 20;
    int widthSets = 0;
    QRectF contentBounds() const override { return {0, 0, boxW, boxH}; }
    double width() const override { return boxW; }
    void setWidth(double w) override {
        touched(WIDTH);
        ++widthSets;
        boxW = w;
    }
};

class TweenTest : public ::testing::Test {
protected:
    Platform p{Scheduler::Virtual};
    TweenEngine &tw = p.tweens();
    void at(qint64 ms) { p.scheduler().advance(ms - p.scheduler().now()); }
};

} // namespace

// The three curves the app's motion uses, against their closed forms (elastic: amplitude 1, period 0.3
// of the duration), and the others against Qt's own curves. Frames fall at 300 and 500 ms at 30 fps.
TEST_F(TweenTest, EasesSampleTheirCurvesOnFrames) {
    auto elastic = [](double t) {
        const double period = 0.3;
        return 1 + std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * std::numbers::pi / period);
    };
    struct Case {
        Ease ease;
        std::function<double(double)> curve;
    };
    auto qt = [](QEasingCurve::Type type) {
        return [type](double t) { return QEasingCurve(type).valueForProgress(t); };
    };
    const std::vector<Case> cases = {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InOutSine, [](double t) { return -(std::cos(std::numbers::pi * t) - 1) / 2; }},
        {Ease::OutElastic, elastic},
        {Ease::InOutQuad, qt(QEasingCurve::InOutQuad)},
        {Ease::OutQuad, qt(QEasingCurve::OutQuad)},
        {Ease::OutBack, qt(QEasingCurve::OutBack)},
        {Ease::OutSine, qt(QEasingCurve::OutSine)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.ease));
        Platform local(Scheduler::Virtual);
        auto box = makeBox();
        box->setX(20);
        local.tweens().to(box, 1.0, {.to = {{P::X, 120}}, .ease = c.ease});
        local.scheduler().advance(300);
        EXPECT_NEAR(box->x(), 20 + 100 * c.curve(0.3), 1e-9);
        local.scheduler().advance(200);
        EXPECT_NEAR(box->x(), 20 + 100 * c.curve(0.5), 1e-9);
        local.scheduler().advance(500);
        EXPECT_EQ(box->x(), 120);
    }
    // Elastic overshoots its end on the way: the period is a fraction of the duration, not seconds.
    EXPECT_GT(easeValue(Ease::OutElastic, 0.15), 1.2);
}

// The end falls between frames (250 ms) and is exact; the end value is in place when the completion runs.
TEST_F(TweenTest, EndIsExactAndSetBeforeCompletion) {
    auto box = makeBox();
    box->setAlpha(0.7);
    double alphaSeen = -1;
    qint64 timeSeen = -1;
    bool tweeningSeen = true;
    tw.to(box, 0.25, {.to = {{P::ALPHA, 0.1}}, .onComplete = [&] {
                          alphaSeen = box->alpha();
                          timeSeen = p.scheduler().now();
                          tweeningSeen = tw.isTweening(box.get(), P::ALPHA);
                      }});
    at(249);
    EXPECT_EQ(timeSeen, -1);
    EXPECT_GT(box->alpha(), 0.1);
    at(250);
    EXPECT_EQ(alphaSeen, 0.1); // exactly: 0.7 + (0.1 - 0.7) * 1 is not 0.1
    EXPECT_EQ(timeSeen, 250);
    EXPECT_FALSE(tweeningSeen);
    EXPECT_EQ(box->tweenMask(), 0u);
    EXPECT_EQ(tw.activeCount(), 0);
}

// Values stay put during the delay; the start value is the one the property has when the delay ends.
TEST_F(TweenTest, DelayIsHonouredAndStartValueReadWhenItEnds) {
    auto box = makeBox();
    box->setX(10);
    qint64 done = -1;
    TweenId id = tw.to(
        box, 1.0, {.to = {{P::X, 110}}, .delaySec = 0.5, .onComplete = [&] { done = p.scheduler().now(); }});
    at(400);
    EXPECT_EQ(box->x(), 10);
    EXPECT_TRUE(tw.isActive(id));
    EXPECT_FALSE(tw.isTweening(box.get(), P::X)); // waiting tweens own nothing yet
    EXPECT_TRUE(tw.hasTweens(box.get()));
    box->setX(50); // so a set during the delay does not stop it either
    at(1000);
    EXPECT_DOUBLE_EQ(box->x(), 80); // halfway from 50 to 110
    at(1500);
    EXPECT_EQ(done, 1500);
    EXPECT_EQ(box->x(), 110);
}

TEST_F(TweenTest, TakeoverKillsOldTweenWithoutItsCompletion) {
    auto box = makeBox();
    int oldDone = 0, newDone = 0;
    TweenId old = tw.to(box, 1.0, {.to = {{P::X, 100}}, .onComplete = [&] { ++oldDone; }});
    at(500);
    EXPECT_DOUBLE_EQ(box->x(), 50);
    tw.to(box, 1.0, {.to = {{P::X, 0}}, .onComplete = [&] { ++newDone; }});
    EXPECT_FALSE(tw.isActive(old));
    at(1000);
    EXPECT_DOUBLE_EQ(box->x(), 25); // from 50 (where it was taken over), not from 0 or 100
    at(3000);
    EXPECT_EQ(oldDone, 0);
    EXPECT_EQ(newDone, 1);
    EXPECT_EQ(box->x(), 0);
}

TEST_F(TweenTest, TakeoverTakesOnlyTheSharedProperties) {
    auto box = makeBox();
    int oldDone = 0;
    double alphaAtOldEnd = -1, xAtOldEnd = -1;
    tw.to(box, 1.0, {.to = {{P::X, 100}, {P::ALPHA, 0}}, .onComplete = [&] {
                         ++oldDone;
                         alphaAtOldEnd = box->alpha();
                         xAtOldEnd = box->x();
                     }});
    at(500);
    tw.to(box, 2.0, {.to = {{P::X, 450}}});
    at(1000);
    EXPECT_EQ(oldDone, 1); // it still had alpha to finish
    EXPECT_EQ(alphaAtOldEnd, 0);
    // x follows the new tween (last frame at 966 ms); the old end did not set it to 100.
    EXPECT_DOUBLE_EQ(xAtOldEnd, 50 + 400 * 0.233);
    EXPECT_DOUBLE_EQ(box->x(), 150);
    EXPECT_TRUE(tw.isTweening(box.get(), P::X));
    EXPECT_FALSE(tw.isTweening(box.get(), P::ALPHA));
}

// A delayed tween takes over when its delay ends, not when it is made.
TEST_F(TweenTest, DelayedTweenTakesOverWhenItStarts) {
    auto box = makeBox();
    int oldDone = 0;
    tw.to(box, 1.0, {.to = {{P::X, 100}}, .onComplete = [&] { ++oldDone; }});
    tw.to(box, 0.5, {.to = {{P::X, 0}}, .delaySec = 0.5});
    at(400);
    EXPECT_DOUBLE_EQ(box->x(), 40);
    at(500);
    EXPECT_TRUE(tw.isTweening(box.get(), P::X));
    at(1000);
    EXPECT_EQ(box->x(), 0);
    at(2000);
    EXPECT_EQ(oldDone, 0);
}

TEST_F(TweenTest, DirectSetStopsOnlyThatProperty) {
    auto box = makeBox();
    int done = 0;
    tw.to(box, 1.0, {.to = {{P::X, 100}, {P::Y, 100}}, .onComplete = [&] { ++done; }});
    at(500);
    EXPECT_EQ(box->tweenMask(), quint32(P::X | P::Y));
    box->setX(7);
    EXPECT_EQ(box->tweenMask(), quint32(P::Y));
    EXPECT_FALSE(tw.isTweening(box.get(), P::X));
    at(1000);
    EXPECT_EQ(box->x(), 7);
    EXPECT_EQ(box->y(), 100);
    EXPECT_EQ(done, 1);

    // Setting every driven property stops the tween for good, without its completion.
    tw.to(box, 1.0, {.to = {{P::X, 0}, {P::Y, 0}}, .onComplete = [&] { ++done; }});
    at(1500);
    box->setX(1);
    box->setY(2);
    EXPECT_EQ(tw.activeCount(), 0);
    at(3000);
    EXPECT_EQ(box->x(), 1);
    EXPECT_EQ(box->y(), 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(box->tweenMask(), 0u);
}

// width goes through the virtual setter: a box that resizes is resized, a drawing is scaled.
TEST_F(TweenTest, WidthAndHeightGoThroughTheirSetters) {
    auto field = std::make_shared<ResizingBox>();
    auto shape = makeBox(100, 50);
    tw.to(field, 1.0, {.to = {{P::WIDTH, 300}}});
    tw.to(shape, 1.0, {.to = {{P::WIDTH, 200}, {P::HEIGHT, 25}}});
    at(500);
    EXPECT_DOUBLE_EQ(field->boxW, 200);
    EXPECT_GT(field->widthSets, 1); // its own sets did not count as direct ones
    EXPECT_TRUE(tw.isTweening(field.get(), P::WIDTH));
    at(1000);
    EXPECT_EQ(field->boxW, 300);
    EXPECT_EQ(field->scaleX(), 1);
    EXPECT_DOUBLE_EQ(shape->width(), 200);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 2);
    EXPECT_DOUBLE_EQ(shape->scaleY(), 0.5);
}

TEST_F(TweenTest, TweensDieWithTheirTargetAndCompletionsWithTheirOwner) {
    auto box = makeBox();
    std::weak_ptr<Shape> weak = box;
    int done = 0;
    tw.to(box, 1.0, {.to = {{P::X, 100}}, .onComplete = [&] { ++done; }});
    at(500);
    box.reset();
    EXPECT_TRUE(weak.expired()); // the engine does not keep it alive
    at(600);
    EXPECT_EQ(tw.activeCount(), 0);
    at(2000);
    EXPECT_EQ(done, 0);

    // The owner of a completion dies: the values still reach their end, the completion is dropped.
    auto other = makeBox();
    auto owner = std::make_shared<Sprite>();
    tw.to(other, 0.5, {.to = {{P::Y, 40}}, .onComplete = [&] { ++done; }, .completeOwner = owner.get()});
    owner.reset();
    at(3000);
    EXPECT_EQ(other->y(), 40);
    EXPECT_EQ(done, 0);
}

// A completion that chains a tween of the same property and then drops the last hold on the target.
TEST_F(TweenTest, CompletionMayStartTweensAndDestroyTheTarget) {
    auto box = makeBox();
    std::weak_ptr<Shape> weak = box;
    std::vector<double> ends;
    std::function<void()> back = [&] {
        ends.push_back(box->x());
        box.reset(); // the target dies inside its own tween's completion
    };
    tw.to(box, 0.5, {.to = {{P::X, 100}}, .onComplete = [&] {
                         ends.push_back(box->x());
                         tw.to(box, 0.5, {.to = {{P::X, 0}}, .onComplete = back});
                     }});
    at(600);
    EXPECT_DOUBLE_EQ(box->x(), 80); // the chained tween started from 100
    at(1000);
    EXPECT_EQ(ends, (std::vector<double>{100, 0}));
    EXPECT_TRUE(weak.expired());
    at(2000);
    EXPECT_EQ(tw.activeCount(), 0);
}

// A zero-length tween never runs code inside to(): its end and completion come on the next turn.
TEST_F(TweenTest, ZeroDurationEndsOnTheNextTurn) {
    auto box = makeBox();
    int done = 0;
    tw.to(box, 0, {.to = {{P::X, 9}}, .onComplete = [&] { ++done; }});
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(done, 0);
    p.scheduler().advance(0);
    EXPECT_EQ(box->x(), 9);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillTweensOfStopsWithoutCompletions) {
    auto box = makeBox();
    int done = 0;
    tw.to(box, 1.0, {.to = {{P::X, 100}, {P::ALPHA, 0}}, .onComplete = [&] { ++done; }});
    tw.to(box, 1.0, {.to = {{P::Y, 100}}, .delaySec = 0.5, .onComplete = [&] { ++done; }});
    at(300);
    tw.killTweensOf(box.get(), P::ALPHA);
    EXPECT_EQ(box->tweenMask(), quint32(P::X));
    at(1000);
    EXPECT_EQ(box->x(), 100);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.7); // stopped where it was
    EXPECT_EQ(done, 1);
    tw.killTweensOf(box.get()); // the waiting one's too
    at(3000);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(box->y(), 50); // where the frame at 1000 ms left it
    EXPECT_EQ(box->tweenMask(), 0u);
    tw.to(nullptr, 1.0, {.to = {{P::X, 1}}}); // a missing child: nothing happens
    EXPECT_EQ(tw.activeCount(), 0);
}

// Value tweens: read and written through the owner's accessors, taken over by key, gone with the owner.
TEST_F(TweenTest, ValueTweensFollowTheirOwner) {
    struct Scroller : Object {
        double pos = 0;
        int sets = 0;
    };
    auto s = std::make_shared<Scroller>();
    auto get = [raw = s.get()] { return raw->pos; };
    auto set = [raw = s.get()](double v) {
        raw->pos = v;
        ++raw->sets;
    };
    int done = 0;
    tw.tweenValue(s.get(), get, set, 1.0, {.to = 100, .key = "pos", .onComplete = [&] { ++done; }});
    at(500);
    EXPECT_DOUBLE_EQ(s->pos, 50);
    tw.tweenValue(s.get(), get, set, 0.5, {.to = 0, .key = "pos", .ease = Ease::OutQuad});
    at(700);
    EXPECT_NEAR(s->pos, 50 - 50 * (1 - 0.6 * 0.6), 1e-9);
    at(1000);
    EXPECT_EQ(s->pos, 0);
    EXPECT_EQ(done, 0); // taken over

    tw.tweenValue(s.get(), get, set, 1.0, {.to = 10, .key = "pos", .onComplete = [&] { ++done; }});
    at(1500);
    EXPECT_TRUE(tw.isTweeningValue(s.get(), "pos"));
    int setsBefore = s->sets;
    std::weak_ptr<Scroller> weak = s;
    s.reset();
    EXPECT_TRUE(weak.expired());
    at(3000); // the setter would write to freed memory if it were still called
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tw.activeCount(), 0);
    EXPECT_GT(setsBefore, 0);
    EXPECT_THROW(tw.tweenValue(nullptr, get, set, 1.0, {.to = 1}), std::invalid_argument);
}

// Two identical runs on the virtual clock sample identical values on every frame.
TEST(TweenDeterminism, IdenticalRunsGiveIdenticalSamples) {
    auto run = [] {
        Platform p(Scheduler::Virtual);
        auto box = makeBox();
        std::vector<double> samples;
        p.tweens().to(box, 1.3, {.to = {{P::X, 200}, {P::ROTATION, 90}}, .ease = Ease::OutElastic});
        p.tweens().to(box, 0.7,
                      {.to = {{P::ALPHA, 0.2}}, .delaySec = 0.4, .ease = Ease::InOutSine, .onComplete = [&] {
                           p.tweens().to(box, 0.3, {.to = {{P::ALPHA, 1}}});
                       }});
        for (int i = 0; i < 60; ++i) {
            p.scheduler().advance(1000 / 30 + (i % 3 == 0 ? 7 : 0));
            samples.insert(samples.end(), {box->x(), box->rotation(), box->alpha()});
        }
        return samples;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << "sample " << i; // bit for bit
    EXPECT_EQ(a[a.size() - 3], 200);
    EXPECT_EQ(a.back(), 1);
}
