// The News tab's screen manager on a launched shell: top stories, the article, bulletins, weather.
#include "../feeds/FeedsTestSupport.h"

#include "app/clock/DigitalClockViewNews.h"
#include "app/components/News_Segment.h"
#include "app/views/NewsArticle.h"
#include "app/views/NewsView.h"
#include "app/views/WeatherScreen.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/store/MemoryStore.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/loaders/PercentLoader.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/components/scroller/Scroller.h"

#include <QSet>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

const QString PROBE = QStringLiteral("http://probe.test/ping");

// Stands in for the content controller: records what the view asks and, like the real one,
// counts the sub-screen and calls the view's article entry point.
class FakeController : public ContentController {
public:
    // The key opens the base constructor, so a test can build its own instance with make_shared
    // and install it in the context as the ContentController.
    FakeController() : ContentController(SingletonKey{}) {}
    // A refused call returns before anything is recorded, so opened and items keep the same length
    // and index n in one matches index n in the other. An accepted call hands the item to the view
    // before returning, so article() is already set when tap() comes back.
    void addSubScreen(const std::shared_ptr<rt::DisplayObject>& item, const QString& type) override {
        if (refuse)
            return;
        opened << type;
        items.push_back(item);
        // This fake only counts up. Closing an article does not lower the number, so a test that
        // opens a second one resets it by hand.
        ++numSubScreens;
        _subScreenAdded = true;
        NewsView::getInstance()->addArticle(item);
    }
    // Only the page name is kept. The view's content stays where it is, so a test that needs an
    // empty page calls removeContent() itself.
    void clearContent(const QString& page, bool) override { cleared << page; }
    void updateContent(const FeedRows&, const QString&) override {}
    bool refuse = false;
    QStringList opened, cleared;
    std::vector<std::shared_ptr<rt::DisplayObject>> items;
};

// Builds the eight columns the view reads by position: title 0, summary 1, link 2, date 3, body 4,
// the same thumbnail in 5 and 6, guid 7. A test that changes the picture has to overwrite both 5
// and 6.
FeedRow story(const QString& title, const QString& thumb, const QString& guid) {
    return {title, title + " summary", "http://news.test/" + guid, "Thu, 14 Jul 2011 09:05", title + " body", thumb,
            thumb, guid};
}

// n stories in the reader's order: the last row is the first story of the feed.
FeedRows stories(int n) {
    // Counting down puts the first story last: stories(3) gives Story 3, Story 2, Story 1. The
    // view shows them the other way round, so list[0] appears as rows()[2], while list[1] is the
    // middle row in both.
    FeedRows rows;
    for (int i = n; i >= 1; --i)
        rows << story(QStringLiteral("Story %1").arg(i), QStringLiteral("http://pics.test/%1.png").arg(i),
                      QStringLiteral("G%1").arg(i));
    return rows;
}

// Runs the real shell and view on a virtual clock and a fake network, with only the content
// controller and the default panel replaced. Tests feed rows straight to the view, press the stage
// at computed points, then read the display objects and what the controller recorded.
class NewsViewTest : public ::testing::Test {
protected:
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<rt::FakeNetwork> net;
    std::shared_ptr<FakeController> controller;
    std::shared_ptr<RecordingPanel> panel;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<NewsView> view;

