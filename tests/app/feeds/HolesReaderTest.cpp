// The holes reader: the sample championship's holes, field conversions and document order, and
// documents that hold no hole.
#include "FeedsTestSupport.h"

#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"

#include <cmath>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// Has to equal the CourseVideos address in configXml; otherwise the body set here would never be
// fetched.
const QString HOLES_URL = QStringLiteral("http://feeds.test/holes.xml");

class HolesReaderTest : public FeedsFixture {
protected:
    // The base comes first, as it creates the network and manager that loadConfig uses. The
    // configuration gives the manager the address behind "holes".
    void SetUp() override {
        FeedsFixture::SetUp();
        loadConfig();
    }
    // Clears the records but not the holes cache, so the checks see this read alone while older
    // rows stay in place for it to replace.
    void request(const QByteArray& body) {
        net->setBody(HOLES_URL, body);
        controller->calls.clear();
        panel->keys.clear();
        fm->_getFeedURL(QStringLiteral("holes"), true);
        wait(10);
    }
    void expectHandedTheCache(qsizetype rows) {
        EXPECT_TRUE(panel->keys.isEmpty());
        // Stops here on a wrong count, since the lines below index the first call.
        ASSERT_EQ(controller->calls.size(), 1u);
        EXPECT_EQ(controller->calls[0].op, QStringLiteral("updateContent"));
        EXPECT_EQ(controller->calls[0].arg, QStringLiteral("holes"));
        EXPECT_EQ(controller->calls[0].rows, rows);
        EXPECT_EQ(controller->calls[0].list, &fm->holesArray()) << "the cache itself, not a copy";
    }
};

TEST_F(HolesReaderTest, SampleFinalHolesGiveEighteenRowsInCourseOrder) {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    ASSERT_TRUE(server.isReady()) << qPrintable(server.errorString());
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    // One hour past the end of the championship, which puts the server in the Final state and
    // gives the holes their finished statistics.
    server.setNow(server.calendar().championshipEnd().addSecs(3600));
    ASSERT_EQ(server.state(), feedserver::ChampionshipState::Final);
    const auto reply = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("CourseVideos"))->urlPath);
    ASSERT_EQ(reply.status, 200);

    request(reply.body);
    expectHandedTheCache(18);
    const FeedRows& rows = fm->holesArray();
    for (int i = 0; i < rows.size(); ++i) {
        // Column 0 is the hole number, 1 the video, and 2 to 8 are Eagles, Birdies, Par, Bogeys,
        // DBogey, Average and Rank.
        ASSERT_EQ(rows[i].size(), 9) << "hole " << i + 1;
        EXPECT_EQ(rows[i][0].toInt(), i + 1) << "document order: row k is hole k + 1";
        EXPECT_TRUE(rows[i][1].toString().endsWith(QStringLiteral("/media/bars.mp4")))
            << qPrintable(rows[i][1].toString());
        EXPECT_FALSE(rows[i][1].toString().contains(QStringLiteral("{{"))) << "the server expanded its tokens";
    }
    // <stats Eagles="1" Birdies="82" Par="298" Bogeys="80" DBogey="11" Average="4.04" Rank="4" />
    const QVariantList first = rows[0];
    // mid(2) skips the number and the video, leaving the seven statistics in column order.
    EXPECT_EQ(first.mid(2), (QVariantList{1.0, 82.0, 298.0, 80.0, 11.0, 4.04, 4.0}));
    // Checked apart from the values because QVariant compares across number types: an int 82 would
    // equal 82.0 above.
    EXPECT_EQ(first[2].typeId(), QMetaType::Double) << "the counts are numbers, not texts";
}

