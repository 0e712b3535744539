/*
 * Checks how analytics hits are built, sent, refused and logged, with a real HTTP exchange against
 * a collector on the local machine. The URL tests call static functions alone. The others share a
 * fixture that puts an in-memory store, a quiet log and the collector's address into a platform
 * with a virtual clock. A test sends through a transport, advances the scheduler so that the
 * exchange can take place, and then compares the collector's hits, the transport's counters and
 * the log. Several tests end by searching the log for the API secret.
 */
#include "platform/analytics/LoopbackCollector.h"
#include "platform/Platform.h"
#include "platform/analytics/MeasurementProtocolTransport.h"
#include "platform/log/DebugLog.h"
#include "platform/store/MemoryStore.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace rt;

namespace {

const QString SECRET = QStringLiteral("s3cr3t-Key_42");

struct TransportFixture : ::testing::Test {
    Platform p{Scheduler::Virtual};
    // The test keeps its own handle to the store and the log it gives the platform, so it can look
    // at what the transport wrote there.
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<DebugLog> log = std::make_shared<DebugLog>(true);
    LoopbackCollector collector;

    void SetUp() override {
        p.setStore(store);
        p.setLog(log);
        // The collector speaks plain http, which the endpoint rules accept because its host is
        // 127.0.0.1.
        p.settings().set(MeasurementProtocolTransport::SETTING_ENDPOINT, collector.url());
        p.settings().set(MeasurementProtocolTransport::SETTING_API_SECRET, SECRET);
    }
    // Looks through the whole log, so it belongs at the end of a test. The percent-encoded form is
    // searched as well, since that is how a secret with reserved characters would appear in a
    // quoted URL.
    void expectNoSecretLogged() const {
        for (const QString& line : log->lines()) {
            EXPECT_FALSE(line.contains(SECRET)) << line.toStdString();
            EXPECT_FALSE(line.contains(QUrl::toPercentEncoding(SECRET))) << line.toStdString();
        }
    }
};

TEST(MeasurementProtocolUrl, EndpointPolicy) {
    struct Case {
        const char* endpoint;
        const char* account;
        const char* secret;
        bool ok;
    } cases[] = {
        {"https://www.google-analytics.com/mp/collect", "G-ABC", "k", true},
        {"http://www.google-analytics.com/mp/collect", "G-ABC", "k", false}, // plain http off the phone
        {"http://127.0.0.1:8080/mp/collect", "G-ABC", "k", true},
        {"http://localhost/mp/collect", "G-ABC", "k", true},
        {"http://[::1]:9/c", "G-ABC", "k", true},
        {"http://127.0.0.1.evil.example/c", "G-ABC", "k", false},
        {"ftp://127.0.0.1/c", "G-ABC", "k", false},
        {"/mp/collect", "G-ABC", "k", false},
        {"", "G-ABC", "k", false},
        {"https://h.example/c", "", "k", false},
        {"https://h.example/c", "G-ABC", "", false},
    };
    for (const Case& c : cases) {
        QString why;
        const QUrl url = MeasurementProtocolTransport::collectUrl(c.endpoint, c.account, c.secret, &why);
        EXPECT_EQ(!url.isEmpty(), c.ok) << c.endpoint << " " << c.account << " " << c.secret;
        EXPECT_EQ(why.isEmpty(), c.ok) << c.endpoint;
        // Every string contains the empty string, so the row without a secret must skip this check
        // or it would fail.
        EXPECT_FALSE(c.secret[0] && why.contains(c.secret)) << why.toStdString();
    }
    // Account and secret are query values: characters that mean something in a URL stay data.
    const QUrl url = MeasurementProtocolTransport::collectUrl("https://h.example/c?x=1", "G-A&b=c", "a+b&c=d#e");
    // Left unencoded, the & in G-A&b=c would split the account into two items, and the # in the
    // secret would start a fragment. The x=1 already in the endpoint has to survive beside the
    // added items.
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue("x"), "1");
    EXPECT_EQ(q.queryItemValue("measurement_id", QUrl::FullyDecoded), "G-A&b=c");
    EXPECT_EQ(q.queryItemValue("api_secret", QUrl::FullyDecoded), "a+b&c=d#e");
    EXPECT_EQ(url.fragment(), QString());
}