    void SetUp() override {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, 480, 800);
        // The network's answers are set up before the shell starts, since launching is what asks
        // for them.
        net = answerLaunch(*platform, PROBE);
        // Noon on 15 July 2011 lies between the start and end dates set below, which is what keeps
        // the countdown away by default.
        platform->scheduler().setWallTime(uk(2011, 7, 15, 12));
        context = std::make_unique<AppContext>(*platform);
        controller = std::make_shared<FakeController>();
        panel = std::make_shared<RecordingPanel>();
        // The fakes go into the context before the shell exists, so whatever the shell looks up
        // while launching finds them.
        context->install<ContentController>(controller);
        context->install<DefaultContent>(panel);
        shell = std::make_shared<MainSwf>();
        platform->stage().addChild(shell);
        shell->start();
        // Virtual time, enough for the launch to finish. The assertion after it stops a test from
        // running against a half-started shell.
        wait(4600);
        ASSERT_TRUE(shell->launched());
        view = NewsView::getInstance();
        view->setDocClass(shell);
        // Whatever the launch put on the page is dropped, so a test sees only the rows it adds.
        view->removeContent();
        // Under way: no countdown.
        shell->tournamentStartDate = uk(2011, 7, 14, 6, 30);
        shell->audioEndDate = uk(2011, 7, 17, 20);
    }
    // Releases in order of dependence: the view and shell first, then the fakes, then the context,
    // and the platform last because the others were built on it. The shell is also taken off the
    // stage, which would otherwise keep its own reference to it.
    void TearDown() override {
        view.reset();
        if (shell)
            platform->stage().removeChild(shell);
        shell.reset();
        controller.reset();
        panel.reset();
        context.reset();
        platform.reset();
    }

    void wait(qint64 ms) { platform->scheduler().advance(ms); }
    // Collects the story rows in child order and skips other children. The result is empty when
    // there is no content holder, and it is a snapshot: call it again after the page is rebuilt.
    std::vector<std::shared_ptr<News_Segment>> rows() const {
        std::vector<std::shared_ptr<News_Segment>> out;
        if (view->contentHolder())
            for (const auto& c : view->contentHolder()->children())
                if (auto r = std::dynamic_pointer_cast<News_Segment>(c))
                    out.push_back(r);
        return out;
    }
    // The middle of the width but a fixed 40 pixels down, in stage coordinates. That is inside
    // even the shortest row, which is 100 high. The point goes stale once the list scrolls.
    QPointF centre(const rt::DisplayObject& o) const { return o.localToGlobal(QPointF(o.width() / 2, 40)); }
    void press(QPointF p) { platform->stage().pointerDown(p.x(), p.y()); }
    void lift(QPointF p) { platform->stage().pointerUp(p.x(), p.y()); }
    void tap(QPointF p) {
        press(p);
        lift(p);
    }
    bool busyShown() const { return SpinningLoader::getInstance()->shown(); }
    // Puts the loader up by hand, so that a later busyShown() of false proves the view took it
    // down.
    void showBusy() { SpinningLoader::getInstance()->addLoader(shell, 240, 400); }
    // Null when nothing is open, and also when the current page is of another type, such as the
    // weather screen.
    std::shared_ptr<NewsArticle> article() const { return std::dynamic_pointer_cast<NewsArticle>(view->currentArticle()); }
};

} // namespace

TEST_F(NewsViewTest, TopStoriesInFeedOrderWithTheFirstTallerAndNoScrollerWhenTheyFit) {
    FeedRows list = stories(3);
    // Row 1 is the middle of three, so the bad address belongs to r[1] although the view reverses
    // the list.
    list[1][5] = list[1][6] = QStringLiteral("javascript:alert(1)"); // never fetched
    list[1][0] = QStringLiteral("A longer title that needs a second and a third line to say all it has to say");
    showBusy();
    view->addTopStories(list);

    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]->title(), QStringLiteral("Story 1"));
    EXPECT_EQ(r[2]->title(), QStringLiteral("Story 3"));
    EXPECT_EQ(r[0]->guid(), QStringLiteral("G1"));
    EXPECT_EQ(r[0]->prop("guid").toString(), QStringLiteral("G1"));
    // The feed's date has no zone; the view adds BST to it.
    EXPECT_EQ(r[0]->pubDate(), QStringLiteral("Thu, 14 Jul 2011 09:05 BST"));
    EXPECT_EQ(r[0]->mediaThumb(), QStringLiteral("http://pics.test/1.png"));
    EXPECT_EQ(r[2]->mediaThumb(), QStringLiteral("http://pics.test/3.png"));
    EXPECT_FALSE(r[1]->imageContainer()->loading()) << "only web addresses are loaded";
    EXPECT_EQ(net->requestCount(QStringLiteral("javascript:alert(1)")), 0);
    // The picture is the row height less 7 pixels of padding above and below: 140 - 14 = 126 for
    // the first row, 100 - 14 = 86 for a plain one.
    EXPECT_EQ(r[0]->imageHeight(), 140 - 14);
    EXPECT_EQ(r[2]->imageHeight(), 100 - 14);

    // Each row is its bitmap (15 pixels of gap included) and the live thumbnail; the first is 140
    // high, the long title grows its row, and the rows stack without overlap.
    EXPECT_EQ(r[0]->getChildAt(0)->className(), QStringLiteral("Bitmap"));
    // The background and texts have been drawn into the bitmap and taken off the row. Only the
    // thumbnail stays live, because its picture arrives later.
    EXPECT_FALSE(r[0]->bg()->parent());
    EXPECT_FALSE(r[0]->descriptionText()->parent());
    EXPECT_TRUE(r[0]->imageContainer()->parent());
    EXPECT_NEAR(r[1]->y() - r[0]->y(), 140 + 15, 1);
    EXPECT_GT(r[2]->y() - r[1]->y(), 100 + 15 + 1) << "the long title's row grew";
    EXPECT_EQ(r[0]->x(), 5);

    EXPECT_FALSE(view->scroller());
    EXPECT_EQ(view->contentHolder()->y(), shell->menuHeightTop + 15);
    EXPECT_FALSE(view->clockAdded());
    EXPECT_FALSE(busyShown());
}

