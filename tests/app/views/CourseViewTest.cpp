// The Course tab's screen manager on a launched shell: the built-in course table, the overview,
// the holes with their statistics and information pages, the organiser's links page, taps and
// teardown.
#include "../feeds/FeedsTestSupport.h"

#include "app/components/BouncyBar.h"
#include "app/components/News_Segment.h"
#include "app/components/course/CourseArticle.h"
#include "app/components/course/CourseHoleStats.h"
#include "app/components/course/CourseHoleStatsSegment.h"
#include "app/views/CourseView.h"
#include "art/Library.h"
#include "platform/device/RecordingBrowser.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/store/MemoryStore.h"
#include "platform/text/TextField.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/components/scroller/Scroller.h"
#include "toolkit/tracking/GATrackingManager.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// SetUp stores this address as the pollUrl setting and gives the fake network the body "ok" for
// it, so both uses have to keep the same value.
const QString PROBE = QStringLiteral("http://probe.test/ping");

// Reaches the view's private course table.
struct TableAccess : CourseView {
    using CourseView::_courseTable;
};

// Stands in for the content controller: records what the view asks and, like the real one,
// calls the view's sub-screen entry points.
class FakeController : public ContentController {
public:
    // The base class takes a SingletonKey, so the fake has to pass one on. SetUp then installs the
    // object in the context under ContentController.
    FakeController() : ContentController(SingletonKey{}) {}
    // The type is recorded before the view is called, so opened lists requests in the order they
    // arrive. Two types are passed on to the view. Any other type is recorded and opens nothing.
    void addSubScreen(const std::shared_ptr<rt::DisplayObject>& item, const QString& type) override {
        opened << type;
        items.push_back(item);
        auto view = CourseView::getInstance();
        if (type == u"holeStats")
            view->addHoleStats(item);
        else if (type == u"holeInfo")
            view->addHoleInfo(item);
    }
    void clearContent(const QString& page, bool) override { cleared << page; }
    void updateContent(const FeedRows&, const QString&) override {}
    QStringList opened, cleared;
    // Shared ownership keeps an item alive after the view has dropped it, until TearDown releases
    // the controller.
    std::vector<std::shared_ptr<rt::DisplayObject>> items;
};

// Builds one feed row in the order the view reads it: hole number at 0, video address at 1, the
// five counts at 2 to 6, average at 7 and rank at 8. The default counts add up to 100, so each
// count is also its percentage.
FeedRow holeRow(int no, QList<double> counts = {2, 30, 50, 10, 8}, double average = 4.04, double rank = 5) {
    FeedRow r{no, QStringLiteral("http://media.test/holes/%1.mp4").arg(no)};
    for (double c : counts)
        r << c;
    r << average << rank;
    return r;
}

// Hole numbers start at 1 while list positions start at 0: course(5) holds holes 1 to 5 at
// positions 0 to 4. A count of 0 gives an empty feed.
FeedRows course(int n) {
    FeedRows rows;
    for (int i = 1; i <= n; ++i)
        rows << holeRow(i);
    return rows;
}

class CourseViewTest : public ::testing::Test {
protected:
    // The context is built on a reference to the platform, so the platform has to outlive it.
    // TearDown releases them in that order.
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<rt::FakeNetwork> net;
    std::shared_ptr<rt::DebugLog> log;
    std::shared_ptr<rt::RecordingBrowser> browser;
    std::shared_ptr<FakeController> controller;
    std::shared_ptr<RecordingPanel> panel;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<CourseView> view;