TEST_F(HolesReaderTest, FieldsFollowTheNumberRulesAndAnyNamespaceForCourseAndHole) {
    // Mixes prefixed and plain elements on purpose. Only the fourth hole has a prefixed stats
    // element, and the second course has no prefix at all.
    request(R"(<?xml version="1.0"?>
<h:holes xmlns:h="urn:fenmark:holes">
 <h:course>
  <h:hole no="3.7" video="http://media.test/a.mp4">
   <stats Eagles="" Birdies="x1" Par=" 40 " Bogeys="1e1" DBogey="-2" Average="4.5" Rank="12"/>
  </h:hole>
  <hole no="abc"><stats Eagles="2"/></hole>
  <hole no="9" video="v"/>
  <h:hole no="4"><h:stats Eagles="7" Par="7"/></h:hole>
 </h:course>
 <course><hole no="12" video="last"><stats Rank="1"/></hole></course>
</h:holes>)");
    // Four holes from the first course and one from the second.
    expectHandedTheCache(5);
    const FeedRows& rows = fm->holesArray();
    ASSERT_EQ(rows.size(), 5);

    // Blank is 0, other non-numeric text is not a number, the hole number drops its fraction.
    EXPECT_EQ(rows[0][0], QVariant(3));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("http://media.test/a.mp4"));
    EXPECT_EQ(rows[0][2].toDouble(), 0);
    // NaN is not equal even to itself, so a plain comparison could not pass here.
    EXPECT_TRUE(std::isnan(rows[0][3].toDouble()));
    EXPECT_EQ(rows[0][4].toDouble(), 40);
    // Exponents are read: "1e1" is 10. The spaces around " 40 " were likewise ignored one line up.
    EXPECT_EQ(rows[0][5].toDouble(), 10);
    EXPECT_EQ(rows[0][6].toDouble(), -2);
    EXPECT_EQ(rows[0][7].toDouble(), 4.5);
    EXPECT_EQ(rows[0][8].toDouble(), 12);

    // Absent attributes give an empty video and zero counts; an unreadable number gives hole 0.
    EXPECT_EQ(rows[1][0], QVariant(0));
    EXPECT_TRUE(rows[1][1].toString().isEmpty());
    EXPECT_FALSE(rows[1][1].isNull()) << "an empty text, not a null one";
    // Only Eagles is given, so the 2 is followed by six zeros.
    EXPECT_EQ(rows[1].mid(2), (QVariantList{2.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
    // A hole without statistics still takes its place, with nothing counted.
    EXPECT_EQ(rows[2][0], QVariant(9));
    EXPECT_EQ(rows[2].mid(2), (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
    // The statistics element itself must be in no namespace.
    EXPECT_EQ(rows[3][0], QVariant(4));
    // Eagles="7" is in the document, but on h:stats, so the hole counts as one without statistics.
    EXPECT_EQ(rows[3][2].toDouble(), 0);
    // Holes of every course element, in document order.
    EXPECT_EQ(rows[4][0], QVariant(12));
    EXPECT_EQ(rows[4][1].toString(), QStringLiteral("last"));
    EXPECT_EQ(rows[4][8].toDouble(), 1);
}

TEST_F(HolesReaderTest, ADocumentWithoutHolesHandsAnEmptyListAndDropsTheOldRows) {
    // Fills the cache with one row, so that the first body below has something to drop.
    request(R"(<holes><course><hole no="1"><stats Par="3"/></hole></course></holes>)");
    expectHandedTheCache(1);

    // No course, a course without holes, and a hole outside any course: the last shows that a hole
    // counts only within a course. From the second body on, the cache is already empty.
    for (const QByteArray& body : {QByteArray("<holes/>"), QByteArray("<holes><course/></holes>"),
                                  QByteArray("<holes><hole no=\"1\"/></holes>")}) {
        SCOPED_TRACE(body.constData());
        request(body);
        // The document is well formed, so an empty list is delivered and no panel is shown. A
        // leaderboard without players behaves differently and takes the failure route.
        expectHandedTheCache(0);
        EXPECT_TRUE(fm->holesArray().isEmpty()) << "a new read replaces the cache, even with nothing";
    }
}

TEST_F(HolesReaderTest, UnreadableDocumentShowsTheHolesPanel) {
    // Cut off before its closing tags, so it cannot be parsed. The fixture is new for each test,
    // so there are no cached holes at this point.
    request("<holes><course><hole no=\"1\">");
    EXPECT_TRUE(controller->calls.empty());
    // Compares the whole list, so a second panel call would fail the test too.
    EXPECT_EQ(panel->keys, QStringList{QStringLiteral("holes")});
}

} // namespace
