// The three readers of the statistics feed: profile, statistics rows and scorecard, on the sample
// championship's documents and on documents that miss parts.
#include "FeedsTestSupport.h"

#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"

#include <QUrlQuery>
#include <cmath>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// The player's query is part of the address. It must agree with the query passed to _getFeedURL,
// or the load would ask for an address that has no body.
const QString STATS_URL = QStringLiteral("http://feeds.test/statistics.xml?playerID=10707");

// Keeps what reached the screens, not only how much.
class RowsController : public RecordingController {
public:
    // Keeps a copy of the rows together with the type they were sent under, since the three
    // readers of this feed all deliver through this method and differ in that type.
    void updateSubScreenContent(const FeedRows& rows, const QString& type) override {
        RecordingController::updateSubScreenContent(rows, type);
        last = rows;
        lastType = type;
    }
    FeedRows last;
    QString lastType;
};

class StatisticsReadersTest : public FeedsFixture {
protected:
    // The same object as the fixture's controller, held by its own type for access to last and
    // lastType.
    std::shared_ptr<RowsController> rows;
    // The fixture's set-up with a stand-in that keeps the rows, installed before the feeds
    // manager first asks for its controller.
    void SetUp() override {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual);
        net = std::make_shared<rt::FakeNetwork>();
        log = std::make_shared<rt::DebugLog>(true);
        platform->setNetwork(net);
        platform->setLog(log);
        platform->scheduler().setWallTime(uk(2011, 7, 10, 12));
        context = std::make_unique<AppContext>(*platform);
        rows = std::make_shared<RowsController>();
        controller = rows;
        panel = std::make_shared<RecordingPanel>();
        context->install<ContentController>(controller);
        context->install<DefaultContent>(panel);
        shell = std::make_shared<MainSwf>();
        shell->firstLoad = false;
        shell->connection = true;
        shell->_screenWidth = 480;
        shell->_screenHeight = 762;
        fm = FeedsManager::getInstance();
        fm->configPath = CONFIG_URL;
        fm->setDocClass(shell);
        shell->_feedsManager = fm;
        loadConfig();
    }
    void TearDown() override {
        // Gives up this extra reference first, so it does not keep the controller alive beyond the
        // fixture's own clean-up.
        rows.reset();
        FeedsFixture::TearDown();
    }
    // Loads one document with the named reader. An empty name leaves the feed's own reader, which
    // is the statistics one.
    void request(const QByteArray& body, const QString& reader) {
        net->setBody(STATS_URL, body);
        rows->calls.clear();
        // Cleared so that a load which delivers nothing cannot pass on the rows or type of the
        // load before it.
        rows->last.clear();
        rows->lastType.clear();
        fm->_getFeedURL(QStringLiteral("statistics"), true, QStringLiteral("playerID=10707"), reader);
        wait(10);
    }
    QByteArray sample() {
        feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
        EXPECT_TRUE(server.isReady());
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("playerID"), QStringLiteral("10707"));
        const auto reply = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("PlayerScorecards"))->urlPath, q);
        EXPECT_EQ(reply.status, 200);
        return reply.body;
    }
};

// The same bytes are read three times, so the differences in the results come from the reader
// chosen, not from the document.
TEST_F(StatisticsReadersTest, SampleDocumentReadThreeWays) {
    const QByteArray doc = sample();
    // Stops early if the server returned another document, and prints its first 200 bytes as a
    // clue.
    ASSERT_TRUE(doc.contains("10707")) << doc.left(200).constData();

    request(doc, QStringLiteral("players"));
    ASSERT_EQ(rows->lastType, QStringLiteral("playerProfile"));
    ASSERT_EQ(rows->last.size(), 1);
    const FeedRow& p = rows->last[0];
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[0].toInt(), 10707);
    EXPECT_FALSE(p[1].toString().isEmpty());
    EXPECT_TRUE(p[2].toString().startsWith(QStringLiteral("http"))) << qPrintable(p[2].toString());
    EXPECT_FALSE(p[3].toString().isEmpty());
    EXPECT_FALSE(p[4].toString().isEmpty());

    // No override: the feed's own reader, the statistics.
    request(doc, QString());
    ASSERT_EQ(rows->lastType, QStringLiteral("statistics"));
    ASSERT_EQ(rows->last.size(), 5);
    QStringList keys;
    for (const auto& r : rows->last)
        keys << r[0].toString();
    // Rows run from the document's last stat to its first, so "greens", which ends this list,
    // opens the document.
    EXPECT_EQ(keys, (QStringList{"driving", "putts", "sand", "fairways", "greens"})) << "from the last";
    EXPECT_EQ(rows->last.back()[3].toBool(), true);

    request(doc, QStringLiteral("scoreCard"));
    ASSERT_EQ(rows->lastType, QStringLiteral("scorecard"));
    ASSERT_EQ(rows->last.size(), 1);
    // The scorecard is a single row holding two nested lists: field 0 the holes and field 1 the
    // rounds.
    const QVariantList holes = rows->last[0][0].toList();
    const QVariantList rounds = rows->last[0][1].toList();
    ASSERT_EQ(holes.size(), 18);
    EXPECT_EQ(holes.front().toList()[0].toString(), QStringLiteral("18")) << "last hole first";
    ASSERT_FALSE(rounds.isEmpty());
    // Rounds are reversed like the holes, so round 1 is at the back.
    const QVariantList first = rounds.back().toList();
    ASSERT_EQ(first.size(), 9);
    EXPECT_EQ(first[0].toString(), QStringLiteral("1"));
    // Field 8 of a round is its list of scores, again last hole first, which puts hole 1 at the
    // back.
    const QVariantList scores = first[8].toList();
    ASSERT_EQ(scores.size(), 18);
    EXPECT_EQ(scores.back().toList()[0].toString(), QStringLiteral("1"));
}

