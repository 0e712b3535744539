// The News tab's readers: the sample's news, article, bulletins and weather documents read into
// rows, fields taken by position, documents that hold nothing, and unusable articles.
#include "FeedsTestSupport.h"

#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"

#include <QRegularExpression>
#include <QUrlQuery>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// These addresses belong to the fake network. request() passes them through
// FeedsManager::buildRequestUrl before registering a body, so the weather address can carry its
// own query string.
const QString NEWS_URL = QStringLiteral("http://feeds.test/news.xml");
const QString BULLETINS_URL = QStringLiteral("http://feeds.test/bulletins.xml");
const QString WEATHER_URL = QStringLiteral("http://feeds.test/weather.xml?lang=en");
// Goes into article queries wrapped in braces, as newsid={...}. The sample server answers that
// query with the article "Course in peak condition".
const QString GUID = QStringLiteral("66F0701C-341B-4EA6-9216-3BA0D179BA83");

// Also keeps the rows of sub-screen replies, which are built for the call only.
class CapturingController : public RecordingController {
public:
    // The base class records the call first, so onlyCall() still counts it. The copy then replaces
    // the rows of the previous reply, so a test reads the rows of its latest request.
    void updateSubScreenContent(const FeedRows& rows, const QString& type) override {
        RecordingController::updateSubScreenContent(rows, type);
        subScreenRows = rows;
    }
    FeedRows subScreenRows;
};

// Runs each news, bulletins and weather body through the real FeedsManager over a fake network,
// then looks at what reached the recording controller or panel. Bodies are either written inline
// or fetched from a FeedServer that reads the sample directory.
class NewsReadersTest : public FeedsFixture {
protected:
    std::unique_ptr<feedserver::FeedServer> server;
    // Points at the same object as the fixture's controller. That pointer gives the recorded
    // calls, and this one gives access to subScreenRows.
    std::shared_ptr<CapturingController> capture;

    // The fixture's set-up with a controller that keeps the article row: the feeds manager holds
    // on to the controller it finds when it is made.
    void SetUp() override {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual);
        net = std::make_shared<rt::FakeNetwork>();
        log = std::make_shared<rt::DebugLog>(true);
        platform->setNetwork(net);
        platform->setLog(log);
        platform->scheduler().setWallTime(uk(2011, 7, 10, 12));
        context = std::make_unique<AppContext>(*platform);
        capture = std::make_shared<CapturingController>();
        controller = capture;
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
        // Needs configPath and the shell to be set on the manager, so it comes after both.
        loadConfig();
        server = std::make_unique<feedserver::FeedServer>(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // server that could not read its sample.
        ASSERT_TRUE(server->isReady()) << qPrintable(server->errorString());
        // A fixed base date keeps the dates the server writes into its documents independent of
        // the day the tests run. It falls in July, which the BST check on the bulletins relies on.
        server->setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    }
    // Uses EXPECT rather than ASSERT because the function returns a value, and ASSERT needs a void
    // function. An unknown feed name therefore falls through with an empty path and shows up as
    // failed expectations instead of a null dereference.
    QByteArray sample(const QString& configName, const QUrlQuery& query = QUrlQuery()) {
        const auto* feed = feedserver::SampleLayout::feedByName(configName);
        EXPECT_NE(feed, nullptr);
        const auto reply = server->get(feed ? feed->urlPath : QString(), query);
        EXPECT_EQ(reply.status, 200);
        return reply.body;
    }
    // Plays one complete load. The query takes part in the faked address as well as in the load,
    // so both must be given the same one. An empty override_ leaves the choice of reader to the
    // feed, while "readNewsArticle" selects the article reader.
    void request(const QString& feed, const QString& url, const QByteArray& body, const QString& query = {},
                 const QString& override_ = {}) {
        net->setBody(FeedsManager::buildRequestUrl(url, feed, query), body);
        // Earlier calls and panel keys are dropped before the load starts, so that onlyCall() and
        // the panel checks see the outcome of this request alone.
        controller->calls.clear();
        panel->keys.clear();
        fm->_getFeedURL(feed, true, query, override_);
        wait(10);
    }
    // Checks that the reply led to exactly one controller call and no panel. The reference points
    // into controller->calls, which request() clears, so a caller must finish with it before
    // making the next request.
    const Call& onlyCall() {
        // Static, so that the reference returned when there was no call stays valid after the
        // function ends. The caller's comparisons then fail normally.
        static const Call none;
        EXPECT_TRUE(panel->keys.isEmpty()) << qPrintable(panel->keys.join(','));
        EXPECT_EQ(controller->calls.size(), 1u);
        return controller->calls.empty() ? none : controller->calls.front();
    }
    // Lists one field down all rows. value(i) gives an empty QVariant when a row is too short, so
    // a missing field shows as an empty string in the comparison instead of stopping the run.
    static QStringList column(const FeedRows& rows, int i) {
        QStringList out;
        for (const auto& r : rows)
            out << r.value(i).toString();
        return out;
    }
};

