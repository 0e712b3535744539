#include "platform/time/Scheduler.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using rt::Scheduler;

// While a media stream is open, virtual time may not outrun real time; otherwise it jumps at once.
TEST(SchedulerPacing, VirtualTimeWaitsForRealTimeOnlyWhilePaced) {
    Scheduler s(Scheduler::Virtual);
    int ticks = 0;
    s.callEvery(100, [&] { ++ticks; });
    QElapsedTimer t;
    t.start();
    s.advance(1000);
    EXPECT_LT(t.elapsed(), 200);
    EXPECT_EQ(ticks, 10);

    s.beginRealTimePacing();
    s.beginRealTimePacing(); // two streams
    t.start();
    s.advance(300);
    EXPECT_GE(t.elapsed(), 295);
    EXPECT_EQ(ticks, 13);
    EXPECT_EQ(s.now(), 1300);
    s.endRealTimePacing();
    EXPECT_TRUE(s.pacingRealTime()); // one stream still open
    s.endRealTimePacing();
    s.endRealTimePacing(); // an extra end does no harm
    EXPECT_FALSE(s.pacingRealTime());
    t.start();
    s.advance(1000);
    EXPECT_LT(t.elapsed(), 200);
}