    void SetUp() override {
        // The scheduler runs on virtual time: nothing that waits for a delay moves on until wait()
        // advances the clock. The stage is 480 by 800, which is where the 480-pixel page steps in
        // the tests come from.
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, 480, 800);
        net = std::make_shared<rt::FakeNetwork>();
        log = std::make_shared<rt::DebugLog>(true);
        browser = std::make_shared<rt::RecordingBrowser>();
        platform->setNetwork(net);
        platform->setLog(log);
        platform->setBrowser(browser);
        platform->setStore(std::make_shared<rt::MemoryStore>());
        platform->settings().set(QStringLiteral("pollUrl"), PROBE);
        platform->settings().set(QStringLiteral("configFeedUrl"), CONFIG_URL);
        // The second row of the links page takes its address from this setting. The three other
        // link rows take theirs from fields of the shell.
        platform->settings().set(CourseView::WEBSITE_SETTING, QStringLiteral("https://dravell.test/"));
        net->setBody(PROBE, "ok");
        net->setBody(CONFIG_URL, configXml());
        context = std::make_unique<AppContext>(*platform);
        controller = std::make_shared<FakeController>();
        panel = std::make_shared<RecordingPanel>();
        // Both fakes go into the context before the shell is created and started, so that the
        // launch already finds them.
        context->install<ContentController>(controller);
        context->install<DefaultContent>(panel);
        shell = std::make_shared<MainSwf>();
        platform->stage().addChild(shell);
        shell->start();
        // Advances virtual time far enough for the launch to finish. The assertions that follow
        // stop the test here if it has not, instead of letting every later check fail for that
        // reason.
        wait(4600);
        ASSERT_TRUE(shell->launched());
        // The tests calculate with this height, which is less than the 800 of the stage. Expected
        // sizes such as 762 - (menuHeightTop + 15) depend on it.
        ASSERT_EQ(shell->_screenHeight, 762);
        view = CourseView::getInstance();
        view->setDocClass(shell);
        // An empty layer matters because several tests check that removeContent() leaves exactly 0
        // children on it.
        shell->_contentLayer()->removeChildren(); // whatever page the launch opened
    }
    // Releases what depends on the context and the platform first, then the context, then the
    // platform. GoogleTest also runs this after a failed SetUp, so the shell is tested for null
    // before it is taken off the stage.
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
    // The centre is taken in stage coordinates, because pointer events are sent to the stage. It
    // therefore follows the position of the content layer: a page that lies one screen to the
    // right can be tapped only after the layer has been moved left.
    QPointF centre(const rt::DisplayObject& o) const { return o.getBounds(&platform->stage()).center(); }
    void press(QPointF p) { platform->stage().pointerDown(p.x(), p.y()); }
    void lift(QPointF p) { platform->stage().pointerUp(p.x(), p.y()); }
    void tap(QPointF p) {
        press(p);
        lift(p);
    }
    // Puts the loader up on purpose, so that a following loaderShown() of false proves that the
    // view took it down.
    void showLoader() { SpinningLoader::getInstance()->addLoader(shell, 240, 380); }
    bool loaderShown() const { return SpinningLoader::getInstance()->shown(); }

    // Returns the hole rows in display order, which the tests use as hole order. The list is empty
    // when the view has no content holder, so it can also be called after removeContent().
    std::vector<std::shared_ptr<News_Segment>> holeRows() const {
        std::vector<std::shared_ptr<News_Segment>> out;
        if (view->contentHolder())
            for (const auto& c : view->contentHolder()->children())
                if (auto r = std::dynamic_pointer_cast<News_Segment>(c))
                    out.push_back(r);
        return out;
    }
    // Looks at direct children only and keeps their display order. The tests rely on that order
    // when they read entry k as the k-th bar or link row.
    template <class T>
    std::vector<std::shared_ptr<T>> childrenOf(const rt::DisplayObjectContainer& parent) const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& c : parent.children())
            if (auto t = std::dynamic_pointer_cast<T>(c))
                out.push_back(t);
        return out;
    }
    // The last entry of articleArray is the page opened most recently. The result is null when no
    // page is open, so callers assert it before use.
    std::shared_ptr<CourseHoleStats> topPage() const {
        return view->articleArray().isEmpty() ? nullptr : view->articleArray().back();
    }
    // Collects the page views (type "p") waiting in the tracking queue, oldest first, so back() is
    // the latest one.
    QStringList pages() const {
        QStringList out;
        for (const auto& e : GATrackingManager::getInstance()->queue())
            if (e.type == u"p")
                out << e.page;
        return out;
    }
    // What the content controller's addVideo reports for each video it starts.
    QStringList videos() const {
        // The prefix "RiziDidu/Video/" is 15 characters long, so mid(15) leaves just the video's
        // address. A change to the prefix needs a change to that number.
        QStringList out;
        for (const QString& p : pages())
            if (p.startsWith(QStringLiteral("RiziDidu/Video/")))
                out << p.mid(15);
        return out;
    }
    // Collects the labels of the tracked events (type "e"), oldest first. Page views are left out,
    // so opening a page does not change the count.
    QStringList events() const {
        QStringList out;
        for (const auto& e : GATrackingManager::getInstance()->queue())
            if (e.type == u"e")
                out << e.label;
        return out;
    }
    // A finger pressed where the text shows through the scroller's window, moved by dy over 20 frames,
    // lifted, and the list left to come to rest.
    void dragOnText(const Scroller& scroller, const rt::TextField& text, double dy) {
        // The text can be longer than the window, so its own centre could lie outside the visible
        // part. The overlap of text and mask, both in stage coordinates, gives a point where the
        // finger really lands on visible text.
        const QRectF seen = text.getBounds(&platform->stage()).intersected(scroller.mask_mc()->getBounds(&platform->stage()));
        // A fatal assertion leaves only this helper, not the test that called it. The failure is
        // still reported, but the caller goes on.
        ASSERT_FALSE(seen.isEmpty()) << "the text shows in the window";
        const QPointF from = seen.center();
        press(from);
        // Twenty steps of 33 ms make a drag of 660 ms. Step i stands at dy * i / 20, so the last
        // move already reaches the point where the finger is lifted.
        for (int i = 1; i <= 20; ++i) {
            wait(33);
            platform->stage().pointerMove(from.x(), from.y() + dy * i / 20);
        }
        lift(QPointF(from.x(), from.y() + dy));
        wait(3000);
    }
    // Both drags start on the text: up past the end (the content rests at its end), then back down.
    void dragToTheEndAndBack(const Scroller& scroller, const rt::TextField& text) {
        const auto& content = scroller.content();
        // The content's position when its last line is at the bottom of the window. With a window
        // of 400 and content of 600 it is 400 - 600 = -200. A value of zero or more would mean
        // that there is nothing to scroll.
        const double end = scroller.heightView() - content->height();
        ASSERT_LT(end, -20) << "the page is taller than its window";
        // The content's full height is more than the distance to its end, so the drag is sure to
        // run past it. The check then shows that the content came back to rest exactly at the end.
        // The second drag does the same at the top, where the resting position is 0.
        dragOnText(scroller, text, -content->height());
        EXPECT_NEAR(content->y(), end, 0.5);
        dragOnText(scroller, text, content->height());
        EXPECT_NEAR(content->y(), 0, 0.5);
    }
    // Opens the statistics page of the first hole by a tap on its row.
    std::shared_ptr<CourseHoleStats> openFirstHole(const FeedRows& rows) {
        view->addHoles(rows);
        tap(centre(*holeRows()[0]));
        return topPage();
    }
};

} // namespace

