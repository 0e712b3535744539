#include "support/QtPrinters.h"
#include "platform/Platform.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/store/MemoryStore.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/tracking/GATrackingManager.h"

#include <gtest/gtest.h>

using namespace fenmark;
using Hit = rt::RecordingAnalytics::Hit;

namespace {

const QString BASE = QStringLiteral("Android/TheFenmarkApp/");

class GATrackingTest : public ::testing::Test {
protected:
    rt::Platform p{rt::Scheduler::Virtual};
    std::shared_ptr<rt::RecordingAnalytics> ga = std::make_shared<rt::RecordingAnalytics>();
    std::shared_ptr<rt::DebugLog> log = std::make_shared<rt::DebugLog>(true);
    AppContext ctx{(p.setAnalytics(ga), p.setLog(log), p.setStore(std::make_shared<rt::MemoryStore>()), p)};
    std::shared_ptr<GATrackingManager> gm = GATrackingManager::getInstance();

    void setCode(const QString& code = QStringLiteral("G-TEST")) { gm->setCodeAndSetStage(code, &p.stage(), BASE); }
    void advance(qint64 ms) { p.scheduler().advance(ms); }
    QStringList pages() const {
        QStringList out;
        for (const Hit& h : ga->hits())
            out << (h.kind == Hit::PageView ? h.page : h.category + ":" + h.action + ":" + h.label);
        return out;
    }
    int linesWith(const QString& text) const { return int(log->lines().filter(text).size()); }
};

TEST(GATrackingNames, SanitiserTable) {
    struct Case {
        QString in, out;
    } cases[] = {
        {"Android/TheFenmarkApp/RiziDidu/Video/rtmp://x.y/live?a=1",
         "Android/TheFenmarkApp/RiziDidu/Video/rtmp_//x_y/live_a_1"},
        {"News/Top Stories", "News/Top_Stories"},
        {"a  -- .b", "a_b"},          // a run becomes one "_"
        {"__x__", "_x_"},             // "_" itself is not kept as such
        {"Leaderboard/PlayerProfile/\u00c5ke \u00d6berg", "Leaderboard/PlayerProfile/_ke_berg"}, // ASCII only
        {"Hole 18/Par 4", "Hole_18/Par_4"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GATrackingManager::sanitise(c.in), c.out) << c.in.toStdString();
    EXPECT_TRUE(GATrackingManager::sanitise(QString()).isNull()); // an absent label stays absent
}

TEST_F(GATrackingTest, OneHitPerTickOldestFirstThenTheTimerStops) {
    setCode();
    gm->trackPageView("News/TopStories");
    gm->trackEvent("Button", "Click", BASE + "Course/The Dravell/Tickets");
    gm->trackPageView("Leaderboard/PlayerProfile/J. Smith");
    EXPECT_EQ(linesWith("[TrackingManager] Added page: News/TopStories"), 1);
    EXPECT_EQ(linesWith("[TrackingManager] Added event: Button:Click:Android/TheFenmarkApp/Course/The Dravell/Tickets"), 1);

    advance(499);
    EXPECT_TRUE(ga->hits().empty());
    const QStringList expected = {"Android/TheFenmarkApp/News/TopStories",
                                  "Button:Click:Android/TheFenmarkApp/Course/The_Dravell/Tickets",
                                  "Android/TheFenmarkApp/Leaderboard/PlayerProfile/J_Smith"};
    for (int i = 1; i <= 3; ++i) {
        advance(i == 1 ? 1 : 500);
        EXPECT_EQ(pages(), expected.mid(0, i)) << "after tick " << i;
    }
    EXPECT_EQ(ga->hits()[0].account, "G-TEST");
    EXPECT_EQ(gm->tracksThisSession(), 3);
    EXPECT_TRUE(gm->timerRunning());
    advance(500); // finds the queue empty
    EXPECT_FALSE(gm->timerRunning());

    const QStringList sent = log->lines().filter("[TrackingManager] tracking pageView: ");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].startsWith("[TrackingManager] tracking pageView: Android/TheFenmarkApp/News/TopStories, at:"));
    EXPECT_TRUE(sent[0].endsWith(", tot: 1"));
    EXPECT_TRUE(sent[1].endsWith(", tot: 3"));
    EXPECT_EQ(linesWith("[TrackingManager] tracking event: Button:Click:Android/TheFenmarkApp/Course/The_Dravell/Tickets, at:"), 1);

