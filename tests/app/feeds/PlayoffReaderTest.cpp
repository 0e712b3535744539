// The playoff reader: the sample final playoff, the record's order and numbers, documents without
// a playoff, and documents missing the parts the record needs.
#include "FeedsTestSupport.h"

#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"

#include <cmath>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

const QString PLAYOFF_URL = QStringLiteral("http://feeds.test/playoff.xml");

QStringList namesOf(const PlayoffData& r) {
    QStringList out;
    for (const auto& p : r.playersVector())
        out << p->name();
    return out;
}

// Returns doubles because the record's numbers can be NaN when the feed's text is not numeric. NaN
// does not equal itself, so a list holding one would not match any expected list.
QList<double> holeNumbers(const PlayoffData& r) {
    QList<double> out;
    for (const auto& h : r.holesVector())
        out << h->no();
    return out;
}

// Sends playoff documents through the manager and checks one of two outcomes: the controller is
// handed the cached record, or the panel is shown. Each request clears the recordings, so the two
// helpers below judge the latest load alone.
class PlayoffReaderTest : public FeedsFixture {
protected:
    void SetUp() override {
        FeedsFixture::SetUp();
        // Runs after the fixture's own set-up, which provides the manager and network that loading
        // the configuration needs.
        loadConfig();
    }
    // The playoff as the app asks for it: forced, no reader override.
    void request(const QByteArray& body) {
        // The playoff is requested without a query, so the body is registered under the plain
        // address.
        net->setBody(PLAYOFF_URL, body);
        controller->calls.clear();
        panel->keys.clear();
        fm->_getFeedURL(QStringLiteral("playoff"), true);
        wait(10);
    }
    // The row count recorded for a playoff is the length of its hole list, not the count
    // attribute. The ASSERT leaves this helper alone, so a calling test carries on after a failure
    // here.
    void expectHandedTheCache(qsizetype holes) {
        EXPECT_TRUE(panel->keys.isEmpty());
        ASSERT_EQ(controller->calls.size(), 1u);
        EXPECT_EQ(controller->calls[0].op, QStringLiteral("updateSubScreenPlayoffData"));
        EXPECT_EQ(controller->calls[0].arg, QStringLiteral("playoff"));
        EXPECT_EQ(controller->calls[0].rows, holes);
        EXPECT_EQ(controller->calls[0].list, &fm->playoffArray()) << "the cache itself, not a copy";
    }
    // The opposite outcome: the controller hears nothing, and the panel gets the feed's name
    // exactly once.
    void expectPanel() {
        EXPECT_TRUE(controller->calls.empty());
        EXPECT_EQ(panel->keys, QStringList{QStringLiteral("playoff")});
    }
};

TEST_F(PlayoffReaderTest, SampleFinalPlayoffBecomesTheRecordInFeedOrder) {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    ASSERT_TRUE(server.isReady()) << qPrintable(server.errorString());
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    // Moves the server's clock to one hour after the end of the championship, which puts it in the
    // Final state where its playoff document is complete. The base date is set first, since the
    // end is then taken from the server's calendar.
    server.setNow(server.calendar().championshipEnd().addSecs(3600));
    ASSERT_EQ(server.state(), feedserver::ChampionshipState::Final);
    const auto reply = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("PlayOff"))->urlPath);
    ASSERT_EQ(reply.status, 200);

    request(reply.body);
    expectHandedTheCache(3);
    const PlayoffData& r = fm->playoffArray();
    EXPECT_EQ(r.status(), QStringLiteral("Complete"));
    EXPECT_EQ(r.winner(), QStringLiteral("Anders Nakamura"));
    EXPECT_TRUE(r.description().startsWith(QStringLiteral("Tied after 72 holes"))) << qPrintable(r.description());
    EXPECT_EQ(r.holesCount(), 3);
    EXPECT_EQ(r.playersCount(), 2);

    ASSERT_EQ(holeNumbers(r), (QList<double>{1, 2, 3}));
    const PlayoffHoleData& second = *r.holesVector()[1];
    EXPECT_EQ(second.course_hole(), 17);
    EXPECT_EQ(second.par(), 4);
    EXPECT_EQ(second.yards(), 426); // the built-in course's 17th
    EXPECT_EQ(second.metres(), 390);
    EXPECT_EQ(second.comment(), QStringLiteral("Halved in par"));
    EXPECT_TRUE(second.dataNumber().isEmpty());

    // Players keep the feed's order and are not sorted by result: the winner stands second, at
    // index 1.
    ASSERT_EQ(namesOf(r), (QStringList{"Zane van Dellen", "Anders Nakamura"}));
    const PlayoffPlayerData& winner = *r.playersVector()[1];
    EXPECT_EQ(winner.id(), 82711);
    ASSERT_EQ(winner.scoreVector().size(), 3);
    // Scores are in playing order, counted from 1 over the extra holes, so index 0 holds hole_no
    // 1. This number is separate from course_hole, which is 17 for the second extra hole.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(winner.scoreVector()[i]->hole_no(), i + 1);
    EXPECT_EQ(winner.scoreVector()[2]->score(), 3);
    EXPECT_EQ(winner.scoreVector()[2]->topar(), -1);

    // The document's stamp is the server's clock, read as UTC.
    ASSERT_TRUE(shell->playOffLastUpdated.isValid());
    // One second of tolerance, because the stamp in the document is written in whole seconds.
    EXPECT_LE(std::abs(shell->playOffLastUpdated.secsTo(server.now())), 1);
}