TEST(CourseTable, EntriesAddUpAndAnUnknownKeyGivesFourEmptyTexts) {
    EXPECT_EQ(TableAccess::_courseTable(QStringLiteral("Hole19")), (QStringList{"", "", "", ""}));
    EXPECT_EQ(TableAccess::_courseTable(QString()), (QStringList{"", "", "", ""}));
    EXPECT_EQ(TableAccess::_courseTable(QStringLiteral("hole1")), (QStringList{"", "", "", ""})) << "keys are exact";

    // An entry holds four texts in a fixed order: title, line of figures, long text and picture
    // name. The tests for the rows and pages compare against these positions.
    const QStringList courseEntry = TableAccess::_courseTable(QStringLiteral("course"));
    ASSERT_EQ(courseEntry.size(), 4);
    EXPECT_EQ(courseEntry[0], QStringLiteral("Kelderwick"));
    EXPECT_EQ(courseEntry[1], QStringLiteral("Total Yards: 7211 | Total Par 70"));
    EXPECT_EQ(courseEntry[3], QStringLiteral("ArielShot"));
    EXPECT_EQ(courseEntry[2].count(QStringLiteral("<br><br>")), 3) << "four paragraphs";
    EXPECT_GT(courseEntry[2].size(), 1300);
    EXPECT_LT(courseEntry[2].size(), 1700);

    // The anchors reject any text around the two figures. Group 1 is the yards and group 2 the
    // par, limited to 3, 4 or 5.
    static const QRegularExpression line(QStringLiteral("^(\\d+) Yards \\| Par ([345])$"));
    static const char* const ORDINALS[] = {"1st", "2nd", "3rd"};
    int yards = 0, par = 0;
    for (int n = 1; n <= 18; ++n) {
        SCOPED_TRACE(n);
        const QStringList e = TableAccess::_courseTable(QStringLiteral("Hole%1").arg(n));
        ASSERT_EQ(e.size(), 4);
        // Only 1 to 3 need their own endings. From 4 to 18 every number takes "th", including 11,
        // 12 and 13, and the loop stops before 21 would need another rule.
        const QString ordinal = n <= 3 ? QString::fromLatin1(ORDINALS[n - 1]) : QStringLiteral("%1th").arg(n);
        EXPECT_EQ(e[0], QStringLiteral("The ") + ordinal);
        const auto m = line.match(e[1]);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(e[1]);
        yards += m.captured(1).toInt();
        par += m.captured(2).toInt();
        EXPECT_GE(e[2].size(), 350);
        EXPECT_LE(e[2].size(), 550);
        EXPECT_FALSE(e[2].contains(QLatin1Char('<'))) << "one paragraph without markup";
        EXPECT_EQ(e[3], QStringLiteral("Hole%1").arg(n));
        EXPECT_TRUE(Library::instance().bitmap(e[3])) << "every picture is built in";
    }
    // The sums over the 18 holes have to equal the totals written into the "course" entry above.
    // Changing the length or par of one hole means changing that entry too.
    EXPECT_EQ(yards, 7211);
    EXPECT_EQ(par, 70);
    EXPECT_EQ(TableAccess::_courseTable(QStringLiteral("Hole13"))[1], QStringLiteral("459 Yards | Par 4"));
    EXPECT_TRUE(Library::instance().bitmap(QStringLiteral("ArielShot")));
}

TEST(CourseViewSingleton, TheConstructorWithoutTheKeyIsRefused) {
    // The declaration stands in its own block so that the object is created inside the checked
    // statement, where the exception is caught.
    EXPECT_THROW({ CourseView v; }, std::logic_error);
}

