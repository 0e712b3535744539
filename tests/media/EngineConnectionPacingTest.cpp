#include "MediaFixture.h"

using namespace rt;
using namespace mediatest;

namespace {

// Real milliseconds a step of the app's virtual clock takes.
qint64 realMsOf(Scheduler& s, qint64 virtualMs) {
    QElapsedTimer t;
    t.start();
    s.advance(virtualMs);
    return t.elapsed();
}

} // namespace

// While a connection attempt runs on its thread, the app's clock keeps to real time (a headless
// script's wait must give the server time to answer); once the attempt ends, however it ends, the
// clock is free again, with no pacing left over.
TEST(EngineConnectionPacing, AnAttemptPacesTheClockUntilItEndsHoweverItEnds) {
    NEED_FIXTURE(env);
    const QString stall = "127.0.0.1:" + env["RIG_STALL_PORT"] + "/vod";
    struct Case {
        const char* name;
        QString hostApp;
        std::function<void(Rig&)> end; // how the attempt ends
    };
    const auto outcome = [](Rig& r) {
        r.waitFor([&] { return r.connection->connected() || !r.errors.isEmpty(); }, 8000);
    };
    const std::vector<Case> cases = {
        {"connected", hostOf(env["RIG_RTMP"]) + "/vod",
         [&](Rig& r) {
             outcome(r);
             EXPECT_TRUE(r.connection->connected());
         }},
        {"rejected", hostOf(env["RIG_RTMP"]) + "/secure",
         [&](Rig& r) {
             outcome(r);
             EXPECT_EQ(r.errors, QList<int>{MediaErrorEvent::CONNECTION_REJECTED});
         }},
        {"timed out", stall,
         [&](Rig& r) {
             outcome(r);
             EXPECT_EQ(r.errors, QList<int>{MediaErrorEvent::TIME_OUT_CONNECTING});
         }},
        {"connected again mid-attempt, then timed out", stall,
         [&](Rig& r) {
             r.connection->connect(stall);
             EXPECT_TRUE(r.platform.scheduler().pacingRealTime());
             outcome(r);
             EXPECT_EQ(r.errors, QList<int>{MediaErrorEvent::TIME_OUT_CONNECTING});
         }},
        {"closed mid-attempt", stall, [](Rig& r) { r.connection->close(); }},
        {"destroyed mid-attempt", stall, [](Rig& r) { r.connection.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Scheduler& clock = rig.platform.scheduler();
        EXPECT_LT(realMsOf(clock, 1000), 300) << "the clock is paced before any attempt";
        rig.connect(c.hostApp);
        EXPECT_TRUE(clock.pacingRealTime()) << "no pacing while the attempt runs";
        if (c.hostApp == stall) {
            EXPECT_GE(realMsOf(clock, 400), 380) << "a wait during the attempt passed in no real time";
        }
        c.end(rig);
        EXPECT_FALSE(clock.pacingRealTime()) << "the pacing outlives the attempt";
        EXPECT_LT(realMsOf(clock, 1000), 300);
    }
}