    // A hit after the stop starts the clock again and goes out one delay later.
    gm->trackEvent("Button", "Click");
    advance(499);
    EXPECT_EQ(ga->hits().size(), 3u);
    advance(1);
    ASSERT_EQ(ga->hits().size(), 4u);
    EXPECT_TRUE(ga->hits()[3].label.isEmpty());
    EXPECT_EQ(linesWith("[TrackingManager] Added event: Button:Click:null"), 1);
    EXPECT_EQ(linesWith("[TrackingManager] tracking event: Button:Click:null, at:"), 1);
}

TEST_F(GATrackingTest, HitsQueuedBeforeTheCodeGoOutAfterIt) {
    int parsedEvents = 0;
    gm->addEventListener(GATrackingManager::EVENT_TRACKING_DATA_XML_PARSED, [&](rt::Event&) { ++parsedEvents; });
    gm->trackPageView("News/TopStories");
    gm->trackPageView("News/Weather");
    advance(2100);
    EXPECT_TRUE(ga->hits().empty());
    EXPECT_TRUE(gm->timerRunning()); // keeps ticking while there is no code
    EXPECT_EQ(linesWith("Could not create tracking instance"), 0);
    EXPECT_FALSE(gm->parsed());

    setCode();
    EXPECT_TRUE(gm->parsed());
    EXPECT_EQ(parsedEvents, 1);
    advance(399); // the next tick is at 2500
    EXPECT_TRUE(ga->hits().empty());
    advance(1);
    EXPECT_EQ(pages(), QStringList{"Android/TheFenmarkApp/News/TopStories"});
    advance(500);
    EXPECT_EQ(pages(), (QStringList{"Android/TheFenmarkApp/News/TopStories", "Android/TheFenmarkApp/News/Weather"}));

    // A new account gets a tracker of its own.
    setCode("G-OTHER");
    EXPECT_EQ(parsedEvents, 2);
    gm->trackPageView("Links");
    advance(500);
    ASSERT_EQ(ga->hits().size(), 3u);
    EXPECT_EQ(ga->hits()[2].account, "G-OTHER");
}

TEST_F(GATrackingTest, TrackerCreationIsTriedTenTimesThenTheQueueGivesUp) {
    ga->setRefusingAccounts(true);
    setCode();
    gm->trackPageView("A");
    for (int attempt = 1; attempt <= 10; ++attempt) {
        advance(500);
        EXPECT_EQ(linesWith("[TrackingManager] Could not create tracking instance. Attempt"), attempt);
        EXPECT_EQ(linesWith(QStringLiteral("[TrackingManager] Could not create tracking instance. Attempt %1 of 10")
                                .arg(attempt)),
                  1);
    }
    EXPECT_TRUE(gm->givenUp());
    EXPECT_FALSE(gm->timerRunning());
    gm->trackPageView("B"); // still queued, but nothing starts the clock
    EXPECT_FALSE(gm->timerRunning());
    advance(5000);
    EXPECT_EQ(linesWith("Could not create tracking instance"), 10);
    EXPECT_EQ(gm->queue().size(), 2u);
    EXPECT_TRUE(ga->hits().empty());

    // Setting the code again restarts the attempts; the waiting hits go out in order.
    ga->setRefusingAccounts(false);
    setCode();
    EXPECT_FALSE(gm->givenUp());
    advance(1000);
    EXPECT_EQ(pages(), (QStringList{"Android/TheFenmarkApp/A", "Android/TheFenmarkApp/B"}));
}

TEST_F(GATrackingTest, TrackerIsMadeOnceOnTheFirstAttemptThatWorks) {
    ga->setRefusingAccounts(true);
    setCode();
    gm->trackPageView("A");
    advance(1000); // attempts 1 and 2 fail
    ga->setRefusingAccounts(false);
    advance(500);
    EXPECT_EQ(pages(), QStringList{"Android/TheFenmarkApp/A"});
    EXPECT_EQ(linesWith("Could not create tracking instance"), 2);
    EXPECT_EQ(ga->acceptsAsked(), 3);
    gm->trackPageView("B");
    gm->trackPageView("C");
    advance(1500);
    EXPECT_EQ(ga->hits().size(), 3u);
    EXPECT_EQ(ga->acceptsAsked(), 3); // not asked again per hit
}