TEST_F(CourseViewTest, OverviewScrollsOnlyWhenTheTextDoesNotFit) {
    // The same text is laid out on two heights: at 762 it needs a scroller, at 3000 it fits. The
    // height is set before addCourse(), because the layout is made when the page is added.
    for (int height : {762, 3000}) {
        SCOPED_TRACE(height);
        shell->_screenHeight = height;
        showLoader();
        view->addCourse();
        EXPECT_FALSE(loaderShown());
        const auto& layer = shell->_contentLayer();
        ASSERT_TRUE(layer->getChildByName(QStringLiteral("contentHolder")));
        auto article = std::dynamic_pointer_cast<CourseArticle>(view->newArticle());
        ASSERT_TRUE(article);
        EXPECT_EQ(article->parent().get(), layer.get());
        EXPECT_EQ(article->y(), shell->menuHeightTop + 5);
        EXPECT_EQ(article->titleText()->text(), QStringLiteral("Kelderwick\nTotal Yards: 7211 | Total Par 70"));
        EXPECT_DOUBLE_EQ(article->header()->height(), article->titleText()->height() + 14);
        // The screen's 480 pixels less a margin of 5 on each side. The picture below is a further
        // 20 narrower, which gives 450.
        EXPECT_DOUBLE_EQ(article->body()->width(), 470);
        // Adds the article's place on the layer, the body's place in the article and the body's
        // height. The sum is the lower edge of the body, 5 pixels above the bottom of the screen.
        EXPECT_NEAR(article->y() + article->body()->y() + article->body()->height(), height - 5, 0.5)
            << "the body fills the screen below the header";

        auto picture = article->content()->getChildByName(QStringLiteral("picture"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->y(), 0);
        EXPECT_NEAR(picture->width(), 450, 0.5) << "scaled up to the article less 20";
        // The scaled height can be a fraction, so it is rounded up to a whole pixel. The text
        // starts 20 below that value and so cannot run into the picture.
        EXPECT_EQ(article->imageHeight(), int(std::ceil(picture->height())));
        EXPECT_EQ(article->bodyText()->y(), article->imageHeight() + 20);
        EXPECT_TRUE(article->bodyText()->text().startsWith(QStringLiteral("Kelderwick is a true links")));
        EXPECT_EQ(article->bodyText()->numLines() > 20, true);

        const double bodyTop = article->body()->y();
        if (height == 762) {
            ASSERT_TRUE(article->scrollerAdded());
            ASSERT_TRUE(view->articleScroller());
            EXPECT_EQ(view->articleScroller()->parent().get(), article.get());
            EXPECT_EQ(view->articleScroller()->y(), bodyTop + 10);
            // The window starts 10 below the top of the body and is 20 shorter than it, which
            // leaves 10 pixels free at each end.
            EXPECT_DOUBLE_EQ(view->articleScroller()->heightView(), article->body()->height() - 20);
            // With a scroller the content's y counts from the scroller, so it is 0. Without one
            // the content is a child of the article and carries the offset of bodyTop + 10 itself.
            EXPECT_EQ(article->content()->y(), 0) << "inside the scroller";
        } else {
            EXPECT_FALSE(article->scrollerAdded());
            EXPECT_EQ(article->content()->y(), bodyTop + 10);
            EXPECT_EQ(article->content()->parent().get(), article.get());
        }
        view->removeContent();
        // Two separate things are checked: the layer has let go of the page, and the page, still
        // held here by the shared pointer, has let go of its own children.
        EXPECT_EQ(layer->numChildren(), 0);
        EXPECT_EQ(article->numChildren(), 0) << "the page clip is emptied";
    }
}

TEST_F(CourseViewTest, OverviewTextThatOverrunsTheScreenScrollsEvenWhereThePictureIsSmall) {
    // Text alone taller than the panel: without a scroller its end would lie below the screen.
    shell->_screenHeight = 700;
    view->addCourse();
    auto article = std::dynamic_pointer_cast<CourseArticle>(view->newArticle());
    ASSERT_TRUE(article);
    EXPECT_TRUE(article->scrollerAdded());
}

TEST_F(CourseViewTest, HolesAlwaysListEighteenRowsPairedWithFeedRowsByPosition) {
    struct Case {
        const char* name;
        FeedRows rows;
        int tappable;
    };
    // The feed's first row belongs to hole 10. The first list row still has to read "The 1st"
    // while carrying these values, which shows that rows are paired by position and not by the
    // hole number inside them.
    FeedRows shifted = course(18);
    shifted[0] = holeRow(10, {0, 10, 20, 30, 40}, 4.5, 1); // a feed listing hole 10 first
    const Case cases[] = {
        {"empty feed", {}, 0},
        {"five rows", course(5), 5},
        {"full feed", shifted, 18},
        {"an empty row takes no taps", FeedRows{FeedRow{}, holeRow(2)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showLoader();
        view->addHoles(c.rows);
        EXPECT_FALSE(loaderShown());
        auto rows = holeRows();
        ASSERT_EQ(rows.size(), 18u);
        int tappable = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            const QStringList e = TableAccess::_courseTable(QStringLiteral("Hole%1").arg(i + 1));
            EXPECT_EQ(r->title(), e[0]);
            EXPECT_EQ(r->description(), e[1]);
            EXPECT_EQ(r->subTitle(), e[1]);
            EXPECT_EQ(r->text(), e[2]);
            EXPECT_EQ(r->mediaURL(), e[3]);
            // A list row past the end of the feed carries an empty row. With five feed rows,
            // positions 0 to 4 hold data and positions 5 to 17 hold FeedRow{}.
            EXPECT_EQ(r->arraySegment(), i < size_t(c.rows.size()) ? c.rows[qsizetype(i)] : FeedRow{});
            EXPECT_FALSE(r->mouseChildren());
            // A tap needs both the press and the release, so the two listeners have to be present
            // or absent together. Rows without statistics have neither.
            const bool taps = r->hasEventListener(rt::MouseEvent::MOUSE_UP);
            EXPECT_EQ(taps, r->hasEventListener(rt::MouseEvent::MOUSE_DOWN));
            tappable += taps ? 1 : 0;
            // Flattened: one bitmap at the bottom and the live picture above it; no text, card or arrow.
            ASSERT_GE(r->numChildren(), 2);
            auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(r->getChildAt(0));
            ASSERT_TRUE(bitmap);
            EXPECT_FALSE(r->getChildByName(QStringLiteral("descriptionText")));
            EXPECT_FALSE(r->getChildByName(QStringLiteral("bg")));
            EXPECT_FALSE(r->getChildByName(QStringLiteral("arrow_mc")));
            auto picture = r->getChildByName(QStringLiteral("picture"));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->x(), 5);
            EXPECT_LE(picture->height(), 90) << "held to the row's height";
            // The last row has no successor to measure against. For the others, the flattened
            // bitmap's height is the distance to the next row, so the gap between rows is part of
            // the bitmap.
            if (i + 1 < rows.size()) {
                EXPECT_DOUBLE_EQ(rows[i + 1]->y() - r->y(), bitmap->height());
            }
        }
        EXPECT_EQ(tappable, c.tappable);
        EXPECT_DOUBLE_EQ(holeRows()[0]->getChildAt(0)->height(), 90 + 15) << "rows stand 15 pixels apart";
        // Each row takes 90 + 15 = 105 pixels, so 18 rows need about 1890, far more than the
        // screen's 762. The scroller is there for an empty feed too, because all 18 rows are still
        // listed.
        ASSERT_TRUE(view->scroller()) << "18 rows do not fit";
        EXPECT_EQ(view->scroller()->y(), shell->menuHeightTop + 15);
        EXPECT_DOUBLE_EQ(view->scroller()->heightView(), 762 - (shell->menuHeightTop + 15));
        view->removeContent();
        EXPECT_FALSE(view->scroller());
        EXPECT_EQ(shell->_contentLayer()->numChildren(), 0);
    }
}

TEST_F(CourseViewTest, ATapOpensTheStatisticsAndADragOfFivePixelsOpensNothing) {
    view->addHoles(course(18));
    auto row = holeRows()[1];
    const QPointF at = centre(*row);
    // Covers both sides of the limit and both directions: 5, 12 and -5 count as drags, 4 and 0 as
    // taps. The sign must not matter, so the expectation compares the absolute distance with 5.
    for (int moved : {5, 12, -5, 4, 0}) {
        SCOPED_TRACE(moved);
        const auto before = controller->opened.size();
        press(at);
        // The list is moved under the finger as a scroll would; the release comes where it ends.
        view->contentHolder()->setY(view->contentHolder()->y() + moved);
        // The finger moves by the same distance as the list, so the release lands on the same
        // point of the same row. Only the movement of the list then separates a drag from a tap.
        lift(at + QPointF(0, moved));
        const bool opened = controller->opened.size() > before;
        EXPECT_EQ(opened, std::abs(moved) < 5);
        // Puts the list back so that the next case starts from the same place and the stored point
        // still hits the row.
        view->contentHolder()->setY(0);
        if (opened) {
            EXPECT_EQ(controller->items.back().get(), row.get());
            // Closes the page that the tap opened, so that it does not lie in the way of the next
            // case.
            view->removeArticle();
        }
    }
    EXPECT_EQ(controller->opened, (QStringList{"holeStats", "holeStats"}));
}

TEST_F(CourseViewTest, StatisticsPageShowsTheLineThePictureAndBarsOfEachShare) {
    struct Case {
        const char* name;
        QList<double> counts;
        double average, rank;
        QList<double> widths;
        QString line;
    };
    // A bar's width is 4 + 220 * share, held to 220 at most. A count of 30 out of 100 gives 4 + 66
    // = 70, and 2 gives 8.4. With 156 of 156 the sum would be 224, so the limit of 220 applies.
    // When all counts are 0 there is no share to work out, and each bar keeps its minimum of 4.
    const Case cases[] = {
        {"shares of a hundred", {2, 30, 50, 10, 8}, 4.04, 5, {8.4, 70, 114, 26, 21.6},
         "444 Yards | Par 4 | Average 4.04 | Rank 5"},
        {"every player made par", {0, 0, 156, 0, 0}, 4, 18, {4, 4, 220, 4, 4}, "444 Yards | Par 4 | Average 4 | Rank 18"},
        {"nothing counted yet", {0, 0, 0, 0, 0}, 4, 11, {4, 4, 4, 4, 4}, "444 Yards | Par 4 | Average 4 | Rank 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openFirstHole(FeedRows{holeRow(1, c.counts, c.average, c.rank)});
        ASSERT_TRUE(page);
        EXPECT_FALSE(loaderShown());
        EXPECT_EQ(page->parent().get(), shell->_contentLayer().get());
        EXPECT_EQ(page->x(), 480 + 5) << "one screen to the right per open hole page";
        EXPECT_EQ(page->y(), shell->menuHeightTop + 5);
        EXPECT_EQ(page->titleText()->text(), QStringLiteral("The 1st\n") + c.line);
        EXPECT_EQ(page->subTitle(), c.line);
        EXPECT_FALSE(page->scrollerAdded());
        EXPECT_TRUE(page->infoBtn()->visible());
        // The page view ends with the hole's title from the course table, not with its number.
        EXPECT_EQ(pages().back(), QStringLiteral("Course/Holes/HoleStats/The 1st"));

        auto picture = page->content()->getChildByName(QStringLiteral("picture"));
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->width(), 450, 0.5);
        EXPECT_EQ(page->content()->y(), page->header()->height() + 5);

        auto lines = childrenOf<CourseHoleStatsSegment>(*page->content());
        // The five bars are found by type, which skips the picture in the same container. Their
        // order has to match the order of the counts in the feed row.
        ASSERT_EQ(lines.size(), 5u);
        const QStringList labels{"Eagles", "Birdies", "Par", "Bogeys", "Double Bogeys"};
        const QStringList frames{"eagles", "birdies", "par", "bogeys", "double bogeys"};
        wait(3000); // the last bar starts 1.4 s after the page and springs for 1.2 s
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(lines[size_t(k)]->labelText()->text(), labels[k]);
            EXPECT_EQ(lines[size_t(k)]->valueText()->text(), QString::number(c.counts[k]));
            const auto& bar = lines[size_t(k)]->scaleBar();
            EXPECT_EQ(bar->bg()->currentFrameLabel(), frames[k]);
            EXPECT_NEAR(bar->width(), c.widths[k], 0.01) << qPrintable(labels[k]);
            if (k > 0) {
                EXPECT_GT(lines[size_t(k)]->y(), lines[size_t(k - 1)]->y() + lines[size_t(k - 1)]->height());
            }
        }
        EXPECT_GE(lines[0]->y(), page->imageHeight() + 25);
        // The offsets are added level by level, from the last bar through the content to the page,
        // to give its lower edge in the layer's coordinates. The button's edge on the next line is
        // worked out in the same coordinates.
        const double bottom = page->y() + page->content()->y() + lines[4]->y() + lines[4]->height();
        EXPECT_LT(bottom, page->y() + page->infoBtn()->y()) << "the button at the foot stays clear of the bars";
        // Closes the page before the list, so that the next case begins with no open page. A page
        // left in articleArray would move the next one a further screen to the right and fail the
        // check of its x.
        view->removeArticle();
        view->removeContent();
    }
}