// Reads the sample list of eight items, each giving a row of eight fields. Row count and field
// count are both 8 here by coincidence, and they are checked separately.
TEST_F(NewsReadersTest, SampleNewsBecomesEightFieldRowsLastItemFirst) {
    request(QStringLiteral("news"), NEWS_URL, sample(QStringLiteral("News")));
    const Call& c = onlyCall();
    EXPECT_EQ(c.op, QStringLiteral("updateContent"));
    EXPECT_EQ(c.arg, QStringLiteral("news"));
    EXPECT_EQ(c.list, &fm->newsArray()) << "the cache itself";
    const FeedRows& rows = fm->newsArray();
    ASSERT_EQ(rows.size(), 8);
    for (const auto& r : rows)
        EXPECT_EQ(r.size(), 8);
    // The first item of the document is the last row: the screen walks the list from its end.
    const FeedRow& top = rows.last();
    // By index the fields are 0 title, 1 description, 2 link, 3 date, 5 and 6 the thumbnail
    // address, and 7 the guid. Screens depend on these positions, so a reader change must keep
    // them.
    EXPECT_EQ(top[0].toString(), QStringLiteral("Anders Nakamura sets the pace at halfway"));
    EXPECT_TRUE(top[1].toString().startsWith(QStringLiteral("Anders Nakamura leads at -13"))) << qPrintable(top[1].toString());
    // The link carries the same identifier as field 7, wrapped in braces, which is the form the
    // article queries in this file use.
    EXPECT_TRUE(top[2].toString().contains(QStringLiteral("newsid={F3F21879-4DB0-E5A5-E6DD-AE32F821AFB5}")));
    EXPECT_FALSE(top[3].toString().contains(QStringLiteral("{{"))) << "the server expanded the date";
    EXPECT_FALSE(top[3].toString().endsWith(QStringLiteral("BST"))) << "the screen adds the suffix";
    EXPECT_TRUE(top[4].toString().startsWith(QStringLiteral("Anders Nakamura reached")));
    EXPECT_TRUE(top[5].toString().endsWith(QStringLiteral("/pics/news/1-thumb.png"))) << qPrintable(top[5].toString());
    EXPECT_EQ(top[6], top[5]);
    EXPECT_EQ(top[7].toString(), QStringLiteral("F3F21879-4DB0-E5A5-E6DD-AE32F821AFB5"));
    // The other end of the reversed list: the document's last item is row 0.
    EXPECT_EQ(rows.first()[0].toString(), QStringLiteral("Welcome to the championship"));
}

TEST_F(NewsReadersTest, NewsAndWeatherFieldsGoByPositionAmongAllItems) {
    // The second item has no description: every later item takes the one after it, the last none.
    request(QStringLiteral("news"), NEWS_URL, R"(<news xmlns:n="urn:x">
 <n:item><title>A</title><description>a</description><guid>1</guid></n:item>
 <item><title>B</title><guid>2</guid><media_thumbnail url="http://p.test/b.png"/></item>
 <item><title>C</title><description>c</description><guid>3</guid></item>
 <other><title>ignored</title></other>
</news>)");
    onlyCall();
    const FeedRows& rows = fm->newsArray();
    // Three rows result: the prefixed n:item counts like a plain item, and the title inside
    // "other" adds nothing. The order is reversed, so C comes first.
    EXPECT_EQ(column(rows, 0), (QStringList{"C", "B", "A"}));
    // The descriptions found are a and c, in that order. Item A takes the first, item B the
    // second, and item C finds none left, which reads as "", c, a once the rows are reversed.
    EXPECT_EQ(column(rows, 1), (QStringList{"", "c", "a"}));
    // The thumbnail stands inside item B, but as the first one found it goes to item A, which is
    // the last row.
    EXPECT_EQ(column(rows, 5), (QStringList{"", "", "http://p.test/b.png"})) << "the only thumbnail goes to the first row";
    EXPECT_EQ(column(rows, 7), (QStringList{"3", "2", "1"}));

    request(QStringLiteral("weather"), WEATHER_URL, R"(<weather>
 <Weather timestamp="14072011T091500"><DayTempCelcius>21</DayTempCelcius><Forecast>sunny</Forecast></Weather>
 <Weather timestamp="bad"><DayTempCelcius>17</DayTempCelcius><NightTempCelcius>9</NightTempCelcius></Weather>
</weather>)");
    onlyCall();
    const FeedRows& w = fm->weatherArray();
    ASSERT_EQ(w.size(), 2);
    // The stamp is day, month, year, then time: 14072011T091500 is 14 July 2011 at 09:15, taken as
    // UTC.
    EXPECT_EQ(w[0][0].toDateTime(), QDateTime(QDate(2011, 7, 14), QTime(9, 15), QTimeZone::utc()));
    // A stamp that does not parse leaves an invalid date in the row. The row itself is kept with
    // its temperatures.
    EXPECT_FALSE(w[1][0].toDateTime().isValid());
    EXPECT_EQ(column(w, 1), (QStringList{"21", "17"}));
    // Weather rows keep document order, unlike news. The 9 was written in the second element but
    // is the first night temperature found, so row 0 gets it.
    EXPECT_EQ(column(w, 2), (QStringList{"9", ""})) << "the only night temperature is the first row's";
    EXPECT_EQ(column(w, 3), (QStringList{"sunny", ""}));
}