TEST_F(NewsViewTest, FlattenedRowsHoldNoLoaderWhateverTheirThumbnailsDo) {
    // Thumbnails that are slow, that fail, and that are no web address at all.
    FeedRows list = stories(3);
    // The reply takes 60 seconds, far beyond the one second this test waits, so this thumbnail is
    // still loading when it is checked.
    net->setBody(QStringLiteral("http://pics.test/1.png"), QByteArray("slow"), 200, 60000);
    net->setBody(QStringLiteral("http://pics.test/2.png"), QByteArray("missing"), 404, 10);
    // list[0] is Story 3, which is shown last, as r[2].
    list[0][5] = list[0][6] = QStringLiteral("pics/relative.png");
    view->addTopStories(list);
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    for (const auto& row : r) {
        SCOPED_TRACE(row->title().toStdString());
        auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(row->getChildAt(0));
        ASSERT_TRUE(bitmap);
        // The thumbnail's square in the row's picture is the plain background: no "0", no bar.
        const QImage& pixels = bitmap->bitmapData()->image();
        const int pad = 7, side = row->imageHeight();
        // A set of the distinct colours in the square: if anything had been drawn over the
        // background there would be two or more.
        QSet<QRgb> colours;
        for (int y = pad; y < pad + side; ++y)
            for (int x = pad; x < pad + side; ++x)
                colours.insert(pixels.pixel(x, y));
        EXPECT_EQ(colours.size(), 1) << "the loader was drawn into the row";
        EXPECT_TRUE(row->imageContainer()->visible()) << "the live thumbnail stays above the picture";
    }
    // Long enough for the 404 after 10 ms to have been handled, too short for the slow picture.
    wait(1000);
    EXPECT_TRUE(r[0]->imageContainer()->loader->visible()) << "the slow one still shows its live loader";
    EXPECT_FALSE(r[1]->imageContainer()->loader->visible()) << "the failed one shows nothing";
    EXPECT_FALSE(r[2]->imageContainer()->loader->visible()) << "nor does the one that is no address";
}

TEST_F(NewsViewTest, TapOpensTheArticleAndClosingMakesTheRowsTappableAgain) {
    view->addTopStories(stories(3));
    const auto r = rows();
    tap(centre(*r[1]));
    ASSERT_EQ(controller->opened, QStringList{"article"});
    EXPECT_EQ(controller->items[0]->prop("guid").toString(), QStringLiteral("G2"));
    EXPECT_FALSE(view->contentHolder()->mouseChildren()) << "no second article while one is open";
    tap(centre(*r[0]));
    EXPECT_EQ(controller->opened.size(), 1);

    // The page waits hidden one screen to the right until its reply.
    auto page = article();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->visible());
    // One stage width, 480, plus the 5 pixel margin.
    EXPECT_EQ(page->x(), 480 + 5);
    showBusy();
    // The reply's columns are title, body, picture and date. The body and picture are empty here
    // to reach the fallback text and the layout without a picture; the markup in the title must
    // come out as plain characters.
    view->updateNewsArticle({{QStringLiteral("A <b>bold</b> & title"), QString(), QString(), QStringLiteral("Thu 14 Jul")}});
    EXPECT_TRUE(page->visible());
    EXPECT_FALSE(busyShown());
    EXPECT_EQ(page->titleText()->text(), QStringLiteral("A <b>bold</b> & title\nThu 14 Jul BST"));
    EXPECT_EQ(page->bodyText()->text(), QStringLiteral("No text available"));
    EXPECT_EQ(page->bodyText()->y(), 20) << "no picture: the text starts at the top";
    EXPECT_TRUE(page->imageContainer()->source().isEmpty());
    EXPECT_FALSE(view->articleScroller());

    view->removeArticle();
    EXPECT_FALSE(page->parent());
    EXPECT_FALSE(view->currentArticle());
    EXPECT_TRUE(view->contentHolder()->mouseChildren());
    // The fake never lowers its count, so it is put back to what it would be with no sub-screen
    // open before the next tap.
    controller->numSubScreens = 0;
    tap(centre(*r[0]));
    EXPECT_EQ(controller->opened.size(), 2);
}