TEST_F(GATrackingTest, WithoutAnAccountNothingIsSentAndTheQueueIsBounded) {
    gm->setCodeAndSetStage(QString(), &p.stage(), BASE);
    const int extra = 100;
    for (int i = 0; i < GATrackingManager::_MAX_QUEUED + extra; ++i)
        gm->trackPageView(QStringLiteral("Page/%1").arg(i));
    advance(10000);
    EXPECT_TRUE(ga->hits().empty());
    EXPECT_TRUE(gm->givenUp());
    EXPECT_EQ(int(gm->queue().size()), GATrackingManager::_MAX_QUEUED);
    EXPECT_EQ(gm->queue().front().page, QStringLiteral("Page/%1").arg(extra)); // the oldest went first
    EXPECT_EQ(gm->queue().back().page, QStringLiteral("Page/%1").arg(GATrackingManager::_MAX_QUEUED + extra - 1));
    EXPECT_EQ(gm->droppedHits(), extra);
    EXPECT_EQ(linesWith("[TrackingManager] Queue full"), 1);
}

TEST_F(GATrackingTest, QueueIsBoundedAlsoBeforeTheCodeIsSet) {
    for (int i = 0; i < GATrackingManager::_MAX_QUEUED * 2; ++i)
        gm->trackEvent("Button", "Click", QString::number(i));
    advance(3000);
    EXPECT_EQ(int(gm->queue().size()), GATrackingManager::_MAX_QUEUED);
    EXPECT_TRUE(ga->hits().empty());
}

TEST_F(GATrackingTest, AHitTheTransportRefusesStaysFirstInLine) {
    setCode();
    gm->trackPageView("A");
    gm->trackPageView("B");
    ga->setRefusing(true);
    advance(1500);
    EXPECT_TRUE(ga->hits().empty());
    EXPECT_EQ(gm->tracksThisSession(), 0);
    EXPECT_EQ(gm->queue().size(), 2u);
    ga->setRefusing(false);
    advance(1000);
    EXPECT_EQ(pages(), (QStringList{"Android/TheFenmarkApp/A", "Android/TheFenmarkApp/B"}));
}

TEST_F(GATrackingTest, StreamTokensNeverLeaveThePhone) {
    setCode();
    gm->trackPageView("RiziDidu/Video/https://cdn.example/live/master.m3u8?hdnts=exp=1~hmac=ff00");
    gm->trackPageView("RiziDidu/Video/rtmp://x.y/live?a=1");
    gm->trackEvent("Button", "Click", BASE + "RiziDidu/Video/http://cdn.example/v.mp4?sig=ff00");
    gm->trackPageView("RiziDidu/Video/rtmp://fan:s3cret@live.example:1935/app/stream#key=ff00");
    advance(2000);
    EXPECT_EQ(pages(), (QStringList{"Android/TheFenmarkApp/RiziDidu/Video/https_//cdn_example/live/master_m3u8",
                                    "Android/TheFenmarkApp/RiziDidu/Video/rtmp_//x_y/live",
                                    "Button:Click:Android/TheFenmarkApp/RiziDidu/Video/http_//cdn_example/v_mp4",
                                    "Android/TheFenmarkApp/RiziDidu/Video/rtmp_//live_example_1935/app/stream"}));
    EXPECT_EQ(linesWith("ff00"), 0);
    EXPECT_EQ(linesWith("a=1"), 0);
    EXPECT_EQ(linesWith("s3cret"), 0);
    EXPECT_EQ(linesWith("fan"), 0);
    EXPECT_EQ(linesWith("[TrackingManager] Added page: RiziDidu/Video/rtmp://live.example:1935/app/stream"), 1);
    for (const Hit& h : ga->hits()) {
        EXPECT_FALSE(h.page.contains("s3cret") || h.label.contains("s3cret"));
        EXPECT_FALSE(h.page.contains("fan") || h.label.contains("fan"));
    }
}

} // namespace