// Follows an article from query to sub-screen. The article reader hands its row to
// updateSubScreenContent, and the news list cache stays out of it.
TEST_F(NewsReadersTest, SampleArticleIsOneRowWithItsTextUnescaped) {
    const QString query = QStringLiteral("newsid={") + GUID + QStringLiteral("}");
    request(QStringLiteral("news"), NEWS_URL, sample(QStringLiteral("News"), QUrlQuery(query)), query,
            QStringLiteral("readNewsArticle"));
    const Call& c = onlyCall();
    EXPECT_EQ(c.op, QStringLiteral("updateSubScreenContent"));
    EXPECT_EQ(c.arg, QStringLiteral("newsArticle"));
    ASSERT_EQ(c.rows, 1);
    // Checks the parameter's name alone, so the test holds whether or not the braces around the
    // value are percent-encoded in the address.
    EXPECT_TRUE(lastRequest().contains(QStringLiteral("newsid="))) << qPrintable(lastRequest());
    EXPECT_TRUE(fm->newsArray().isEmpty()) << "an article is not a news list";
    ASSERT_EQ(capture->subScreenRows.size(), 1);
    const FeedRow& sampleRow = capture->subScreenRows.first();
    // An article row is shorter than a list row: title, text, picture address, date.
    ASSERT_EQ(sampleRow.size(), 4);
    EXPECT_EQ(sampleRow[0].toString(), QStringLiteral("Course in peak condition"));
    EXPECT_TRUE(sampleRow[1].toString().startsWith(QStringLiteral("After a dry spring the links are running fast.\n\nThe rough")))
        << qPrintable(sampleRow[1].toString());
    EXPECT_TRUE(sampleRow[2].toString().endsWith(QStringLiteral("/pics/news/5.png")));
    EXPECT_FALSE(sampleRow[3].toString().isEmpty());

    // Only the first item is read, with the first picture; both cases of %u decode; anything
    // that is not a whole escape stays as written.
    request(QStringLiteral("news"), NEWS_URL, R"(<news><item>
 <title>T &amp; co</title><text>A%20b%0A%u201Cq%U201D %zz 100% %u12</text>
 <media_content url="http://p.test/1.png"/><media_content url="http://p.test/2.png"/>
 <pubDate>Thu, 14 Jul 2011 09:05</pubDate></item><item><title>second</title></item></news>)",
            query, QStringLiteral("readNewsArticle"));
    // The second reply has replaced the captured rows, so the row read below belongs to the inline
    // document. Its second item adds no row.
    ASSERT_EQ(onlyCall().rows, 1);
    const FeedRow& row = capture->subScreenRows.first();
    EXPECT_EQ(row[0].toString(), QStringLiteral("T & co"));
    // %20 becomes a space, %0A a line feed, and %u201C and %U201D the curly quotes. %zz has no hex
    // digits, "100% " has a space after the sign, and %u12 has two of its four digits, so those
    // three are left alone.
    EXPECT_EQ(row[1].toString(), QStringLiteral("A b\n\u201Cq\u201D %zz 100% %u12"));
    EXPECT_EQ(row[2].toString(), QStringLiteral("http://p.test/1.png"));
    EXPECT_EQ(row[3].toString(), QStringLiteral("Thu, 14 Jul 2011 09:05"));
}

