#include "platform/analytics/LoopbackCollector.h"
#include "platform/Platform.h"
#include "platform/analytics/MeasurementProtocolTransport.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/store/MemoryStore.h"
#include "support/QtPrinters.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/tracking/GATrackingManager.h"

#include <gtest/gtest.h>

using namespace fenmark;

namespace {

// The queue on the real transport: a loopback collector receives the hits, one per tick.
TEST(GATrackingLoopback, CollectorReceivesTheQueuedHitsInOrder) {
    const QString secret = QStringLiteral("loopback-secret-77");
    LoopbackCollector collector;
    rt::Platform p(rt::Scheduler::Virtual);
    auto log = std::make_shared<rt::DebugLog>(true);
    p.setLog(log);
    p.setStore(std::make_shared<rt::MemoryStore>());
    p.settings().set("gaEndpoint", collector.url());
    p.settings().set("gaApiSecret", secret);
    p.setAnalytics(std::make_shared<rt::MeasurementProtocolTransport>(&p.scheduler()));
    AppContext ctx(p);

    auto gm = GATrackingManager::getInstance();
    gm->setCodeAndSetStage("G-LOOP", &p.stage(), "Android/TheFenmarkApp/");
    gm->trackPageView("RiziDidu/Video/https://cdn.example/live.m3u8?token=abc");
    gm->trackEvent("Button", "Click", "Android/TheFenmarkApp/Course/The Dravell/Tickets");

    p.scheduler().advance(500);
    ASSERT_EQ(collector.hits().size(), 1u);
    p.scheduler().advance(500);
    ASSERT_EQ(collector.hits().size(), 2u);

    const auto& page = collector.hits()[0];
    EXPECT_EQ(page.query.queryItemValue("measurement_id"), "G-LOOP");
    EXPECT_EQ(page.query.queryItemValue("api_secret"), secret);
    EXPECT_EQ(page.params().value("page_title").toString(),
              "Android/TheFenmarkApp/RiziDidu/Video/https_//cdn_example/live_m3u8");
    EXPECT_FALSE(page.body.contains("token"));
    const auto& event = collector.hits()[1];
    EXPECT_EQ(event.event().value("name").toString(), "Click");
    EXPECT_EQ(event.params().value("event_label").toString(), "Android/TheFenmarkApp/Course/The_Dravell/Tickets");
    EXPECT_EQ(page.json().value("client_id"), event.json().value("client_id"));

    EXPECT_TRUE(log->contains("[TrackingManager] tracking pageView: "));
    for (const QString& line : log->lines())
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

// No secret: the transport refuses the account, so the queue gives up after its attempts and
// nothing reaches the collector.
TEST(GATrackingLoopback, NoSecretMeansNoHits) {
    LoopbackCollector collector;
    rt::Platform p(rt::Scheduler::Virtual);
    auto log = std::make_shared<rt::DebugLog>(true);
    p.setLog(log);
    p.setStore(std::make_shared<rt::MemoryStore>());
    p.settings().set("gaEndpoint", collector.url());
    p.setAnalytics(std::make_shared<rt::MeasurementProtocolTransport>(&p.scheduler()));
    AppContext ctx(p);

    auto gm = GATrackingManager::getInstance();
    gm->setCodeAndSetStage("G-LOOP", &p.stage(), "Android/TheFenmarkApp/");
    gm->trackPageView("News/TopStories");
    p.scheduler().advance(6000);
    EXPECT_TRUE(gm->givenUp());
    EXPECT_TRUE(collector.hits().empty());
    EXPECT_EQ(log->lines().filter("[Analytics] Hits are not sent: no API secret is set (gaApiSecret)").size(), 1);
}

} // namespace