TEST_F(CourseViewTest, BarsStartFromNothingOneSecondAfterTheirDelay) {
    auto page = openFirstHole(FeedRows{holeRow(1, {0, 0, 100, 0, 0})});
    ASSERT_TRUE(page);
    auto lines = childrenOf<CourseHoleStatsSegment>(*page->content());
    for (const auto& line : lines)
        EXPECT_DOUBLE_EQ(line->scaleBar()->width(), 0) << qPrintable(line->name());
    auto par = lines[2]->scaleBar();
    // At 1150 ms the bar has not reached its start at 1 s + 0.2 s = 1200 ms. The next wait takes
    // the clock to 1550 ms, where it is growing, and the last one to 3050 ms, past the end of the
    // spring.
    wait(1150); // the par bar waits 1 s plus its 0.2 s delay
    EXPECT_DOUBLE_EQ(par->width(), 0);
    wait(400);
    EXPECT_GT(par->width(), 0);
    wait(1500);
    EXPECT_DOUBLE_EQ(par->width(), 220);
    // An eagle count of 0 still ends at the minimum width of 4, although the bar started from 0.
    EXPECT_DOUBLE_EQ(lines[0]->scaleBar()->width(), 4);
}

TEST_F(CourseViewTest, InformationPageShowsTheStoryScrollsWhenLongAndClosesBackToTheStatistics) {
    auto stats = openFirstHole(FeedRows{holeRow(1)});
    ASSERT_TRUE(stats);
    // The video button of the statistics page plays the hole's video.
    tap(centre(*stats->videoButton()));
    ASSERT_EQ(videos(), QStringList{"http://media.test/holes/1.mp4"});
    EXPECT_EQ(stats->videoButton()->prop("title").toString(), QStringLiteral("The 1st"));
    // Clears the video away before the next tap, which is meant for the statistics page.
    closeVideoOverlay(*platform);

    // The info button carries what the information page shows.
    const auto& info = stats->infoBtn();
    EXPECT_EQ(info->prop("mediaTitle").toString(), QStringLiteral("The 1st"));
    EXPECT_EQ(info->prop("description").toString(), stats->subTitle());
    EXPECT_EQ(info->prop("text").toString(), TableAccess::_courseTable("Hole1")[2]);
    // The content layer has slid one screen left, as the content controller does.
    shell->_contentLayer()->setX(-480);
    tap(centre(*info));
    ASSERT_EQ(controller->opened, (QStringList{"holeStats", "holeInfo"}));
    ASSERT_EQ(view->articleArray().size(), 2);
    auto page = topPage();
    // One page is already open when this one is added, so it stands two screens to the right: 2 *
    // 480 + 5 = 965. Moving the layer to -960 later brings it to 5 on the stage.
    EXPECT_EQ(page->x(), 2 * 480 + 5);
    EXPECT_FALSE(page->infoBtn()->visible());
    EXPECT_EQ(page->titleText()->text(), QStringLiteral("The 1st\n") + stats->subTitle());
    EXPECT_EQ(page->bodyText()->text(), TableAccess::_courseTable("Hole1")[2]);
    // There is no picture on this page, so imageHeight() is 0 and the usual gap of 20 alone sets
    // where the text begins.
    EXPECT_EQ(page->bodyText()->y(), 20);
    EXPECT_EQ(page->imageHeight(), 0);
    EXPECT_FALSE(page->scrollerAdded()) << "a hole's story fits a phone screen";
    EXPECT_EQ(page->content()->y(), page->body()->y() + 10);
    EXPECT_EQ(pages().back(), QStringLiteral("Course/Holes/HoleInfo/The 1st"));

    shell->_contentLayer()->setX(-960);
    tap(centre(*page->videoButton()));
    ASSERT_EQ(videos().size(), 2);
    EXPECT_EQ(videos().back(), videos().front()) << "the same video as on the statistics page";

    // On a short screen the story scrolls; closing it takes the scroller and the page away.
    view->removeArticle();
    shell->_screenHeight = 400;
    // Called directly, without the controller, because the page has to be laid out again for the
    // new height. The height has no effect on a page that was already built.
    view->addHoleInfo(info);
    page = topPage();
    ASSERT_TRUE(page->scrollerAdded());
    auto scroller = view->articleScroller();
    ASSERT_TRUE(scroller);
    EXPECT_EQ(scroller->parent().get(), page.get());
    EXPECT_DOUBLE_EQ(scroller->heightView(), page->body()->height() - 20);
    EXPECT_EQ(scroller->y(), page->body()->y() + 10);
    // Hidden here so that the check after removeArticle() shows that closing a page brings the
    // navigation layer back.
    shell->_navLayer()->setVisible(false);
    showLoader();
    view->removeArticle();
    EXPECT_FALSE(loaderShown());
    // The scroller and the page are still held by local pointers, so a missing parent shows that
    // they were taken off the display, not merely that the view forgot them.
    EXPECT_FALSE(scroller->parent());
    EXPECT_FALSE(page->parent());
    EXPECT_TRUE(shell->_navLayer()->visible());
    ASSERT_EQ(view->articleArray().size(), 1);
    EXPECT_EQ(view->articleArray().back(), stats);
    EXPECT_EQ(stats->parent().get(), shell->_contentLayer().get()) << "the statistics page is shown again";
    view->removeArticle();
    EXPECT_TRUE(view->articleArray().isEmpty());
    view->removeArticle(); // nothing open: nothing happens
}