TEST_F(NewsReadersTest, SampleBulletinsInFeedOrderWithFormattedDates) {
    // Pins the local time zone, because bulletin dates are formatted in the phone's time and the
    // expected texts end in BST. Without it the result would depend on the machine running the
    // test.
    PhoneZone zone("Europe/London");
    request(QStringLiteral("bulletins"), BULLETINS_URL, sample(QStringLiteral("Bulletin")));
    const Call& c = onlyCall();
    EXPECT_EQ(c.arg, QStringLiteral("bulletins"));
    EXPECT_EQ(c.list, &fm->bulletinsArray());
    const FeedRows& rows = fm->bulletinsArray();
    ASSERT_EQ(rows.size(), 5);
    // Bulletins keep the order of the document, so the first bulletin is row 0, the opposite of
    // the news list.
    EXPECT_EQ(rows.first()[0].toString(), QStringLiteral("Round 3 tee times are on the Tee Times page."));
    EXPECT_TRUE(rows.last()[0].toString().startsWith(QStringLiteral("The practice ground")));
    static const QRegularExpression line(
        QStringLiteral("^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d BST$"));
    for (const auto& r : rows)
        EXPECT_TRUE(line.match(r[1].toString()).hasMatch()) << qPrintable(r[1].toString());

    // A UTC stamp shown in the phone's time (summer time in London), and a broken one shows no date.
    request(QStringLiteral("bulletins"), BULLETINS_URL, R"(<b:bulletins xmlns:b="urn:b">
 <b:bulletin timestamp="2011-07-14T09:05:00">X &lt;first&gt;</b:bulletin>
 <bulletin timestamp="14/07/2011">Y</bulletin>
</b:bulletins>)");
    onlyCall();
    const FeedRows& two = fm->bulletinsArray();
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0][0].toString(), QStringLiteral("X <first>"));
    // The stamp has no zone and is read as 09:05 UTC. London is one hour ahead in July, which
    // gives 10:05 BST.
    EXPECT_EQ(two[0][1].toString(), QStringLiteral("Thu 14 Jul 2011 10:05:00 BST"));
    EXPECT_EQ(two[1][0].toString(), QStringLiteral("Y"));
    // 14/07/2011 is not in the expected stamp format. The bulletin keeps its row and its text, and
    // only the date is left empty.
    EXPECT_EQ(two[1][1].toString(), QString()) << "not the phone's own date";
}

TEST_F(NewsReadersTest, SampleWeatherInFeedOrder) {
    request(QStringLiteral("weather"), WEATHER_URL, sample(QStringLiteral("Weather")));
    const Call& c = onlyCall();
    EXPECT_EQ(c.arg, QStringLiteral("weather"));
    EXPECT_EQ(c.list, &fm->weatherArray());
    const FeedRows& rows = fm->weatherArray();
    ASSERT_EQ(rows.size(), 2); // today's, then the last round's
    const FeedRow& now = rows.first();
    // By index the fields are 0 time stamp, 1 day temperature, 2 night temperature, 3 forecast
    // text, 4 the forecast as one word without spaces, and 5 wind.
    ASSERT_EQ(now.size(), 6);
    EXPECT_TRUE(now[0].toDateTime().isValid());
    EXPECT_EQ(now[1].toString(), QStringLiteral("21"));
    EXPECT_EQ(now[2].toString(), QStringLiteral("13"));
    EXPECT_EQ(now[3].toString(), QStringLiteral("sunny intervals"));
    EXPECT_EQ(now[4].toString(), QStringLiteral("sunnyintervals"));
    EXPECT_EQ(now[5].toString(), QStringLiteral("12 mph SW"));
    EXPECT_EQ(column(rows, 3), (QStringList{"sunny intervals", "light rain"}));
    EXPECT_TRUE(rows[1][0].toDateTime().isValid());
}

