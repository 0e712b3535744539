/*
 * Checks a monitor that requests one address at a fixed interval and sends a STATUS event for each
 * outcome. A fake network supplies the body, status code and delay of every answer, and a virtual
 * scheduler moves time only in advance(), so report times can be compared exactly. The network is
 * installed on the Platform before the monitor starts, because the first request goes out inside
 * start().
 */
#include "platform/device/ReachabilityMonitor.h"
#include "platform/Platform.h"
#include "platform/net/FakeNetwork.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
const QString PROBE = QStringLiteral("http://probe.test/");

// Pairs each status text with the virtual time at which it came. The listener holds the scheduler
// by reference, so the scheduler must outlive its use.
struct Reports : Object {
    std::vector<std::pair<qint64, QString>> seen;
    void watch(ReachabilityMonitor &m, Scheduler &s) {
        m.addEventListener(DataEvent::STATUS, this, "status", [this, &s](Event &e) {
            seen.emplace_back(s.now(), static_cast<DataEvent &>(e).text);
        });
    }
};
} // namespace

TEST(ReachabilityMonitor, ProbesAtStartAndEveryIntervalReportingEachOutcome) {
    Platform p(Scheduler::Virtual);
    auto net = std::make_shared<FakeNetwork>();
    p.setNetwork(net);
    net->setBody(PROBE, "up", 200, 40);
    ReachabilityMonitor m(PROBE, 6000);
    Reports r;
    r.watch(m, p.scheduler());

    m.start();
    EXPECT_EQ(net->requestCount(PROBE), 1) << "the first probe goes out at start()";
    EXPECT_TRUE(r.seen.empty()) << "no report from inside start()";
    EXPECT_FALSE(m.available());

    p.scheduler().advance(100);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0], std::make_pair(qint64(40), ReachabilityMonitor::AVAILABLE));
    EXPECT_TRUE(m.available());

    net->setBody(PROBE, "", 503, 40);
    // The clock stands at 100 and moves to 6100. The probe sent at 6000 is answered 40 later,
    // hence the report at 6040.
    p.scheduler().advance(6000);
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[1], std::make_pair(qint64(6040), ReachabilityMonitor::UNAVAILABLE));
    EXPECT_FALSE(m.available());

    // Still down: reported again, so a caller waiting for the first good answer hears every bad one.
    p.scheduler().advance(6000);
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.seen[2].second, ReachabilityMonitor::UNAVAILABLE);

    // With no delay the answer comes at the time of the probe itself, 18000.
    net->setBody(PROBE, "up", 200, 0);
    p.scheduler().advance(6000);
    ASSERT_EQ(r.seen.size(), 4u);
    EXPECT_EQ(r.seen[3], std::make_pair(qint64(18000), ReachabilityMonitor::AVAILABLE));

    // Probes stay on multiples of the interval from start(); the time an answer takes does not
    // push the next one back.
    ASSERT_EQ(net->requests().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(net->requests()[i].at, i * 6000);
}

TEST(ReachabilityMonitor, ProbeThatHangsTimesOutBeforeTheNextIsDue) {
    Platform p(Scheduler::Virtual);
    auto net = std::make_shared<FakeNetwork>();
    p.setNetwork(net);
    net->setBody(PROBE, "up", 200, 60000); // never answers in time
    ReachabilityMonitor m(PROBE, 6000);
    Reports r;
    r.watch(m, p.scheduler());
    m.start();
    p.scheduler().advance(17000); // probes at 0, 6000 and 12000

    ASSERT_EQ(r.seen.size(), 3u) << "one report per probe, even when two time-outs race";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.seen[i].second, ReachabilityMonitor::UNAVAILABLE);
        // Each time-out has to fall strictly inside its own interval: the probe sent at 6000 must
        // be reported after 6000 and before 12000.
        EXPECT_GT(r.seen[i].first, i * 6000);
        EXPECT_LT(r.seen[i].first, (i + 1) * 6000);
    }
    EXPECT_EQ(net->pendingCount(), 0) << "a timed-out probe's request is dropped";
    EXPECT_LT(m.probeTimeout(), m.pollInterval());
}

TEST(ReachabilityMonitor, StopEndsProbesAndReports) {
    Platform p(Scheduler::Virtual);
    auto net = std::make_shared<FakeNetwork>();
    p.setNetwork(net);
    net->setBody(PROBE, "up", 200, 100);
    Reports r;
    {
        ReachabilityMonitor m(PROBE, 1000);
        r.watch(m, p.scheduler());
        m.start();
        p.scheduler().advance(50);
        // The answer is due at 100, so stop() comes while the probe is still out, and that answer
        // must not be reported.
        m.stop();
        EXPECT_FALSE(m.running());
        p.scheduler().advance(5000);
        EXPECT_TRUE(r.seen.empty());
        EXPECT_EQ(net->requestCount(PROBE), 1);

        // Starting again sends a new probe at once, which makes the total of two requests checked
        // at the end.
        m.start();
        p.scheduler().advance(50);
    } // destroyed with a probe in flight
    p.scheduler().advance(5000);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(net->requestCount(PROBE), 2);
    EXPECT_EQ(net->pendingCount(), 0);
}