TEST_F(CourseViewTest, LinksPageListsTheRowsInOrderAndATapOpensTheLink) {
    // These fields are set before the page is built, since each row stores its link when it is
    // created. The first address is not a web address on purpose, for the refusal checked further
    // down.
    shell->facebook_link = QStringLiteral("http://social.test/f");
    shell->twitter_link = QStringLiteral("http://social.test/t");
    shell->ostrelapp_link = QStringLiteral("javascript:alert(1)");
    showLoader();
    view->addDravellpage();
    EXPECT_FALSE(loaderShown());
    auto page = view->newArticle();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->x(), 5);
    EXPECT_EQ(page->y(), shell->menuHeightTop + 5);
    auto bg = page->getChildByName(QStringLiteral("bg"));
    ASSERT_TRUE(bg);
    EXPECT_DOUBLE_EQ(bg->width(), 470);
    // The background begins 5 below the menu and ends 5 above the bottom of the screen, hence 10
    // in all.
    EXPECT_DOUBLE_EQ(bg->height(), 762 - (shell->menuHeightTop + 10));

    auto rows = childrenOf<News_Segment>(*page);
    // Four link rows and the sponsors' row. The loop below covers only the four, because the last
    // has no link and its arrow is hidden.
    ASSERT_EQ(rows.size(), 5u);
    const QStringList labels{"The Dravell Ostrel App", "Visit the Dravell Website", "Like us", "Follow us on Twitter"};
    const QStringList links{"javascript:alert(1)", "https://dravell.test/", "http://social.test/f",
                            "http://social.test/t"};
    // Follows the expected top of the next row by adding each row's height and the gap of 10. The
    // four cards stand at 230, 305, 380 and 455, and what is left in y after the loop is where the
    // sponsors' row has to begin.
    double y = 230;
    for (int i = 0; i < 4; ++i) {
        const auto& r = rows[size_t(i)];
        EXPECT_EQ(r->name(), labels[i]);
        EXPECT_EQ(r->title(), labels[i]);
        EXPECT_TRUE(r->subTitle().isEmpty());
        EXPECT_EQ(r->descriptionText()->text(), labels[i]) << "the label alone, on one line";
        EXPECT_EQ(r->link(), links[i]);
        EXPECT_EQ(r->prop("type").toString(), QStringLiteral("link"));
        EXPECT_EQ(r->x(), 10);
        EXPECT_DOUBLE_EQ(r->y(), 230 + i * (65 + 10)) << "10 pixels between the cards";
        EXPECT_DOUBLE_EQ(r->bg()->width(), 450);
        EXPECT_DOUBLE_EQ(r->bg()->height(), 65);
        // The arrow's right edge stands 7 pixels inside the 450-pixel card. Its own width is added
        // because x is its left edge.
        EXPECT_NEAR(r->arrow_mc()->x() + r->arrow_mc()->width(), 450 - 7, 0.5);
        auto logo = r->getChildByName(QStringLiteral("logo"));
        ASSERT_TRUE(logo);
        EXPECT_DOUBLE_EQ(logo->width(), 55);
        EXPECT_DOUBLE_EQ(logo->x(), 5);
        // The logo's left edge of 5, its width of 55 and a further 5 pixels make 65, so the label
        // does not touch the logo.
        EXPECT_DOUBLE_EQ(r->descriptionText()->x(), 65);
        y += r->height() + 10;
    }
    const auto& patrons = rows[4];
    EXPECT_DOUBLE_EQ(patrons->y(), y);
    EXPECT_FALSE(patrons->arrow_mc()->visible());

    tap(centre(*rows[2]));
    EXPECT_EQ(browser->opened(), QStringList{"http://social.test/f"});
    ASSERT_EQ(events().size(), 1);
    // Only the end of the label is compared. The whole label is printed if the check fails.
    EXPECT_TRUE(events()[0].endsWith(QStringLiteral("Course/The Dravell/Like us"))) << qPrintable(events()[0]);

    // The sponsors' row does nothing; a link that is not a web address is neither opened nor reported.
    tap(centre(*patrons));
    tap(centre(*rows[0]));
    // Both counts stay at 1 after two more taps, so neither tap was opened or tracked. The tap on
    // the website row that follows shows that the page still answers.
    EXPECT_EQ(browser->opened().size(), 1);
    EXPECT_TRUE(browser->refused().isEmpty()) << "refused before it reaches the browser";
    EXPECT_EQ(events().size(), 1);
    tap(centre(*rows[1]));
    EXPECT_EQ(browser->opened().back(), QStringLiteral("https://dravell.test/"));

    view->removeContent();
    EXPECT_EQ(page->numChildren(), 0);
    EXPECT_FALSE(rows[2]->hasEventListener(rt::MouseEvent::CLICK)) << "teardown takes the handler off";
    EXPECT_EQ(shell->_contentLayer()->numChildren(), 0);
}