// Namespaced elements, only the first playoff, numbers as the feed words them, counts kept as given.
TEST_F(PlayoffReaderTest, ReadsFirstPlayoffInAnyNamespaceWithNumbersAsGiven) {
    request(R"(<po:playoffs xmlns:po="urn:po" last_updated="2011-07-17T18:45:10">
  <po:playoff status="In progress" winner="">
    <po:description>Extra holes</po:description>
    <po:holes count="3">
      <po:hole no="1" course_hole="18" par="4" yards="" metres=" 406 " comment="a &amp; b"/>
      <hole no="2" course_hole="0x11" par="four" yards="1e3"/>
    </po:holes>
    <po:players count="2">
      <po:player id="7" name="A"><po:score hole_no="1" score="4" topar="0"/><po:score hole_no="2" score="5" topar="+1"/></po:player>
      <po:player id="x" name="B"><po:score hole_no="1" score="" topar="-"/></po:player>
    </po:players>
  </po:playoff>
  <po:playoff status="Second"><po:description/><po:holes/><po:players/></po:playoff>
</po:playoffs>)");
    // Two hole elements are listed although the count attribute says 3. The namespaced and the
    // plain one are both read.
    expectHandedTheCache(2);
    const PlayoffData& r = fm->playoffArray();
    EXPECT_EQ(r.status(), QStringLiteral("In progress"));
    EXPECT_EQ(r.description(), QStringLiteral("Extra holes"));
    EXPECT_EQ(r.holesCount(), 3) << "the feed's count, not the list's length";
    ASSERT_EQ(r.holesVector().size(), 2);

    const PlayoffHoleData& h1 = *r.holesVector()[0];
    const PlayoffHoleData& h2 = *r.holesVector()[1];
    EXPECT_EQ(h1.yards(), 0) << "empty reads as 0";
    // Spaces around a number are ignored, so " 406 " reads as 406.
    EXPECT_EQ(h1.metres(), 406);
    EXPECT_EQ(h1.comment(), QStringLiteral("a & b"));
    EXPECT_TRUE(std::isnan(h2.par())) << "not numeric";
    EXPECT_TRUE(std::isnan(h2.course_hole())) << "hexadecimal is no feed number, as in every reader";
    // Exponents are accepted: 1e3 is 1000.
    EXPECT_EQ(h2.yards(), 1000);
    EXPECT_EQ(h2.metres(), 0) << "absent reads as 0";
    EXPECT_EQ(h2.comment(), QString());

    ASSERT_EQ(namesOf(r), (QStringList{"A", "B"}));
    const auto& a = r.playersVector()[0]->scoreVector();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0]->hole_no(), 1);
    EXPECT_EQ(a[1]->hole_no(), 2);
    // A leading plus sign is accepted, so "+1" reads as 1.
    EXPECT_EQ(a[1]->topar(), 1);
    const PlayoffPlayerData& b = *r.playersVector()[1];
    EXPECT_TRUE(std::isnan(b.id()));
    EXPECT_EQ(b.scoreVector()[0]->score(), 0);
    // The value comes from the topar attribute itself. A lone minus sign is not a number and gives
    // NaN, while the empty score beside it gives 0.
    EXPECT_TRUE(std::isnan(b.scoreVector()[0]->topar()));
    // The stamp has no zone and is read as UTC.
    EXPECT_EQ(shell->playOffLastUpdated, QDateTime(QDate(2011, 7, 17), QTime(18, 45, 10), QTimeZone::utc()));
}

