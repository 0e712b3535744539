/*
 * Drives a Scheduler on its virtual clock and checks what runs, in which order and at which
 * instant. The tests register callbacks first and then move time with advance(), which runs
 * whatever has come due before it returns. Callbacks append to a local log, often stamped by at(),
 * so one vector comparison checks both order and time. Delayed and repeating calls, cancelling,
 * owners, frames, the wall clock and Qt's event queue are exercised this way.
 */
#include "platform/time/Scheduler.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rt;
using Log = std::vector<std::string>;

namespace {

// now() is read while the callback runs, so the stamp is the instant the callback itself sees, not
// the end of the step.
std::string at(const Scheduler &s, const std::string &what) {
    return what + "@" + std::to_string(s.now());
}

} // namespace

TEST(Scheduler, DelayedCallsRunInTimeOrderAndFifoForEqualTimes) {
    Scheduler s(Scheduler::Virtual);
    Log log;
    s.callLater(50, [&] { log.push_back(at(s, "b")); });
    s.callLater(10, [&] { log.push_back(at(s, "a")); });
    s.callLater(50, [&] { log.push_back(at(s, "c")); });
    s.callLater(-5, [&] { log.push_back(at(s, "now")); }); // a negative delay means now
    s.callLater(0, [&] {
        log.push_back(at(s, "zero"));
        s.callLater(0, [&] { log.push_back(at(s, "nested")); }); // same instant, after what is queued
    });
    // One ms short of 50, so "b" and "c" must stay out. The delay of -5 counts as 0 and keeps its
    // place ahead of "zero", and "nested", added during instant 0, still runs before time moves on
    // to 10.
    s.advance(49);
    EXPECT_EQ(log, (Log{"now@0", "zero@0", "nested@0", "a@10"}));
    EXPECT_EQ(s.now(), 49);
    // A call due exactly where the step ends belongs to that step: 49 + 1 = 50.
    s.advance(1);
    EXPECT_EQ(log, (Log{"now@0", "zero@0", "nested@0", "a@10", "b@50", "c@50"}));
    s.advance(-10); // time never goes back
    EXPECT_EQ(s.now(), 50);
}

TEST(Scheduler, CallEveryKeepsItsCadence) {
    Scheduler s(Scheduler::Virtual);
    Log log;
    s.advance(7); // start off the grid
    s.callEvery(100, [&] { log.push_back(at(s, "tick")); });
    s.advance(350);
    EXPECT_EQ(log, (Log{"tick@107", "tick@207", "tick@307"}));
    s.advance(1); // small steps add up without drift
    for (int i = 0; i < 99; ++i)
        s.advance(1);
    // The clock is now at 7 + 350 + 1 + 99 = 457, past the tick at 407 and short of the one at
    // 507, so exactly one tick was added.
    EXPECT_EQ(log.back(), "tick@407");
    EXPECT_EQ(log.size(), 4u);
}

TEST(Scheduler, CancelInsideCallbacks) {
    Scheduler s(Scheduler::Virtual);
    Log log;
    // Captured by reference because the ids are assigned only after the lambdas exist; a copy
    // would still hold 0.
    Scheduler::TaskId every = 0, later = 0;
    int n = 0;
    every = s.callEvery(10, [&] {
        log.push_back(at(s, "every"));
        if (++n == 2)
            s.cancel(every); // itself
    });
    s.callLater(30, [&] {
        log.push_back(at(s, "first@30"));
        s.cancel(later); // another one due at the same instant
    });
    later = s.callLater(30, [&] { log.push_back(at(s, "cancelled")); });
    EXPECT_TRUE(s.pending(later));
    s.advance(100);
    // The second "@30" is the stamp from at(). "cancelled" is absent although it was already due
    // when its neighbour cancelled it.
    EXPECT_EQ(log, (Log{"every@10", "every@20", "first@30@30"}));
    EXPECT_FALSE(s.pending(every));
    EXPECT_FALSE(s.pending(later));
    s.cancel(12345); // unknown: nothing
}

TEST(Scheduler, OwnerDeathCancels) {
    Scheduler s(Scheduler::Virtual);
    int ran = 0;
    auto owner = std::make_shared<Object>();
    s.callLater(
        10, [&] { ++ran; }, owner.get());
    s.callEvery(
        5, [&] { ++ran; }, owner.get());
    s.onFrame([&] { ++ran; }, owner.get());
    // Stops one ms before the earliest due time, 5, so the owner dies with all three registrations
    // still outstanding.
    s.advance(4);
    owner.reset();
    s.advance(1000);
    EXPECT_EQ(ran, 0);

    // An owner that outlives the call sees it.
    auto kept = std::make_shared<Object>();
    s.callLater(
        10, [&] { ++ran; }, kept.get());
    s.advance(10);
    EXPECT_EQ(ran, 1);
}

