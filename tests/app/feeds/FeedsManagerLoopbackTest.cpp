#include "FeedsTestSupport.h"
#include "feedserver/FeedServer.h"
#include "platform/net/QtNetworkBackend.h"

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// The feeds manager against the sample feed server on 127.0.0.1, over real sockets.
class FeedsLoopbackTest : public FeedsFixture {
protected:
    std::unique_ptr<feedserver::FeedServer> server;

    void SetUp() override {
        FeedsFixture::SetUp();
        platform->setNetwork(std::make_shared<rt::QtNetworkBackend>(&platform->scheduler()));
        server = std::make_unique<feedserver::FeedServer>(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
        ASSERT_TRUE(server->isReady()) << server->errorString().toStdString();
        // Round 3 is played on the base day.
        server->setBaseDate(QDateTime(QDate(2011, 7, 16), QTime(11, 0), QTimeZone::utc()));
        ASSERT_TRUE(server->listen());
        fm->configPath = server->configUrl().toString();
        platform->scheduler().setWallTime(uk(2011, 7, 16, 12));
    }
    void TearDown() override {
        FeedsFixture::TearDown();
        server.reset();
    }
    // Runs the clock until the loads in flight have ended.
    void settle() {
        for (int i = 0; i < 100 && fm->loading(); ++i)
            wait(50);
        ASSERT_FALSE(fm->loading());
    }
};

TEST_F(FeedsLoopbackTest, SampleConfigurationThenFeedsAndFaults) {
    ASSERT_TRUE(fm->loadConfig());
    settle();
    const auto& table = fm->feedTable();
    ASSERT_EQ(table.size(), 11);
    const QString base = server->baseUrl().toString();
    for (const auto& row : table) {
        EXPECT_FALSE(row[0].isEmpty());
        EXPECT_TRUE(row[1].startsWith(base)) << row[1].toStdString();
        EXPECT_EQ(row[2].size(), 19) << "a stamp of the layout yyyy-mm-ddThh:mm:ss";
    }
    EXPECT_EQ(shell->eventid, "4501");
    EXPECT_EQ(shell->practice_eventid, "4500");
    EXPECT_EQ(shell->config_refresh_ms, 300000);
    EXPECT_EQ(shell->teeTimesList.size(), 8);
    EXPECT_TRUE(shell->pollTimerPending());
    // Noon in the UK on the day of round 3: every stream is on the air, the championship under way.
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "ON AIR");
    EXPECT_EQ(shell->checkVideoStatusLive("ropes"), "ON AIR");
    EXPECT_EQ(shell->returnLive("audio"), "ON AIR");
    EXPECT_EQ(shell->returnChampionshipStatus(shell->tournamentStartDate, shell->videoEndDate), "during");

    // A tee-time day reaches its reader with the query the server understands.
    QStringList roots;
    fm->setReader("teetimes", [&roots](FeedsManager&, const rt::XmlDocument& d) {
        roots << (d.root() ? d.root().localName() : QStringLiteral("(none)"));
    });
    fm->_getFeedURL("teetimes", true, shell->teeTimesList[1][0]);
    settle();
    ASSERT_EQ(roots.size(), 1);
    EXPECT_EQ(roots[0], "teetimes");
    EXPECT_TRUE(panel->keys.isEmpty());

    // The server failing, or sending a broken document: the page's panel, no alert.
    server->setFault("/feeds/news.xml", feedserver::Fault::error(500));
    fm->_getFeedURL("news", true);
    settle();
    EXPECT_EQ(panel->keys, QStringList{"news"});
    server->setFault("/feeds/news.xml", feedserver::Fault::of(feedserver::Fault::Kind::Malformed));
    fm->_getFeedURL("news", true);
    settle();
    EXPECT_EQ(panel->keys, (QStringList{"news", "news"}));

    // A reload with the server down keeps the configuration and the cycle.
    server->setFault("*", feedserver::Fault::of(feedserver::Fault::Kind::Reset));
    ASSERT_TRUE(fm->loadConfig());
    settle();
    EXPECT_EQ(fm->feedTable().size(), 11);
    EXPECT_FALSE(alert()->alertAdded);
    EXPECT_TRUE(shell->pollTimerPending());
}

} // namespace
