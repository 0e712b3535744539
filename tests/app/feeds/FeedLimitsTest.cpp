// What a feed may make the app hold: text cut at a character boundary with an ellipsis, lists cut
// to their first rows, documents refused over their byte limit.
#include "FeedsTestSupport.h"

#include "app/feeds/FeedLimits.h"

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// One code unit long, so a cut text has room for at most limit - 1 units of the original.
const QString ELLIPSIS = QString(QChar(0x2026));

TEST(FeedLimits, TextIsCutAtACharacterBoundaryWithAnEllipsis) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
    const QString accented = QStringLiteral("e") + QChar(0x0301);  // a base and its mark
    // Limits count UTF-16 code units and include the ellipsis. "Championship" at 6 keeps five
    // letters. With the face at 6 there is also room for five units, but the fifth would be half
    // of the pair, so only "abcd" stays and the result is 5 long.
    struct Case {
        QString in;
        qsizetype limit;
        QString out;
    } cases[] = {
        {"Open", 10, "Open"},
        {"Open", 4, "Open"},
        {"Championship", 6, "Champ" + ELLIPSIS},
        {"abcd" + face + "xyz", 6, "abcd" + ELLIPSIS},  // the pair would be split at 5
        {"abc" + accented + "xyz", 5, "abc" + ELLIPSIS}, // the mark stays with its base
        {"", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const QString out = FeedLimits::capped(c.in, c.limit);
        EXPECT_EQ(out, c.out);
        // Not an equality, because backing off to keep a pair or a mark whole leaves the result
        // shorter than the limit.
        EXPECT_LE(out.size(), c.limit);
    }
    // Ten megabytes cost no more than their head.
    const QString huge(10 * 1024 * 1024, QChar('x'));
    // A run of plain letters gives no reason to back off, so the cut texts fill their limits
    // exactly.
    EXPECT_EQ(FeedLimits::body(huge).size(), FeedLimits::BODY_LIMIT);
    EXPECT_EQ(FeedLimits::name(huge), QString(FeedLimits::NAME_LIMIT - 1, QChar('x')) + ELLIPSIS);
    EXPECT_EQ(FeedLimits::title(huge).size(), FeedLimits::TITLE_LIMIT);
}

// Checks the same limits from the outside: a reply goes through the manager and its reader, and
// the stored rows are measured.
class FeedLimitsReaderTest : public FeedsFixture {
protected:
    void SetUp() override {
        FeedsFixture::SetUp();
        platform->setStore(std::make_shared<rt::MemoryStore>()); // the leaderboard prunes the follows
        loadConfig();
    }
    // Old calls and panels are cleared first, so what a test finds afterwards comes from this
    // load. The load is forced, because the stamp does not change between two requests for the
    // same feed.
    void request(const QString& feed, const QString& url, const QByteArray& body) {
        net->setBody(url, body);
        controller->calls.clear();
        panel->keys.clear();
        fm->_getFeedURL(feed, true);
        wait(10);
    }
};

TEST_F(FeedLimitsReaderTest, AMegabyteWordInTheNewsIsCutBeforeAnyScreenSeesIt) {
    // About 1.6 million bytes in all with the body used twice, which must stay under
    // DOCUMENT_LIMIT, or the document would be refused before any text was cut.
    const QByteArray word(1 << 20, 'w');
    const QByteArray body(300000, 'b');
    request(QStringLiteral("news"), QStringLiteral("http://feeds.test/news.xml"),
            "<rss><item><title>" + word + "</title><description>" + body + "</description><text>" + body +
                "</text></item></rss>");
    ASSERT_EQ(fm->newsArray().size(), 1);
    const FeedRow& row = fm->newsArray().first();
    EXPECT_EQ(row[0].toString().size(), FeedLimits::TITLE_LIMIT);
    EXPECT_TRUE(row[0].toString().endsWith(ELLIPSIS));
    // The two long texts land in columns 1 and 4, and each is cut to the limit by itself.
    EXPECT_EQ(row[1].toString().size(), FeedLimits::BODY_LIMIT);
    EXPECT_EQ(row[4].toString().size(), FeedLimits::BODY_LIMIT);
}

TEST_F(FeedLimitsReaderTest, LongListsKeepTheirFirstRows) {
    QByteArray news = "<rss>", bulletins = "<bulletins>", board = "<root><leaderboard>";
    // The count must exceed ROWS_LIMIT for anything to be cut. Numbering from 0 shows which end of
    // the list was kept.
    for (int i = 0; i < 5000; ++i) {
        const QByteArray n = QByteArray::number(i);
        news += "<item><title>story " + n + "</title></item>";
        bulletins += "<bulletin timestamp=\"\">line " + n + "</bulletin>";
        board += "<player id=\"" + n + "\" name=\"P" + n + "\" position_int=\"" + n + "\"/>";
    }
    request(QStringLiteral("news"), QStringLiteral("http://feeds.test/news.xml"), news + "</rss>");
    ASSERT_EQ(fm->newsArray().size(), FeedLimits::ROWS_LIMIT);
    // News rows are held in reverse, so the first item of the document is the last row. Bulletins
    // below keep document order and have it first.
    EXPECT_EQ(fm->newsArray().last()[0].toString(), QStringLiteral("story 0")) << "the top story is kept";

    request(QStringLiteral("bulletins"), QStringLiteral("http://feeds.test/bulletins.xml"), bulletins + "</bulletins>");
    ASSERT_EQ(fm->bulletinsArray().size(), FeedLimits::ROWS_LIMIT);
    EXPECT_EQ(fm->bulletinsArray().first()[0].toString(), QStringLiteral("line 0"));

    rt::XmlDocument doc;
    ASSERT_TRUE(doc.parse(board + "</leaderboard></root>"));
    // The reader is run directly on a parsed document, with no request and so no byte limit in the
    // way.
    fm->_readXMLManager(QStringLiteral("leaderboard"))(*fm, doc);
    EXPECT_EQ(fm->leaderboardArray().size(), FeedLimits::ROWS_LIMIT);
}

TEST_F(FeedLimitsReaderTest, ADocumentOverTheByteLimitIsAFailedLoad) {
    QByteArray news = "<rss><item><title>kept</title></item></rss>";
    request(QStringLiteral("news"), QStringLiteral("http://feeds.test/news.xml"), news);
    ASSERT_EQ(fm->newsArray().size(), 1);
    // The title alone is DOCUMENT_LIMIT bytes long, so the tags around it take the document over
    // the limit.
    news = "<rss><item><title>" + QByteArray(FeedLimits::DOCUMENT_LIMIT, 'x') + "</title></item></rss>";
    request(QStringLiteral("news"), QStringLiteral("http://feeds.test/news.xml"), news);
    ASSERT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->calls.front().arg, QStringLiteral("news")) << "the cached rows again";
    // The refused document has not touched the rows of the load before it.
    EXPECT_EQ(fm->newsArray().first()[0].toString(), QStringLiteral("kept"));
}

} // namespace