TEST_F(CourseViewTest, StatisticsThatAreNoNumbersShowADash) {
    // The video address and the numbers come from the feed: a title with markup characters stays
    // text, and a count, average or rank that is no number reads "–", never "NaN".
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // The row keeps the usual nine places: the markup text stands where the video address goes,
    // the counts are 1, NaN, 3, infinity and 5, the average is NaN and the rank is 7.25.
    FeedRow odd{1, QStringLiteral("<b>&amp;"), 1.0, nan, 3.0, inf, 5.0, nan, 7.25};
    auto page = openFirstHole(FeedRows{odd});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->subTitle(), QStringLiteral("444 Yards | Par 4 | Average \u2013 | Rank 7.25"));
    EXPECT_EQ(page->videoButton()->prop("videoStreamUrl").toString(), QStringLiteral("<b>&amp;"));
    EXPECT_EQ(page->infoBtn()->prop("videoStreamUrl").toString(), QStringLiteral("<b>&amp;"));
    auto lines = childrenOf<CourseHoleStatsSegment>(*page->content());
    ASSERT_EQ(lines.size(), 5u);
    const QStringList values{"1", "\u2013", "3", "\u2013", "5"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(lines[size_t(k)]->valueText()->text(), values[k]) << k;
    wait(3000);
    EXPECT_NEAR(lines[1]->scaleBar()->width(), 4, 0.01) << "no number, no share";
    // Values that are not finite are left out of the total, so it is 1 + 3 + 5 = 9. The par bar is
    // then 4 + 220 * 3 / 9, about 77.3. Adding the infinity or the NaN to the total would spoil
    // the other shares as well.
    EXPECT_NEAR(lines[2]->scaleBar()->width(), 4 + 220.0 * 3 / 9, 0.01);

    // The other way round: the average is a number and the rank is not. Negative infinity has to
    // read as a dash just like the positive one.
    FeedRow withRank{1, QString(), 1.0, 1.0, 1.0, 1.0, 1.0, 4.5, -inf};
    view->removeArticle();
    view->removeContent();
    page = openFirstHole(FeedRows{withRank});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->subTitle(), QStringLiteral("444 Yards | Par 4 | Average 4.5 | Rank \u2013"));
}

