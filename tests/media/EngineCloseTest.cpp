/*
 * Checks that connections and streams stop promptly and give back their threads and descriptors,
 * whatever stage they have reached. Each run counts the process's tasks and open descriptors
 * before its Rig exists, brings the engine to the wanted stage, ends it, and compares the counts
 * once the Rig is gone. The first test closes explicitly, stream before connection; the second
 * just drops the objects.
 */
#include "MediaFixture.h"

using namespace rt;
using namespace mediatest;

TEST(EngineClose, ClosingMidConnectMidBufferAndMidPlayLeavesNothingBehind) {
    NEED_FIXTURE(env);
    struct Case {
        const char* name;
        QString hostApp, protocol, stream;
        // Used only by cases that name a stream; those with an empty one are closed 200 ms into
        // the connection attempt.
        std::function<bool(Rig&)> until; // when to close
    };
    const QString rtmp = hostOf(env["RIG_RTMP"]);
    const std::vector<Case> cases = {
        {"mid-connect (stalling port)", "127.0.0.1:" + env["RIG_STALL_PORT"] + "/vod", "any", "", [](Rig&) { return true; }},
        {"mid-connect over a tunnel", "127.0.0.1:" + env["RIG_STALL_PORT"] + "/vod", "rtmpt", "", [](Rig&) { return true; }},
        {"mid-buffer (live)", rtmp + "/live", "any", "stream_800",
         [](Rig& r) { return r.stream && !r.streamStatus.contains(NetStatusEvent::BUFFER_FULL); }},
        {"mid-play (on demand)", rtmp + "/vod", "any", "clip.mp4", [](Rig& r) { return r.sink && r.sink->frames >= 5; }},
        {"mid-play (tunnel)", hostOf(env["RIG_RTMPT"]) + "/vod", "rtmpt", "clip.mp4", [](Rig& r) { return r.sink && r.sink->frames >= 5; }},
        {"mid-play (http)", "", "any", env["RIG_HTTP"] + "/slow/clip.mp4", [](Rig& r) { return r.sink && r.sink->frames >= 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so that a leak is charged to the case that caused it.
        const int tasks = countIn("/proc/self/task"), fds = countIn("/proc/self/fd");
        {
            Rig rig;
            if (c.stream.isEmpty()) {
                rig.connect(c.hostApp, c.protocol);
                rig.waitFor([] { return false; }, 200);
            } else {
                ASSERT_TRUE(rig.connectAndWait(c.hostApp, c.protocol));
                rig.play(c.stream);
                ASSERT_TRUE(rig.waitFor([&] { return c.until(rig); }, 8000));
            }
            EXPECT_GT(countIn("/proc/self/task"), tasks); // something was running
            QElapsedTimer t;
            t.start();
            // The cases closed in mid-connect never called play, so there may be no stream to
            // close.
            if (rig.stream)
                rig.stream->close();
            rig.connection->close();
            EXPECT_LT(t.elapsed(), 1000) << "close took long";
            EXPECT_FALSE(rig.platform.scheduler().pacingRealTime());
            // The sum is taken right after the close; a status event delivered in the next 300 ms
            // would raise it.
            int events = rig.connStatus.size() + rig.streamStatus.size();
            rig.waitFor([] { return false; }, 300);
            EXPECT_EQ(rig.connStatus.size() + rig.streamStatus.size(), events) << "an event after close";
            if (rig.sink) {
                // Exactly one: zero would leave the last picture standing, two would mean the stop
                // ran twice.
                EXPECT_EQ(rig.sink->cleared, 1);
            }
        }
        EXPECT_TRUE(settlesTo(tasks, fds)) << "threads " << countIn("/proc/self/task") << " (was " << tasks
                                           << "), descriptors " << countIn("/proc/self/fd") << " (was " << fds << ")";
    }
}

TEST(EngineClose, DroppingTheObjectsWithoutCloseStopsEverything) {
    NEED_FIXTURE(env);
    const int tasks = countIn("/proc/self/task"), fds = countIn("/proc/self/fd");
    {
        Rig rig;
        ASSERT_TRUE(rig.connectAndWait(hostOf(env["RIG_RTMP"]) + "/vod"));
        rig.play("clip.mp4");
        ASSERT_TRUE(rig.waitFor([&] { return rig.sink->frames >= 3; }, 5000));
        // No close is called, so the destructors alone must end the playing threads.
        rig.stream.reset();
        rig.connection.reset();
    }
    EXPECT_TRUE(settlesTo(tasks, fds));
}
