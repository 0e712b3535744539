// The videos reader: the sample's Media RSS through the feed server, namespace matching of the
// item's children, the stream address, items without a group, and documents with nothing to show.
#include "FeedsTestSupport.h"

#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

const QString VIDEOS_URL = QStringLiteral("http://feeds.test/videos.xml");

// Wraps the items in one channel and declares two prefixes, media for the Media RSS namespace and
// x for a foreign one, so that a test can place children of the same name in either.
QByteArray rss(const QString& items) {
    return (QStringLiteral(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:media="http://search.yahoo.com/mrss/" xmlns:x="urn:other"><channel><title>V</title>)") +
            items + QStringLiteral("</channel></rss>"))
        .toUtf8();
}

// One item with a title, a thumbnail and one stream.
QString item(const QString& title, const QString& date, const QString& url = QStringLiteral("http://v.test/a.mp4")) {
    return QStringLiteral(R"(<item><title>%1</title><description>about %1</description><pubDate>%2</pubDate>
<media:thumbnail url="http://v.test/%1.png"/><media:group><media:content url="%3"/></media:group></item>)")
        .arg(title, date, url);
}

// Picks one field out of all rows. A video row holds 0, the stream address, the shortened date,
// the title, the description and the thumbnail address, in fields 0 to 5.
QStringList column(const FeedRows& rows, int field) {
    QStringList out;
    for (const auto& r : rows)
        out << r.value(field).toString();
    return out;
}

class VideosReaderTest : public FeedsFixture {
protected:
    void SetUp() override {
        FeedsFixture::SetUp();
        loadConfig();
    }
    // Empties the recordings but not the cached rows, so a second request runs against what the
    // first one stored.
    void request(const QByteArray& body) {
        net->setBody(VIDEOS_URL, body);
        controller->calls.clear();
        panel->keys.clear();
        fm->_getFeedURL(QStringLiteral("videos"), true);
        wait(10);
    }
    const FeedRows& rows() const { return fm->videosArray(); }
    void expectHandedTheCache(qsizetype n) {
        EXPECT_TRUE(panel->keys.isEmpty());
        // Fatal, as the lines below index the first call; it ends this helper, not the test that
        // called it.
        ASSERT_EQ(controller->calls.size(), 1u);
        EXPECT_EQ(controller->calls[0].op, QStringLiteral("updateContent"));
        EXPECT_EQ(controller->calls[0].arg, QStringLiteral("videos"));
        EXPECT_EQ(controller->calls[0].rows, n);
        EXPECT_EQ(controller->calls[0].list, &fm->videosArray()) << "the cache itself, not a copy";
    }
};

TEST_F(VideosReaderTest, SampleVideosBecomeRowsInReverseFeedOrder) {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    ASSERT_TRUE(server.isReady()) << qPrintable(server.errorString());
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    const auto reply = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("VideoOnDemand"))->urlPath);
    ASSERT_EQ(reply.status, 200);

    request(reply.body);
    expectHandedTheCache(6);
    // The feed has its newest video first and the rows are stored from the end, so "Round 2
    // highlights" moves from first to last.
    ASSERT_EQ(column(rows(), 3),
              (QStringList{"Course guide: the front nine", "Course guide: the back nine", "The opening tee shot",
                           "Round 1 highlights", "Eagle at the 7th", "Round 2 highlights"}));
    const FeedRow& top = rows().back(); // the feed's first item
    ASSERT_EQ(top.size(), 6);
    EXPECT_EQ(top[0].toInt(), 0);
    // The first content of the group, its escaped ampersand turned into a plain one.
    EXPECT_TRUE(top[1].toString().endsWith("/media/testcard.mp4?quality=high&format=mp4")) << qPrintable(top[1].toString());
    EXPECT_TRUE(top[1].toString().startsWith("http")) << "addresses point back at the server";
    EXPECT_EQ(top[4].toString(), QStringLiteral("The best of a breezy second day."));
    EXPECT_TRUE(top[5].toString().endsWith("/pics/videos/1.png")) << qPrintable(top[5].toString());
    // Dates are the first 11 characters of the RFC 822 date: day name, comma, day, month.
    for (const QString& d : column(rows(), 2))
        EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2}$").match(d).hasMatch()) << qPrintable(d);
    // The sample has two videos on each of its two latest days.
    EXPECT_EQ(rows()[5][2], rows()[4][2]);
    EXPECT_EQ(rows()[3][2], rows()[2][2]);
    EXPECT_NE(rows()[4][2], rows()[3][2]);
}