TEST_F(CourseViewTest, TeardownLeavesNoHandlerOnTheHoleRows) {
    view->addHoles(course(18));
    // The pointer keeps the row alive after the teardown, so its listeners can still be looked at
    // when the list is gone.
    auto row = holeRows()[0];
    view->removeContent();
    EXPECT_FALSE(row->hasEventListener(rt::MouseEvent::MOUSE_UP));
    EXPECT_FALSE(row->hasEventListener(rt::MouseEvent::MOUSE_DOWN));
    EXPECT_TRUE(holeRows().empty());
    EXPECT_EQ(shell->_contentLayer()->numChildren(), 0);
}

// A press anywhere on a scroller's content starts a drag, on the text too (it takes no mouse itself):
// the overview is dragged by its text to its end and back.
TEST_F(CourseViewTest, TheOverviewIsDraggedByItsTextToItsEndAndBack) {
    view->addCourse();
    auto article = std::dynamic_pointer_cast<CourseArticle>(view->newArticle());
    ASSERT_TRUE(article);
    const auto scroller = view->articleScroller();
    ASSERT_TRUE(scroller);
    dragToTheEndAndBack(*scroller, *article->bodyText());
}

// A hole's story without a picture on a small phone: nothing but text to press on, and it scrolls.
TEST_F(CourseViewTest, TheHoleInformationPageScrollsByItsTextOnASmallPhone) {
    // Only the shell's measurements change. The stage keeps its 480 by 800, so points on the
    // smaller page can still be pressed.
    shell->_screenWidth = 320;
    shell->_screenHeight = 442;
    auto stats = openFirstHole(course(18));
    ASSERT_TRUE(stats);
    // Called with the button directly instead of tapping it, because the layer has not been moved
    // and the statistics page lies off to the right.
    view->addHoleInfo(stats->infoBtn());
    auto page = topPage();
    ASSERT_TRUE(page->scrollerAdded());
    // Taken from the page's own x, so it holds for any screen width: the page always ends up 5
    // pixels from the left edge, where its text can be pressed.
    shell->_contentLayer()->setX(-page->x() + 5); // slid in, as the content controller does
    dragToTheEndAndBack(*view->articleScroller(), *page->bodyText());
}