TEST(Scheduler, ThirtyFramesASecondAndTimersBeforeTheFrameOfTheirInstant) {
    Scheduler s(Scheduler::Virtual);
    Log log;
    s.setFrameHandler([&] { log.push_back(at(s, "frame")); });
    s.onFrame([&] { log.push_back(at(s, "after-frame")); });
    // Registered last but expected first: within one instant the order goes by kind, timers, then
    // the frame handler, then onFrame callbacks.
    s.callLater(33, [&] { log.push_back(at(s, "timer")); }); // the first frame falls at 33 ms too
    s.advance(34);
    EXPECT_EQ(log, (Log{"timer@33", "frame@33", "after-frame@33"}));
    // Frames fall at n * 1000 / 30 ms, rounded down: the first at 33, the 30th at 1000 and the
    // 60th at 2000, so the extra ms at the end adds none.
    s.advance(1000 - 34);
    EXPECT_EQ(s.frameCount(), 30);
    s.advance(1000);
    EXPECT_EQ(s.frameCount(), 60);
    s.advance(1);
    EXPECT_EQ(s.frameCount(), 60);
}

TEST(Scheduler, FrameCallbackRemovedDuringAFrame) {
    Scheduler s(Scheduler::Virtual);
    Log log;
    Scheduler::TaskId second = 0;
    s.onFrame([&] {
        log.push_back("first");
        s.removeFrameCallback(second);
    });
    // Registered second, so it is removed while the frame that would have called it is already
    // running its callbacks.
    second = s.onFrame([&] { log.push_back("second"); });
    s.advance(34);
    EXPECT_EQ(log, (Log{"first"}));
}

TEST(Scheduler, IdenticalRunsGiveIdenticalLogs) {
    auto run = [] {
        Scheduler s(Scheduler::Virtual);
        Log log;
        s.setFrameHandler([&] {
            if (s.frameCount() % 7 == 0)
                log.push_back(at(s, "frame" + std::to_string(s.frameCount())));
        });
        Scheduler::TaskId fast = s.callEvery(45, [&] { log.push_back(at(s, "fast")); });
        s.callEvery(100, [&] {
            log.push_back(at(s, "slow"));
            s.callLater(0, [&] { log.push_back(at(s, "echo")); });
        });
        s.callLater(333, [&] {
            log.push_back(at(s, "cancel fast"));
            s.cancel(fast);
        });
        for (int step : {13, 250, 1, 400, 17})
            s.advance(step);
        return log;
    };
    Log first = run();
    Log second = run();
    EXPECT_EQ(first, second);
    // Keeps two empty logs from passing as equal. The steps add up to 681 ms, which gives 7 fast,
    // 6 slow, 6 echo, 1 cancel and frames 7 and 14, 22 entries.
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(first.front(), "fast@45");
    EXPECT_NE(std::find(first.begin(), first.end(), "cancel fast@333"), first.end());
    EXPECT_EQ(std::find(first.begin(), first.end(), "fast@360"), first.end());
}

TEST(Scheduler, WallClockFollowsSetWallTimeAndAdvance) {
    Scheduler s(Scheduler::Virtual);
    // Moves virtual time off zero first, so that wall time has to count from the moment it is set;
    // noon plus now() would be 250 ms too late.
    s.advance(250);
    const QDateTime noon(QDate(2024, 7, 18), QTime(12, 0), QTimeZone::utc());
    s.setWallTime(noon);
    EXPECT_EQ(s.wallNow(), noon);
    s.advance(1500);
    EXPECT_EQ(s.wallNow(), noon.addMSecs(1500));
    s.setWallTime(QDateTime()); // invalid: ignored
    EXPECT_EQ(s.wallNow(), noon.addMSecs(1500));
}

TEST(Scheduler, AdvanceStillRunsQtsQueue) {
    Scheduler s(Scheduler::Virtual);
    bool posted = false;
    QMetaObject::invokeMethod(
        &s, [&] { posted = true; }, Qt::QueuedConnection);
    s.advance(0);
    EXPECT_TRUE(posted);
}

// However few times an advance pumps Qt's queue, what a frame posts to it is delivered before the
// advance returns, and what that handler schedules for the step's own instant runs in the same step.
TEST(Scheduler, WhatAFramePostsToQtsQueueIsHandledWithinTheStep) {
    Scheduler s(Scheduler::Virtual);
    std::vector<std::string> log;
    auto post = [&](const std::string& name) {
        // The name is captured by value because the queued call runs after post() has returned and
        // its parameter is gone.
        QMetaObject::invokeMethod(
            &s,
            [&, name] {
                log.push_back(name);
                s.callLater(0, [&, name] { log.push_back(name + " later"); });
            },
            Qt::QueuedConnection);
    };
    s.onFrame([&] {
        if (s.now() == 33)
            post("frame");
    });
    s.advance(40); // the frame at 33 posts; nothing else is due before 40
    EXPECT_EQ(log, (Log{"frame", "frame later"}));
    EXPECT_EQ(s.now(), 40);

    post("between"); // posted between steps, with nothing due in the next one
    s.advance(1);
    EXPECT_EQ(log, (Log{"frame", "frame later", "between", "between later"}));
}