// Each character that may not stand in a name becomes an underscore, so the space and the
// exclamation mark in Play Radio! give Play_Radio_. A name that does not start with a letter gets
// e_ in front, and 60 characters are cut to 40.
TEST(MeasurementProtocolUrl, EventNames) {
    EXPECT_EQ(MeasurementProtocolTransport::eventName("Click"), "Click");
    EXPECT_EQ(MeasurementProtocolTransport::eventName("Play Radio!"), "Play_Radio_");
    EXPECT_EQ(MeasurementProtocolTransport::eventName("1st"), "e_1st");
    EXPECT_EQ(MeasurementProtocolTransport::eventName(""), "e_");
    EXPECT_EQ(MeasurementProtocolTransport::eventName(QString(60, 'a')).size(), 40);
}

TEST_F(TransportFixture, HitsReachTheCollectorWithAccountSecretAndClientId) {
    MeasurementProtocolTransport t(&p.scheduler());
    ASSERT_TRUE(t.accepts("G-TEST"));
    EXPECT_TRUE(t.sendPageView("G-TEST", "Android/TheFenmarkApp/News/TopStories"));
    EXPECT_TRUE(t.sendEvent("G-TEST", "Button", "Click", "Android/TheFenmarkApp/Course/Link"));
    EXPECT_TRUE(t.sendEvent("G-TEST", "Button", "Click"));
    // The send calls return before the hits are answered, so the collector and the counters are
    // read only after the clock has moved.
    p.scheduler().advance(10);

    ASSERT_EQ(collector.hits().size(), 3u);
    EXPECT_EQ(t.deliveredCount(), 3);
    EXPECT_EQ(t.inFlight(), 0);
    // The id is read straight from the store, so the loop below proves that the stored id and the
    // one sent in each hit are the same.
    const QString clientId = store->value("analytics", "/", "clientId").toString();
    EXPECT_FALSE(QUuid::fromString(clientId).isNull()) << clientId.toStdString();

    for (const auto& hit : collector.hits()) {
        EXPECT_EQ(hit.method, "POST");
        EXPECT_EQ(hit.path, "/mp/collect");
        EXPECT_EQ(hit.query.queryItemValue("measurement_id"), "G-TEST");
        EXPECT_EQ(hit.query.queryItemValue("api_secret", QUrl::FullyDecoded), SECRET);
        EXPECT_TRUE(hit.headers.value("content-type").startsWith("application/json"));
        EXPECT_EQ(hit.json().value("client_id").toString(), clientId);
        EXPECT_EQ(hit.json().value("events").toArray().size(), 1);
    }
    // Reading by index relies on the hits being recorded in the order they were sent.
    const auto& page = collector.hits()[0];
    EXPECT_EQ(page.event().value("name").toString(), "page_view");
    EXPECT_EQ(page.params().value("page_title").toString(), "Android/TheFenmarkApp/News/TopStories");
    EXPECT_EQ(page.params().value("page_location").toString(), "app://fenmark/Android/TheFenmarkApp/News/TopStories");

    const auto& event = collector.hits()[1];
    EXPECT_EQ(event.event().value("name").toString(), "Click");
    EXPECT_EQ(event.params().value("event_category").toString(), "Button");
    EXPECT_EQ(event.params().value("event_label").toString(), "Android/TheFenmarkApp/Course/Link");
    EXPECT_FALSE(collector.hits()[2].params().contains("event_label")); // absent, not empty
    expectNoSecretLogged();
}

TEST_F(TransportFixture, ClientIdIsMadeOnceAndKept) {
    QString first;
    {
        MeasurementProtocolTransport t(&p.scheduler());
        first = t.clientId();
        EXPECT_EQ(t.clientId(), first);
    }
    // Counted after the first transport is gone. An unchanged count later shows that loading the
    // id does not write it again.
    const int writes = store->writeCount();
    MeasurementProtocolTransport again(&p.scheduler()); // the next run of the app
    EXPECT_EQ(again.clientId(), first);
    EXPECT_EQ(store->writeCount(), writes);

    // A damaged stored id is replaced, not sent.
    store->setValue("analytics", "/", "clientId", QStringLiteral("not-a-uuid"));
    // A new transport is needed here, since it has to take its id from the damaged store and not
    // from an earlier call.
    MeasurementProtocolTransport fresh(&p.scheduler());
    const QString made = fresh.clientId();
    EXPECT_NE(made, "not-a-uuid");
    EXPECT_FALSE(QUuid::fromString(made).isNull());
    // The replacement must also be written back, or the next run would make yet another id.
    EXPECT_EQ(store->value("analytics", "/", "clientId").toString(), made);
}