TEST_F(NewsViewTest, ARefusedTapLeavesTheListWorking) {
    // Twelve rows overflow the page, so there is a scroller whose pause state can be checked.
    // Locking the rows or pausing the list before the controller has accepted would leave the page
    // dead here.
    view->addTopStories(stories(12));
    ASSERT_TRUE(view->scroller());
    controller->refuse = true;
    tap(centre(*rows()[0]));
    EXPECT_TRUE(view->contentHolder()->mouseChildren());
    EXPECT_FALSE(view->scroller()->paused());
}

TEST_F(NewsViewTest, LongListScrollsAndADragOpensNothing) {
    view->addTopStories(stories(12));
    auto scroller = view->scroller();
    ASSERT_TRUE(scroller);
    EXPECT_EQ(scroller->y(), shell->menuHeightTop + 15);
    EXPECT_EQ(scroller->content(), view->contentHolder());
    const QPointF at = centre(*rows()[0]);

    // Ten steps of 3 pixels, 34 ms apart, move the finger 30 pixels up in all. That counts as a
    // drag, so the release over a row must not open it.
    press(at);
    for (int i = 1; i <= 10; ++i) {
        platform->stage().pointerMove(at.x(), at.y() - 3 * i);
        wait(34);
    }
    lift({at.x(), at.y() - 30});
    EXPECT_TRUE(controller->opened.isEmpty());
    // Lets the scrolling come to rest before a row's position is read again.
    wait(3000);

    const QPointF second = centre(*rows()[1]);
    press(second);
    // A slip of 3 pixels is still a tap, unlike the 30 above.
    platform->stage().pointerMove(second.x(), second.y() + 3);
    wait(34);
    lift({second.x(), second.y() + 3});
    ASSERT_EQ(controller->opened, QStringList{"article"});
    EXPECT_EQ(controller->items[0]->prop("guid").toString(), QStringLiteral("G2"));
    EXPECT_TRUE(scroller->paused());

    // A long article with a picture scrolls inside its panel.
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("A line of the article's text that wraps. ");
    view->updateNewsArticle({{QStringLiteral("Title"), text, QStringLiteral("http://pics.test/big.png"), QStringLiteral("d")}});
    auto page = article();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->imageContainer()->source(), QStringLiteral("http://pics.test/big.png"));
    EXPECT_EQ(page->imageWidth(), 342);
    EXPECT_EQ(page->imageHeight(), 228);
    // The picture's height of 228 plus the 20 pixels at which the text starts when there is no
    // picture.
    EXPECT_EQ(page->bodyText()->y(), 248);
    ASSERT_TRUE(view->articleScroller());
    EXPECT_TRUE(page->scrollerAdded());

    view->removeArticle();
    EXPECT_FALSE(scroller->paused()) << "the list goes on where it was";
}