TEST_F(VideosReaderTest, ItemChildrenMatchInMediaOrNoNamespaceAndTheLaterWins) {
    // In the first item the foreign title is passed over and the media one, coming later, replaces
    // "First"; its %20 and %u2013 turn into a space and a dash. The thumbnail inside the group is
    // not a child of the item and does not count. The stream is the first content of the first
    // group, and the "&AMP;" left after parsing becomes "&".
    request(rss(QStringLiteral(R"(
<item><title>First</title><x:title>Foreign</x:title><media:title>Round%202%20%u2013%20best</media:title>
 <thumbnail url="http://v.test/plain.png"/><x:thumbnail url="http://v.test/foreign.png"/>
 <media:group><media:thumbnail url="http://v.test/in-group.png"/>
  <media:content url="http://v.test/1.mp4?a=1&amp;AMP;b=2"/><media:content url="http://v.test/second.mp4"/></media:group>
 <media:group><media:content url="http://v.test/other-group.mp4"/></media:group>
 <pubDate>Thu, 14 Jul 2011 10:00:00 GMT</pubDate><description>d &lt;b&gt;</description></item>
<item><title>No group</title><pubDate>Fri, 15 Jul 2011 10:00:00 GMT</pubDate></item>
<item><media:group><media:content url="http://v.test/bare.mp4"/></media:group></item>)")));
    // Three items give two rows, because the one without a group has no stream to play and is
    // dropped.
    expectHandedTheCache(2);
    // Rows from the last item: the bare one first; it inherits nothing from its neighbours.
    EXPECT_EQ(rows()[0], (FeedRow{0, "http://v.test/bare.mp4", "", "", "", ""}));
    EXPECT_EQ(rows()[1], (FeedRow{0, "http://v.test/1.mp4?a=1&b=2", "Thu, 14 Jul", QString::fromUtf8("Round 2 \u2013 best"),
                                  "d <b>", "http://v.test/plain.png"}));
}

TEST_F(VideosReaderTest, NothingToShowGivesTheLastRowsOrThePanel) {
    struct Case {
        const char* name;
        QByteArray body;
    };
    const Case cases[] = {
        {"no items", rss(QString())},
        {"no item has a group", rss(QStringLiteral("<item><title>T</title></item>"))},
        {"items outside a channel", QByteArrayLiteral("<rss><item><media:group xmlns:media=\"m\"><media:content "
                                                      "url=\"http://v.test/a.mp4\"/></media:group></item></rss>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice. With the cache emptied here, there is nothing to fall back on and
        // the panel is shown. After a good read has stored "Kept", the same document leaves that
        // row in place and hands the cache over again.
        FeedsManagerTestAccess::rows(*fm, QStringLiteral("videos")).clear();
        request(c.body);
        EXPECT_TRUE(controller->calls.empty());
        EXPECT_EQ(panel->keys, QStringList{QStringLiteral("videos")});
        panel->removeContent();

        request(rss(item("Kept", "Thu, 14 Jul 2011 10:00:00 GMT")));
        expectHandedTheCache(1);
        request(c.body);
        expectHandedTheCache(1);
        EXPECT_EQ(rows()[0][3].toString(), QStringLiteral("Kept"));
    }
}

TEST_F(VideosReaderTest, RelativeAddressesResolveAndDatesAreCutBetweenCharacters) {
    // Both characters take two UTF-16 units and share the first one. "Thu, 14 Ju" is 10 units
    // long, so a plain cut at 11 would leave the same half character in both dates and make them
    // equal.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"), wink = QString::fromUtf8("\xF0\x9F\x98\x89");
    request(rss(item("a", "Thu, 14 Ju" + grin + " 2011", QStringLiteral("media/a.mp4")) +
                item("b", "Thu, 14 Ju" + wink + " 2011", QStringLiteral("rtmp://live.test/app/b")) +
                QStringLiteral(R"(<item><media:thumbnail url="/pics/c.png"/><media:group><media:content url="c.mp4"/></media:group></item>)")));
    expectHandedTheCache(3);
    // "media/a.mp4" and "c.mp4" are completed with the feed's host, while the rtmp address has a
    // scheme of its own and stays as written.
    EXPECT_EQ(column(rows(), 1), (QStringList{"http://feeds.test/c.mp4", "rtmp://live.test/app/b", "http://feeds.test/media/a.mp4"}));
    EXPECT_EQ(column(rows(), 5), (QStringList{"http://feeds.test/pics/c.png", "http://v.test/b.png", "http://v.test/a.png"}));
    // A character the 11th unit falls in is kept whole, so the two days stay two groups.
    EXPECT_EQ(rows()[2][2].toString(), "Thu, 14 Ju" + grin);
    EXPECT_EQ(rows()[1][2].toString(), "Thu, 14 Ju" + wink);
}

} // namespace