TEST_F(TransportFixture, FailuresAreLoggedOnceAndNeverWithTheSecret) {
    MeasurementProtocolTransport t(&p.scheduler());
    collector.setStatus(500);
    EXPECT_TRUE(t.sendPageView("G-TEST", "A"));
    EXPECT_TRUE(t.sendPageView("G-TEST", "B"));
    p.scheduler().advance(10);
    EXPECT_EQ(t.failedCount(), 2);
    // Two hits failed for the same reason, yet one line is expected: a repeated failure is counted
    // but not logged again.
    EXPECT_EQ(log->lines().filter("[Analytics] Hit not delivered: HTTP status 500").size(), 1);

    collector.setStatus(204);
    EXPECT_TRUE(t.sendPageView("G-TEST", "C"));
    p.scheduler().advance(10);
    EXPECT_EQ(t.deliveredCount(), 1);
    // A delivery after failures is logged too, which marks the end of the bad spell.
    EXPECT_TRUE(log->contains("[Analytics] Hits are delivered again"));

    // Nobody listening: the network's own error text would quote the URL, secret and all.
    collector.close();
    // The setting is changed under a living transport, so the endpoint has to be read again for
    // the next hit.
    p.settings().set(MeasurementProtocolTransport::SETTING_ENDPOINT, "http://127.0.0.1:1/mp/collect");
    EXPECT_TRUE(t.sendPageView("G-TEST", "D"));
    p.scheduler().advance(10);
    // The count runs on over the delivery in between: two answers with status 500 and one refused
    // connection make 3.
    EXPECT_EQ(t.failedCount(), 3);
    EXPECT_TRUE(log->contains("[Analytics] Hit not delivered: ConnectionRefusedError"));
    expectNoSecretLogged();
}

TEST_F(TransportFixture, RefusesWithoutSecretOrSafeEndpoint) {
    MeasurementProtocolTransport t(&p.scheduler());
    p.settings().set(MeasurementProtocolTransport::SETTING_API_SECRET, "");
    EXPECT_FALSE(t.accepts("G-TEST"));
    EXPECT_FALSE(t.sendPageView("G-TEST", "A"));
    // Both accepts and sendPageView were refused for the missing secret, but the reason is logged
    // just once.
    EXPECT_EQ(log->lines().filter("[Analytics] Hits are not sent: no API secret is set (gaApiSecret)").size(), 1);

    // The secret is put back first, so that the endpoint is the only reason left to refuse.
    p.settings().set(MeasurementProtocolTransport::SETTING_API_SECRET, SECRET);
    p.settings().set(MeasurementProtocolTransport::SETTING_ENDPOINT, "http://collector.example/mp/collect");
    EXPECT_FALSE(t.accepts("G-TEST"));
    EXPECT_TRUE(log->contains("[Analytics] Hits are not sent: the endpoint must use https"));
    EXPECT_FALSE(t.accepts(""));
    // Time passes before the collector is checked, so a refused hit that had been queued all the
    // same would show up.
    p.scheduler().advance(10);
    EXPECT_TRUE(collector.hits().empty());
    expectNoSecretLogged();

    // Without the setting the service's own https endpoint is used.
    Settings& s = p.settings();
    s.set(MeasurementProtocolTransport::SETTING_ENDPOINT, "");
    // Only accepts is asked here and nothing is sent, so the test makes no request beyond the
    // local machine.
    EXPECT_TRUE(t.accepts("G-TEST"));
}

TEST_F(TransportFixture, HitsInFlightAreCapped) {
    MeasurementProtocolTransport t(&p.scheduler());
    // The clock stands still during the loop, so no hit is finished and each one takes up a place.
    for (int i = 0; i < MeasurementProtocolTransport::MAX_IN_FLIGHT; ++i)
        EXPECT_TRUE(t.sendPageView("G-TEST", QString::number(i)));
    EXPECT_FALSE(t.sendPageView("G-TEST", "one too many")); // the caller keeps it
    p.scheduler().advance(10);
    // Exactly the cap arrives: the refused hit was not kept by the transport to be sent later.
    EXPECT_EQ(collector.hits().size(), size_t(MeasurementProtocolTransport::MAX_IN_FLIGHT));
    // The answers have freed the places, so sending works again and the total becomes the cap plus
    // one.
    EXPECT_TRUE(t.sendPageView("G-TEST", "later"));
    p.scheduler().advance(10);
    EXPECT_EQ(collector.hits().size(), size_t(MeasurementProtocolTransport::MAX_IN_FLIGHT) + 1);
}

} // namespace
