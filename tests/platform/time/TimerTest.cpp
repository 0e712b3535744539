/*
 * Checks Timer's counting, stopping and lifetime, and the stage's frame events, by advancing the
 * virtual scheduler of a Platform. The fixture makes a new platform and log for each test;
 * listen() turns a timer's events into log lines, and advance() makes them happen.
 */
#include "platform/time/Timer.h"
#include "platform/Platform.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rt;
using Log = std::vector<std::string>;

namespace {

class TimerTest : public ::testing::Test {
protected:
    // Timers are constructed without a scheduler yet follow this one, so the platform has to exist
    // before a test makes its timer.
    Platform platform{Scheduler::Virtual};
    Log log;
    void listen(Timer &t) {
        t.addEventListener(TimerEvent::TIMER, [this, &t](Event &) {
            log.push_back("timer" + std::to_string(t.currentCount()) + "@" +
                          std::to_string(platform.scheduler().now()));
        });
        // The " running" suffix would show a timer still running during its completion; the
        // expected "complete3" means running() is already false by then.
        t.addEventListener(TimerEvent::TIMER_COMPLETE, [this, &t](Event &) {
            log.push_back("complete" + std::to_string(t.currentCount()) + (t.running() ? " running" : ""));
        });
    }
};

} // namespace

TEST_F(TimerTest, RepeatCountThenComplete) {
    Timer t(100, 3);
    listen(t);
    t.start();
    EXPECT_TRUE(t.running());
    platform.scheduler().advance(1000);
    EXPECT_EQ(log, (Log{"timer1@100", "timer2@200", "timer3@300", "complete3"}));
    EXPECT_FALSE(t.running());
}

TEST_F(TimerTest, ForeverStopAndReset) {
    Timer t(250);
    listen(t);
    t.start();
    t.start(); // already running: no second schedule
    platform.scheduler().advance(600);
    EXPECT_EQ(log, (Log{"timer1@250", "timer2@500"}));
    t.stop();
    platform.scheduler().advance(1000);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(t.currentCount(), 2);
    t.start(); // resumes counting from where it was, a full delay from now
    // The clock stood at 600 + 1000 = 1600 on restart, so the tick comes at 1850; the 100 ms
    // waited since the tick at 500 are not credited.
    platform.scheduler().advance(250);
    EXPECT_EQ(log.back(), "timer3@1850");
    t.reset();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 0);
}

TEST_F(TimerTest, StopFromItsOwnHandler) {
    // A repeat count of 0 means no limit, so without stop() there would be ten ticks in 100 ms.
    Timer t(10, 0);
    t.addEventListener(TimerEvent::TIMER, [&](Event &) {
        log.push_back("tick");
        t.stop();
    });
    t.start();
    platform.scheduler().advance(100);
    EXPECT_EQ(log, (Log{"tick"}));
}

TEST_F(TimerTest, ReleasedInsideItsOwnHandlerDiesAfterIt) {
    struct Doomed : Timer {
        bool *flag;
        Doomed(bool *f) : Timer(10, 0), flag(f) {}
        ~Doomed() override { *flag = true; }
    };
    bool destroyed = false, aliveInside = false;
    std::shared_ptr<Doomed> t = std::make_shared<Doomed>(&destroyed);
    // The lambda captures the pointer by reference, so reset() drops the last outside hold. The
    // timer must survive until its handler returns, which the flag set by the destructor reveals.
    t->addEventListener(TimerEvent::TIMER, [&](Event &) {
        t.reset();
        aliveInside = !destroyed;
    });
    t->start();
    platform.scheduler().advance(100);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
}

TEST_F(TimerTest, DestroyedTimerNeverFires) {
    {
        Timer t(10);
        listen(t);
        t.start();
    }
    platform.scheduler().advance(100);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimerTest, PlatformFramesTickTheStage) {
    int frames = 0;
    auto s = std::make_shared<Sprite>();
    s->addEventListener(Event::ENTER_FRAME, [&](Event &) { ++frames; });
    platform.stage().addChild(s);
    platform.scheduler().advance(1000);
    EXPECT_EQ(frames, 30);
    // Off the stage it still hears the frame, as on the phone.
    platform.stage().removeChild(s);
    // Frames 31 to 33 fall at 1033, 1066 and 1100. The local pointer keeps the sprite alive after
    // its removal.
    platform.scheduler().advance(100);
    EXPECT_EQ(frames, 33);
}