TEST_F(StatisticsReadersTest, NumbersNamespacesAndMissingParts) {
    request(R"(<s:player xmlns:s="urn:s" id="7.9"><s:stats>
  <s:stat name="greens" value="" field_value="abc" label="a&lt;b" field_label=""/>
  <stat name="x" value="-2.5" field_value="1e2"/>
</s:stats></s:player>)",
            QString());
    ASSERT_EQ(rows->last.size(), 2);
    // The document lists greens before x, and the reversal makes greens row 1.
    const FeedRow& greens = rows->last[1];
    EXPECT_EQ(greens[1].toDouble(), 0) << "empty is 0";
    EXPECT_TRUE(std::isnan(greens[2].toDouble())) << "text is not a number";
    EXPECT_EQ(greens[4].toString(), QStringLiteral("a<b"));
    EXPECT_EQ(rows->last[0][1].toDouble(), -2.5);
    EXPECT_EQ(rows->last[0][2].toDouble(), 100);
    EXPECT_EQ(rows->last[0][4].toString(), QString()) << "absent is empty";

    // A document with nothing of a profile still makes one row; the id drops its fraction.
    request(R"(<player id="7.9"/>)", QStringLiteral("players"));
    ASSERT_EQ(rows->last.size(), 1);
    EXPECT_EQ(rows->last[0], (FeedRow{7, QString(), QString(), QString(), QString()}));

    request(R"(<player><stats/></player>)", QString());
    // request() has cleared the type, so finding it set proves that the controller was called. The
    // empty list below is a delivery, not silence.
    EXPECT_EQ(rows->lastType, QStringLiteral("statistics"));
    EXPECT_TRUE(rows->last.isEmpty()) << "no stat: an empty list is handed over";

    request(R"(<player/>)", QStringLiteral("scoreCard"));
    // Unlike the statistics, a scorecard without content is still one row, with both of its nested
    // lists empty.
    ASSERT_EQ(rows->last.size(), 1);
    EXPECT_TRUE(rows->last[0][0].toList().isEmpty());
    EXPECT_TRUE(rows->last[0][1].toList().isEmpty());
}

// A failed profile load hands the profile an empty list; a failed scorecard closes it.
TEST_F(StatisticsReadersTest, FailuresTakeTheirRoutes) {
    // This failing reply stays registered for both loads below. They call the manager directly,
    // because request() would replace it with a normal body.
    net->setBody(STATS_URL, QByteArray(), 500);
    rows->calls.clear();
    fm->_getFeedURL(QStringLiteral("statistics"), true, QStringLiteral("playerID=10707"), QStringLiteral("players"));
    wait(10);
    ASSERT_EQ(rows->calls.size(), 1u);
    EXPECT_EQ(rows->calls[0].arg, QStringLiteral("playerProfile"));
    // The profile screen is still called on failure, with zero rows, whereas a successful load of
    // a bare player element gives one row.
    EXPECT_EQ(rows->calls[0].rows, 0);

    rows->calls.clear();
    fm->_getFeedURL(QStringLiteral("statistics"), true, QStringLiteral("playerID=10707"), QStringLiteral("scoreCard"));
    wait(10);
    ASSERT_EQ(rows->calls.size(), 1u);
    EXPECT_EQ(rows->calls[0].op, QStringLiteral("_removeSubScreen"));
    EXPECT_EQ(rows->calls[0].arg, QStringLiteral("scorecard"));
}

} // namespace