// Documents without the reader's elements: the cached rows again, or the page's panel.
TEST_F(NewsReadersTest, EmptyDocumentsTakeTheFailureRoutes) {
    // "empty" is a body in which the feed's reader finds none of its elements, and "full" is a
    // very small one that yields a single row.
    struct Case {
        const char* feed;
        QString url;
        const char* empty;
        const char* full;
    };
    // The news body has a title outside any item. The weather body has a lower-case child, which
    // does not count as Weather because element names are matched with their case. A bare Weather
    // element is enough for a row.
    const Case cases[] = {
        {"news", NEWS_URL, "<news><title>x</title></news>", "<news><item><title>A</title></item></news>"},
        {"bulletins", BULLETINS_URL, "<bulletins/>", "<bulletins><bulletin>A</bulletin></bulletins>"},
        {"weather", WEATHER_URL, "<weather><weather/></weather>", "<weather><Weather/></weather>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.feed);
        const QString feed = QString::fromLatin1(k.feed);
        // The panel is the outcome when there are no cached rows to fall back on, so each case
        // starts with its cache cleared.
        FeedsManagerTestAccess::rows(*fm, feed).clear();
        for (const QByteArray& body : {QByteArray(k.empty), QByteArray("")}) {
            request(feed, k.url, body);
            EXPECT_TRUE(controller->calls.empty());
            EXPECT_EQ(panel->keys, QStringList{feed});
        }
        // Fills the cache with one row, so that the same empty body sent next takes the other
        // route.
        request(feed, k.url, k.full);
        ASSERT_EQ(controller->calls.size(), 1u);
        // Kept as a pointer so the later check can compare addresses: the controller must be
        // handed this very list again, still holding its one row.
        const FeedRows* cache = fm->rowsCache(feed);
        ASSERT_EQ(cache->size(), 1);
        request(feed, k.url, k.empty);
        ASSERT_EQ(controller->calls.size(), 1u);
        EXPECT_EQ(controller->calls[0].op, QStringLiteral("updateContent"));
        EXPECT_EQ(controller->calls[0].list, cache) << "the cached rows again";
        EXPECT_EQ(cache->size(), 1);
        EXPECT_TRUE(panel->keys.isEmpty());
    }
}

TEST_F(NewsReadersTest, UnusableArticlesShowTheNewsPanel) {
    const QString query = QStringLiteral("newsid={") + GUID + QStringLiteral("}");
    // No item at all, a reply of zero length, and a document cut off before its closing tags. In
    // the last one a title was already there, yet no partial article is shown.
    for (const char* body : {"<news/>", "", "<news><item><title>T</title>"}) {
        SCOPED_TRACE(body);
        request(QStringLiteral("news"), NEWS_URL, body, query, QStringLiteral("readNewsArticle"));
        EXPECT_TRUE(controller->calls.empty());
        EXPECT_EQ(panel->keys, QStringList{QStringLiteral("news")});
    }
}

TEST_F(NewsReadersTest, AnArticleWithoutAPictureIsItsTextAlone) {
    const QString query = QStringLiteral("newsid={") + GUID + QStringLiteral("}");
    request(QStringLiteral("news"), NEWS_URL,
            "<news><item><title>T</title><text>x</text><pubDate>Thu</pubDate></item></news>", query,
            QStringLiteral("readNewsArticle"));
    ASSERT_EQ(onlyCall().rows, 1);
    // The picture field stays in place as an empty string, so the date keeps index 3.
    EXPECT_EQ(capture->subScreenRows.first(), (FeedRow{"T", "x", "", "Thu"}));
}

TEST_F(NewsReadersTest, RelativeAddressesResolveAgainstTheFeedThatCarriedThem) {
    request(QStringLiteral("news"), NEWS_URL, R"(<news>
<item><title>A</title><link>story.html?id=1</link><media_thumbnail url="pics/a.png"/></item>
<item><title>B</title><link>http://elsewhere.test/b</link><media_thumbnail url="/http://pics.test/b.png"/></item>
<item><title>C</title><link>/c</link><media_thumbnail url="//cdn.test/c.png"/></item></news>)");
    ASSERT_EQ(onlyCall().rows, 3);
    const FeedRows& rows = fm->newsArray(); // last item first
    EXPECT_EQ(column(rows, 5), (QStringList{"http://cdn.test/c.png", "http://pics.test/b.png", "http://feeds.test/pics/a.png"}));
    EXPECT_EQ(column(rows, 6), column(rows, 5));
    // Links follow the same base: /c starts at the host's root, a full address is left as it is,
    // and story.html?id=1 keeps its query.
    EXPECT_EQ(column(rows, 2), (QStringList{"http://feeds.test/c", "http://elsewhere.test/b", "http://feeds.test/story.html?id=1"}));

    const QString query = QStringLiteral("newsid={") + GUID + QStringLiteral("}");
    request(QStringLiteral("news"), NEWS_URL, R"(<news><item><title>T</title><media_content url="../pics/big.png"/></item></news>)",
            query, QStringLiteral("readNewsArticle"));
    ASSERT_EQ(onlyCall().rows, 1);
    // The feed already sits at the root of its host, so the ".." has nothing to climb and is
    // dropped, leaving /pics/big.png.
    EXPECT_EQ(capture->subScreenRows.first()[2].toString(), QStringLiteral("http://feeds.test/pics/big.png"));
}

} // namespace