// A document without a playoff, or one whose playoff lacks a part the record needs: the cached
// record again while it has holes, otherwise the "playoff" panel; the cache is never touched.
TEST_F(PlayoffReaderTest, DocumentsWithoutAUsablePlayoffHandTheCacheOrShowThePanel) {
    const QByteArray good = R"(<playoffs last_updated="2011-07-17T18:00:00"><playoff status="Complete" winner="W">
        <description>d</description><holes count="1"><hole no="1"/></holes>
        <players count="1"><player id="1" name="W"/></players></playoff></playoffs>)";
    // This one is usable: description, holes and players are all present, only without entries. It
    // is stored as a record with no holes, which a later failed read cannot fall back on.
    const QByteArray noHoles = R"(<playoffs><playoff status="Pending"><description/><holes count="0"/>
        <players count="0"/></playoff></playoffs>)";
    // The stamp reaches the shell once a playoff element is found directly under the root, before
    // its parts are checked. Hence a document with a stamp but no playoff leaves the shell's time
    // alone, while one that lacks only its players still changes it.
    struct Case {
        const char* what;
        QByteArray body;
        bool stampsTheShell; // the document's stamp is taken before the read fails
    } unusable[] = {
        {"empty reply", QByteArray(), false},
        {"no playoff", R"(<playoffs last_updated="2011-07-18T09:00:00"/>)", false},
        {"playoff in a nested element only", R"(<playoffs><round><playoff/></round></playoffs>)", false},
        {"no description", R"(<playoffs last_updated="2011-07-18T09:00:00"><playoff><holes/><players/></playoff></playoffs>)", true},
        {"no holes", R"(<playoffs last_updated="2011-07-18T09:00:00"><playoff><description/><players/></playoff></playoffs>)", true},
        {"no players", R"(<playoffs last_updated="2011-07-18T09:00:00"><playoff><description/><holes/></playoff></playoffs>)", true},
        {"malformed", "<playoffs><playoff>", false},
    };
    // "later" equals the stamp written in the unusable documents, and "earlier" is the value put
    // into the shell before each of them, so the final check can tell whether the stamp was taken.
    const QDateTime earlier(QDate(2011, 7, 17), QTime(18, 0), QTimeZone::utc());
    const QDateTime later(QDate(2011, 7, 18), QTime(9, 0), QTimeZone::utc());
    for (const Case& c : unusable) {
        SCOPED_TRACE(c.what);
        for (int cached = 0; cached < 3; ++cached) { // none, one without holes, one with a hole
            SCOPED_TRACE(cached);
            // Starts each round from a blank record. The other two starting states are then
            // reached through real reads, not by setting fields.
            FeedsManagerTestAccess::playoff(*fm) = PlayoffData();
            if (cached == 1)
                request(noHoles);
            if (cached == 2)
                request(good);
            // Set after the preparing requests, because a successful read may have stamped the
            // shell itself.
            shell->playOffLastUpdated = earlier;
            const PlayoffData before = fm->playoffArray();

            request(c.body);
            if (cached == 2) {
                expectHandedTheCache(1);
                EXPECT_EQ(fm->playoffArray().winner(), QStringLiteral("W"));
            } else {
                expectPanel();
            }
            // The list holds pointers, so equality here means the same hole objects are still in
            // place, not merely holes with equal numbers.
            EXPECT_EQ(fm->playoffArray().holesVector(), before.holesVector());
            EXPECT_EQ(fm->playoffArray().status(), before.status());
            EXPECT_EQ(shell->playOffLastUpdated, c.stampsTheShell ? later : earlier);
        }
    }
}

// A load that fails takes the same route; a later good read replaces the record whole.
TEST_F(PlayoffReaderTest, FailedLoadRoutesLikeAnEmptyDocumentAndANewReadReplacesTheRecord) {
    request(R"(<playoffs><playoff status="One" winner="X"><description>first</description>
        <holes count="2"><hole no="1"/><hole no="2"/></holes><players count="1"><player id="1" name="X"/></players>
        </playoff></playoffs>)");
    ASSERT_EQ(fm->playoffArray().holesVector().size(), 2);

    // Loads directly instead of through request(), which would register a normal body and undo the
    // 503. The text "down" must not be read as a document.
    net->setBody(PLAYOFF_URL, "down", 503);
    controller->calls.clear();
    fm->_getFeedURL(QStringLiteral("playoff"), true);
    wait(10);
    expectHandedTheCache(2);

    request(R"(<playoffs><playoff status="Two"><description/><holes count="1"><hole no="9"/></holes>
        <players count="0"/></playoff></playoffs>)");
    const PlayoffData& r = fm->playoffArray();
    EXPECT_EQ(r.status(), QStringLiteral("Two"));
    // The second document has no winner attribute. An empty name shows that "X" from the first
    // read did not survive.
    EXPECT_EQ(r.winner(), QString()) << "nothing of the last read is kept";
    EXPECT_EQ(r.description(), QString());
    EXPECT_EQ(holeNumbers(r), QList<double>{9});
    EXPECT_TRUE(r.playersVector().isEmpty());
}

// The server's clock is not moved here, so the sample still describes the time before the playoff.
// The cache is empty in a fresh fixture, which leaves the panel as the outcome.
TEST_F(PlayoffReaderTest, SampleDocumentBeforeThePlayoffShowsThePanel) {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    ASSERT_TRUE(server.isReady());
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    const auto reply = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("PlayOff"))->urlPath);
    ASSERT_EQ(reply.status, 200);
    request(reply.body);
    expectPanel();
}

} // namespace