TEST_F(NewsViewTest, BulletinsInListOrderTakeNoTaps) {
    FeedRows list;
    // Bulletins have just a title and a date, and are shown in the order given, unlike top
    // stories. The date already ends in BST and must come through unchanged, without a second
    // zone.
    for (int i = 1; i <= 3; ++i)
        list << FeedRow{QStringLiteral("Bulletin %1 & <more>").arg(i), QStringLiteral("Thu 14 Jul 2011 10:0%1:00 BST").arg(i)};
    showBusy();
    view->addBulletins(list);
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]->title(), QStringLiteral("Bulletin 1 & <more>"));
    EXPECT_EQ(r[2]->pubDate(), QStringLiteral("Thu 14 Jul 2011 10:03:00 BST"));
    EXPECT_FALSE(r[0]->arrow_mc()->parent());
    EXPECT_FALSE(r[0]->imageContainer()->parent());
    EXPECT_GT(r[1]->y(), r[0]->y());
    EXPECT_FALSE(busyShown());
    tap(centre(*r[0]));
    EXPECT_TRUE(controller->opened.isEmpty());
}

TEST_F(NewsViewTest, WeatherShowsTheFirstRowOnly) {
    // The update time is given in UTC and shown in the phone's zone: 08:05 UTC on a July day
    // becomes 09:05 BST.
    PhoneZone zone("Europe/London");
    struct Case {
        const char* forecast;
        const char* shown;
    };
    // Only the first letter of a word is raised. The upper-case forecast shows that the other
    // letters are left alone and not lowered.
    for (const Case k : {Case{"light rain", "Light Rain"}, Case{"LIGHT RAIN", "LIGHT RAIN"}}) {
        SCOPED_TRACE(k.forecast);
        view->removeContent();
        showBusy();
        // Columns are time, day and night temperature, forecast, icon label and wind. The second
        // row carries values found nowhere in the first, so a 99 in the details would show that
        // the wrong row was read.
        view->addWeather({{QDateTime(QDate(2011, 7, 14), QTime(8, 5), QTimeZone::utc()), "21", "13", k.forecast,
                           "lightrain", "12 mph SW"},
                          {QDateTime(QDate(2011, 7, 15), QTime(6, 0), QTimeZone::utc()), "99", "98", "sunny", "sunny", "x"}});
        auto screen = std::dynamic_pointer_cast<WeatherScreen>(view->currentArticle());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->forecast(), QString::fromLatin1(k.shown));
        EXPECT_EQ(screen->imageHolder()->currentLabel(), QStringLiteral("lightrain"));
        const QString details = screen->detailsText()->text();
        EXPECT_TRUE(details.startsWith(QString::fromLatin1(k.shown) + "\n\n")) << qPrintable(details);
        EXPECT_TRUE(details.contains(QStringLiteral("Day: 21°C\nNight: 13°C\nWindspeed: 12 mph SW\n\nUpdated: 09:05 BST")))
            << qPrintable(details);
        EXPECT_FALSE(details.contains(QStringLiteral("99")));
        EXPECT_FALSE(busyShown());
    }
    // A forecast without an icon of its own still builds the whole page, on the first frame.
    view->removeContent();
    view->addWeather({{QDateTime(), "5", "1", "volcanic ash", "", "calm"}});
    auto screen = std::dynamic_pointer_cast<WeatherScreen>(view->currentArticle());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->imageHolder()->currentFrame(), 1);
    EXPECT_TRUE(screen->detailsText()->text().startsWith(QStringLiteral("Volcanic Ash")));
}

namespace {

// How many pixels of the icon's frame are the gold of the sun.
int sunPixels(const rt::MovieClip& icon) {
    rt::BitmapData pixels(240, 180, true, 0);
    pixels.draw(icon);
    int n = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if ((pixels.getPixel32(x, y) & 0xFFFFFF) == 0xC9A227)
                ++n;
    return n;
}

} // namespace

TEST_F(NewsViewTest, WeatherIconsKnowTheUsualForecastsByDayAndNightAndNoneIsNeutral) {
    // The expected label is the forecast in lower case with spaces and brackets removed: "Partly
    // cloudy (night)" gives "partlycloudynight".
    struct Case {
        const char* forecast;
        const char* label;
        bool sun;
    } cases[] = {
        {"Clear", "clear", true},
        {"Clear night", "clearnight", false},
        {"Sunny", "sunny", true},
        {"Sunny Intervals", "sunnyintervals", true},
        {"Partly cloudy (night)", "partlycloudynight", false},
        {"Light Cloud", "lightcloud", false},
        {"Thick Cloud", "thickcloud", false},
        {"Drizzle", "drizzle", false},
        {"Light Rain", "lightrain", false},
        {"Heavy Rain", "heavyrain", false},
        {"Light Rain Showers", "lightrainshowers", true},
        {"Heavy rain shower (day)", "heavyrainshowerday", true},
        {"Heavy Rain Showers Night", "heavyrainshowersnight", false},
        {"Sleet", "sleet", false},
        {"Snow", "snow", false},
        {"Snow Showers", "snowshowers", true},
        {"Hail", "hail", false},
        {"Thunder", "thunder", false},
        {"Thundery Showers", "thunderyshowers", false},
        {"Fog", "fog", false},
        {"Mist", "mist", false},
        {"Strong Winds", "strongwinds", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forecast);
        view->removeContent();
        // The icon column is left empty, so the frame has to be chosen from the forecast text
        // alone.
        view->addWeather({{QDateTime(), "5", "1", c.forecast, "", "calm"}});
        auto screen = std::dynamic_pointer_cast<WeatherScreen>(view->currentArticle());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->imageHolder()->currentFrameLabel(), QString::fromLatin1(c.label));
        // Frame 1 is the neutral icon, so a known forecast must land beyond it.
        EXPECT_GT(screen->imageHolder()->currentFrame(), 1);
        EXPECT_EQ(sunPixels(*screen->imageHolder()) > 0, c.sun) << "the sun by day only";
    }
    // An unknown forecast, or none, gets the neutral icon: no sun.
    for (const char* unknown : {"volcanic ash", ""}) {
        view->removeContent();
        view->addWeather({{QDateTime(), "5", "1", unknown, "", "calm"}});
        auto screen = std::dynamic_pointer_cast<WeatherScreen>(view->currentArticle());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->imageHolder()->currentFrame(), 1);
        EXPECT_EQ(sunPixels(*screen->imageHolder()), 0) << "an unknown sky is not a sunny one";
    }
}

TEST_F(NewsViewTest, CountdownBeforeTheStartSitsAboveTheListAndRebuildsAtZero) {
    // Replaces the past start date from SetUp with one five seconds ahead. It must be set before
    // the stories are added, as the view decides on the clock while building the page.
    shell->tournamentStartDate = platform->scheduler().wallNow().addSecs(5);
    shell->audioEndDate = platform->scheduler().wallNow().addDays(4);
    // Forgets clears recorded during the launch, so the check below sees just the one the
    // countdown causes.
    controller->cleared.clear();
    view->addTopStories(stories(2));
    ASSERT_TRUE(view->clockAdded());
    auto clock = view->clock();
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->scaleX(), 1.5);
    EXPECT_EQ(clock->y(), shell->menuHeightTop + 5);
    // The list starts at its usual place, pushed down by the height of the clock.
    EXPECT_NEAR(view->contentHolder()->y(), shell->menuHeightTop + 15 + clock->height(), 0.5);

    // Runs two seconds past the start. The controller must be asked once, and only once, to clear
    // the news page.
    wait(7000);
    EXPECT_EQ(controller->cleared, QStringList{"news"});

    // The fake merely noted that request, so the test empties the page itself. The clock has to go
    // with the rest, leaving no child on the content layer.
    view->removeContent();
    EXPECT_FALSE(view->clockAdded());
    EXPECT_EQ(shell->_contentLayer()->numChildren(), 0);
    view->addTopStories(stories(2));
    EXPECT_FALSE(view->clockAdded()) << "the start has been reached";
}

TEST_F(NewsViewTest, ASecondReplyReplacesThePage) {
    view->addTopStories(stories(12));
    // There is no removeContent() in between, and the first list scrolls while the second does
    // not, so the scroller has to be replaced along with the rows.
    view->addTopStories(stories(2));
    EXPECT_EQ(rows().size(), 2u);
    // Counts holders and scrollers together, since the list may sit on the layer as either.
    // Anything left from the first reply would take the total above one.
    int holders = 0;
    for (const auto& c : shell->_contentLayer()->children())
        holders += c->name() == u"contentHolder" || c->name() == u"_scroller_mc";
    EXPECT_EQ(holders, 1);
}
