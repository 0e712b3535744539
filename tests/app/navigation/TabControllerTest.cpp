/*
 * Checks the tab bar from the outside: pointer events go in on a stage driven by a virtual clock,
 * and page keys, queued page views, positions and lit labels are read back. A recording content
 * controller stands in for the real one and has to be in the context before the tab controller is
 * fetched. Choosing a tab or sub-item lights it and queues the page view at once, and the page key
 * follows 2 ms later. Title bars for sub-screens slide over 300 ms, and a history of choices and
 * bars is unwound by the back button.
 */
#include "app/navigation/SubNavItem.h"
#include "app/navigation/TabController.h"
#include "app/navigation/TabItem.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/tracking/GATrackingManager.h"

#include <gtest/gtest.h>


using namespace fenmark;
using navigation::SubNavItem;
using navigation::TabController;
using navigation::TabItem;

namespace {

// Records the page and sub-screen keys the tab bar sends, with the virtual time they arrive at;
// `onClear` lets a test answer as the real controller would (closing a sub-screen slides the bars).
class RecordingPages : public ContentController {
public:
    RecordingPages() : ContentController(SingletonKey{}) {}
    // Nothing is passed on to the base class, so no screen is really opened or closed. The key is
    // recorded before onClear runs, because that callback may go straight back into the tab
    // controller.
    void clearContent(const QString& page, bool force) override {
        pages << page;
        times << rt::Platform::current().scheduler().now();
        (void)force;
        if (onClear)
            onClear(page);
    }
    QStringList pages;
    QList<qint64> times;
    std::function<void(const QString&)> onClear;
};

// Keys in this list stand for sub-screens, which close with a slide; any other key is taken as a
// page by actLikeTheContentController().
const QStringList SUB_SCREENS = {QStringLiteral("article"), QStringLiteral("playerProfile"),
                                 QStringLiteral("scorecard"), QStringLiteral("addFollowingPlayer")};

class TabControllerTest : public ::testing::Test {
protected:
    // The platform is declared before the context that is built on it, so it is also destroyed
    // after it.
    rt::Platform p{rt::Scheduler::Virtual};
    AppContext ctx{p};
    std::shared_ptr<RecordingPages> pages = std::make_shared<RecordingPages>();
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<rt::Sprite> nav = std::make_shared<rt::Sprite>();
    std::shared_ptr<TabController> tc;

    void SetUp() override {
        ctx.install<ContentController>(pages);
        shell = std::make_shared<MainSwf>();
        // Page views are read from this manager's queue, so the shell must hold it before the bar
        // is built: building already queues the first view.
        shell->GAManager = GATrackingManager::getInstance();
        p.stage().addChild(nav);
        tc = TabController::getInstance();
        tc->setDocClass(shell);
    }
    // The 2 ms let the start page's request go out. A test that empties the recorded pages after
    // build() therefore sees just what it causes itself.
    void build(int w = 480) {
        tc->constructNavbar(nav, w, 762);
        wait(2);
    }
    // Answers back and done as the content controller does: a sub-screen type closes with the
    // slide, a page key closes every sub-screen at once.
    void actLikeTheContentController() {
        // The key "scorecard" is answered with a slide to the right, the key "course" with "fix".
        // The answer comes inside clearContent, so the tab controller is re-entered while it is
        // still sending the key.
        pages->onClear = [this](const QString& key) {
            tc->animateSubNav(key, SUB_SCREENS.contains(key) ? QStringLiteral("right") : QStringLiteral("fix"));
        };
    }
    void wait(qint64 ms) { p.scheduler().advance(ms); }
    void tapAt(QPointF at) {
        p.stage().pointerDown(at.x(), at.y());
        p.stage().pointerUp(at.x(), at.y());
    }
    // Aims at the middle of the object and goes through the stage, so an object that is covered or
    // no longer there does not answer.
    void tap(const std::shared_ptr<rt::DisplayObject>& o) { tapAt(o->getBounds(nullptr).center()); }
    void tapTab(const QString& name) { tap(tc->tabNamed(name)); }
    void tapSub(const QString& label) {
        // Searches the items now shown, so a label belonging to another tab is reported as a
        // failure and not tapped.
        for (const auto& item : tc->_subTabArray)
            if (item->name() == label)
                return tap(item);
        ADD_FAILURE() << "no sub-item " << label.toStdString();
    }
    // The queue holds other events as well, so it is filtered by type. Views add up over a test,
    // which is why later checks look at the last one.
    QStringList pageViews() const {
        QStringList out;
        for (const auto& e : shell->GAManager->queue())
            if (e.type == QLatin1String("p"))
                out << e.page;
        return out;
    }
    // Joins the names of all lit items. Comparing the result with a single name therefore also
    // proves that no second item is lit.
    QString lit(const auto& items) const {
        QStringList on;
        for (const auto& item : items)
            if (item->bg()->currentFrameLabel() == QLatin1String("on"))
                on << item->name();
        return on.join(',');
    }
    QStringList shownLabels() const {
        QStringList out;
        for (const auto& item : tc->_subTabArray)
            out << item->name();
        return out;
    }
    // Gives null when no such bar is on the layer; the tests use that to see that a bar has been
    // removed.
    std::shared_ptr<rt::MovieClip> bar(const QString& name) const {
        return std::dynamic_pointer_cast<rt::MovieClip>(nav->getChildByName(name));
    }
    QPointF buttonCentre(const QString& barName, const QString& button) const {
        auto b = bar(barName);
        auto btn = b ? b->getChildByName(button) : nullptr;
        if (!btn) {
            ADD_FAILURE() << "no " << button.toStdString() << " on a bar " << barName.toStdString();
            // A point far off the stage, so that after the reported failure the tap hits nothing
            // by accident.
            return QPointF(-1000, -1000);
        }
        return btn->getBounds(nullptr).center();
    }
};

TEST_F(TabControllerTest, GeometryFollowsTheWidth) {
    struct Case {
        int width, tabWidth, subWidth;
    };
    // The expected widths fit (width - 20) / 4 for tabs and (width - 42) / 3, rounded, for
    // sub-items: 480 gives 115 and 146, and 320 gives 75 and 93.
    for (Case c : {Case{480, 115, 146}, Case{320, 75, 93}, Case{800, 195, 253}}) {
        SCOPED_TRACE(c.width);
        // No time passes between the builds, so the whole layout must be in place when the call
        // returns.
        tc->constructNavbar(nav, c.width, 762);
        ASSERT_EQ(tc->_tabArray.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const auto& tab = tc->_tabArray[i];
            // At 480 the tabs start at 5, 125, 245 and 365, so the last one ends exactly at the
            // right edge.
            EXPECT_DOUBLE_EQ(tab->x(), 5 + i * (c.tabWidth + 5));
            EXPECT_DOUBLE_EQ(tab->y(), 5);
            EXPECT_NEAR(tab->bg()->width(), c.tabWidth, 1e-6);
            EXPECT_NEAR(tab->bg()->height(), 80, 1e-6);
            // The icon shows its own tab and sits in the middle of it.
            EXPECT_EQ(tab->imgHolder()->currentFrameLabel(), tab->name());
            EXPECT_NEAR(tab->imgHolder()->x() + tab->imgHolder()->width() / 2, c.tabWidth / 2.0, 0.5);
        }
        ASSERT_EQ(tc->_subTabArray.size(), 3);
        const double itemHeight = tc->_subTabArray.first()->height();
        EXPECT_GT(itemHeight, 10);
        for (int i = 0; i < 3; ++i) {
            const auto& item = tc->_subTabArray[i];
            EXPECT_DOUBLE_EQ(item->x(), 20 + i * (c.subWidth + 1));
            EXPECT_DOUBLE_EQ(item->y(), 90);
            EXPECT_NEAR(item->bg()->width(), c.subWidth - 2, 1e-6);
            EXPECT_FALSE(item->bg()->mouseEnabled());
            auto text = item->subNavText();
            auto shadow = item->subNavTextShadow();
            EXPECT_EQ(text->text(), item->name());
            EXPECT_EQ(shadow->text(), item->name());
            EXPECT_NEAR(text->x() + text->width() / 2, (c.subWidth - 2) / 2.0, 0.5);
            EXPECT_DOUBLE_EQ(shadow->y(), text->y() - 2);
        }
        EXPECT_DOUBLE_EQ(tc->_subNavBG->x(), 5);
        EXPECT_DOUBLE_EQ(tc->_subNavBG->y(), 80);
        EXPECT_NEAR(tc->_subNavBG->width(), c.width - 10.5, 1e-6);
        EXPECT_NEAR(tc->_subNavBG->height(), 20 + itemHeight, 1e-6);
        EXPECT_DOUBLE_EQ(tc->_subNavTint->x(), 15);
        EXPECT_DOUBLE_EQ(tc->_subNavTint->y(), 87);
        EXPECT_NEAR(tc->_subNavTint->width(), c.width - 32, 1e-6);
        EXPECT_NEAR(tc->_subNavTint->height(), itemHeight + 7, 1e-6);
        // This is the lower edge of the sub-navigation background, which starts at 80 and is 20
        // plus the item height tall, cut to a whole number.
        EXPECT_EQ(shell->menuHeightTop, int(100 + itemHeight));
        // A rebuild replaces the bar instead of stacking a second one on the layer.
        EXPECT_EQ(nav->numChildren(), 6);
    }
}

TEST_F(TabControllerTest, TitleBarSitsOnTheSubNavigationWithItsButtonsAtTheMargins) {
    build();
    tc->addSubNavTitleBar(QStringLiteral("Player Profile"), true, true, {}, QStringLiteral("playerProfile"));
    // A slide takes 300 ms, and positions are final after that.
    wait(300);
    auto b = bar(QStringLiteral("playerProfile"));
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->x(), 0);
    EXPECT_NEAR(b->y() + b->height() / 2, tc->_subNavBG->y() + tc->_subNavBG->height() / 2, 0.5);
    EXPECT_EQ(b->child<rt::TextField>(QStringLiteral("titleText"))->text(), QStringLiteral("Player Profile"));
    auto back = b->getChildByName(QStringLiteral("backBtn"));
    auto done = b->getChildByName(QStringLiteral("doneBtn"));
    EXPECT_DOUBLE_EQ(back->x(), 20);
    // The right edge of the button is 20 short of the 480 width, mirroring the back button at 20.
    EXPECT_DOUBLE_EQ(done->x() + done->width(), 460);
    // Both buttons carry the same type, which is why Done closes a bar in the same way as Back.
    EXPECT_EQ(back->prop(QStringLiteral("type")).toString(), QStringLiteral("backButton"));
    EXPECT_EQ(done->prop(QStringLiteral("type")).toString(), QStringLiteral("backButton"));
}

TEST_F(TabControllerTest, StartsOnNewsTopStoriesAndAsksForThePageTwoMillisecondsLater) {
    // Calls constructNavbar directly, as build() would already let the 2 ms pass that are measured
    // here.
    tc->constructNavbar(nav, 480, 762);
    EXPECT_EQ(lit(tc->_tabArray), QStringLiteral("News"));
    EXPECT_EQ(lit(tc->_subTabArray), QStringLiteral("Top Stories"));
    EXPECT_EQ(shownLabels(), (QStringList{"Top Stories", "Bulletins", "Weather"}));
    // The page view is queued during the build, ahead of the page request.
    EXPECT_EQ(pageViews(), QStringList{QStringLiteral("News/TopStories")});
    EXPECT_EQ(tc->_tabArray[0]->imgHolder()->colorTransform().color(), 0xFFFFFFu);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(tc->_tabArray[i]->imgHolder()->colorTransform().color(), 0x001946u);

    wait(1);
    EXPECT_TRUE(pages->pages.isEmpty());
    wait(1);
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("topstories")});
    EXPECT_EQ(pages->times, QList<qint64>{2});
    // The start selection is itself a history entry. Entries for tabs name the list they were
    // chosen from, unlike those for title bars.
    ASSERT_EQ(tc->_navHistoryArray.size(), 1);
    EXPECT_EQ(tc->_navHistoryArray[0].list, QStringLiteral("_tabArray"));
    EXPECT_EQ(tc->_navHistoryArray[0].tab, QStringLiteral("News"));
}

TEST_F(TabControllerTest, EverySubItemSendsItsPageKeyAndPageView) {
    build();
    struct Item {
        const char* tab;
        const char* label;
        const char* key;
        const char* view;
    };
    // The key is the label in lower case without spaces, and the view is the tab and the label
    // without spaces: "Tee Times" under Leaderboard gives "teetimes" and "Leaderboard/TeeTimes".
    const Item items[] = {
        {"News", "Top Stories", "topstories", "News/TopStories"},
        {"News", "Bulletins", "bulletins", "News/Bulletins"},
        {"News", "Weather", "weather", "News/Weather"},
        {"RiziDidu", "Live Video", "livevideo", "RiziDidu/LiveVideo"},
        {"RiziDidu", "Live Audio", "liveaudio", "RiziDidu/LiveAudio"},
        {"RiziDidu", "Videos", "videos", "RiziDidu/Videos"},
        {"Leaderboard", "Leaderboard", "leaderboard", "Leaderboard/Leaderboard"},
        {"Leaderboard", "Following", "following", "Leaderboard/Following"},
        {"Leaderboard", "Tee Times", "teetimes", "Leaderboard/TeeTimes"},
        {"Course", "Course", "course", "Course/Course"},
        {"Course", "Holes", "holes", "Course/Holes"},
        {"Course", "The Dravell", "thedravell", "Course/TheDravell"},
    };
    for (const Item& it : items) {
        SCOPED_TRACE(it.label);
        tapTab(QString::fromLatin1(it.tab));
        wait(2);
        // Exactly the tab's three items, all of it, whichever tab was shown before.
        ASSERT_EQ(tc->_subTabArray.size(), 3);
        for (const auto& item : tc->_subTabArray)
            EXPECT_EQ(item->tabParent(), tc->tabNamed(QString::fromLatin1(it.tab)));
        EXPECT_EQ(lit(tc->_tabArray), QString::fromLatin1(it.tab));
        // Drops the request made by the tab tap, so that the check at the end sees the sub-item's
        // key alone.
        pages->pages.clear();
        tapSub(QString::fromLatin1(it.label));
        EXPECT_EQ(lit(tc->_subTabArray), QString::fromLatin1(it.label));
        EXPECT_EQ(pageViews().last(), QString::fromLatin1(it.view));
        wait(2);
        EXPECT_EQ(pages->pages, QStringList{QString::fromLatin1(it.key)});
    }
}

TEST_F(TabControllerTest, TapsActOnPressAndNotOnRelease) {
    build();
    pages->pages.clear();
    const QPointF at = tc->tabNamed(QStringLiteral("Course"))->getBounds(nullptr).center();
    p.stage().pointerDown(at.x(), at.y());
    EXPECT_EQ(lit(tc->_tabArray), QStringLiteral("Course"));
    wait(2);
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("course")});
    // A release elsewhere, or on the tab again, does nothing more.
    p.stage().pointerUp(at.x(), at.y());
    // Requests go out 2 ms late, so a second one caused by the release would not show without this
    // wait.
    wait(2);
    EXPECT_EQ(pages->pages.size(), 1);
}

TEST_F(TabControllerTest, EachTabReopensTheItemUsedLastInIt) {
    build();
    pages->pages.clear();
    for (const char* tab : {"RiziDidu", "Leaderboard", "RiziDidu"}) {
        tapTab(QString::fromLatin1(tab));
        wait(2);
    }
    // A tab not used before opens on its first item.
    EXPECT_EQ(pages->pages, (QStringList{"livevideo", "leaderboard", "livevideo"}));

    tapSub(QStringLiteral("Videos"));
    tapTab(QStringLiteral("Course"));
    wait(2);
    pages->pages.clear();
    tapTab(QStringLiteral("RiziDidu"));
    // The remembered item is lit at once, before its page is asked for.
    EXPECT_EQ(lit(tc->_subTabArray), QStringLiteral("Videos"));
    wait(2);
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("videos")});
    // The selected tab again rebuilds its items and reloads its page.
    tapTab(QStringLiteral("RiziDidu"));
    wait(2);
    EXPECT_EQ(pages->pages, (QStringList{"videos", "videos"}));
    EXPECT_EQ(pageViews().last(), QStringLiteral("RiziDidu/Videos"));
}

TEST_F(TabControllerTest, TitleBarsStackOneScreenWidthApart) {
    build();
    // The key is the literal text "null": what is on screen moves left without any bar being
    // named. It is called before the new bar is added, as that bar brings its own way in.
    tc->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));
    tc->addSubNavTitleBar(QStringLiteral("Player Profile"), true, false, {}, QStringLiteral("playerProfile"));
    auto profile = bar(QStringLiteral("playerProfile"));
    ASSERT_TRUE(profile);
    EXPECT_DOUBLE_EQ(profile->x(), 480); // comes in from the right
    wait(300);
    EXPECT_DOUBLE_EQ(profile->x(), 0);
    EXPECT_DOUBLE_EQ(tc->_subNavLayer->x(), -480);
    EXPECT_DOUBLE_EQ(tc->_subNavLayer->alpha(), 0);

    tc->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));
    tc->addSubNavTitleBar(QStringLiteral("Scorecard"), true, false, {}, QStringLiteral("scorecard"));
    auto card = bar(QStringLiteral("scorecard"));
    // A new bar starts one screen width further out for each bar already open: 480 for the first
    // and 960 for the second. Both still arrive at 0 after 300 ms.
    EXPECT_DOUBLE_EQ(card->x(), 960);
    wait(150);
    // Half-way through, the new bar is still on its way in while the old one has already left its
    // place.
    EXPECT_GT(card->x(), 0);
    EXPECT_LT(profile->x(), 0);
    wait(150);
    EXPECT_DOUBLE_EQ(card->x(), 0);
    EXPECT_DOUBLE_EQ(profile->x(), -480);
    // The newest bar is the last child and so lies on top of the others.
    EXPECT_EQ(nav->getChildIndex(card.get()), nav->numChildren() - 1);
    ASSERT_EQ(tc->_navBarArray.size(), 2);
    EXPECT_EQ(tc->_navBarArray[0], profile);
    EXPECT_TRUE(profile->getChildByName(QStringLiteral("backBtn"))->visible());
    // A button that was not asked for is still present on the bar, just hidden.
    EXPECT_FALSE(profile->getChildByName(QStringLiteral("doneBtn"))->visible());
    // The start's News entry, then one entry for each title bar. Bar entries carry a name and
    // leave the list empty.
    ASSERT_EQ(tc->_navHistoryArray.size(), 3);
    EXPECT_EQ(tc->_navHistoryArray[1].name, QStringLiteral("playerProfile"));
    EXPECT_EQ(tc->_navHistoryArray[2].name, QStringLiteral("scorecard"));
    EXPECT_TRUE(tc->_navHistoryArray[2].list.isEmpty());
}

TEST_F(TabControllerTest, BackUnwindsTitleBarsOneLevelAtATime) {
    build();
    actLikeTheContentController();
    pages->pages.clear();
    tc->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));
    tc->addSubNavTitleBar(QStringLiteral("Player Profile"), true, false, {}, QStringLiteral("playerProfile"));
    wait(300);
    tc->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));
    tc->addSubNavTitleBar(QStringLiteral("Scorecard"), true, false, {}, QStringLiteral("scorecard"));
    wait(300);

    // The press takes the newest history entry and sends its key to the content controller, whose
    // answer slides the bar out. The tab controller does not close the bar by itself, so
    // actLikeTheContentController() is needed here.
    tapAt(buttonCentre(QStringLiteral("scorecard"), QStringLiteral("backBtn")));
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("scorecard")});
    wait(300);
    EXPECT_FALSE(bar(QStringLiteral("scorecard")));
    EXPECT_DOUBLE_EQ(bar(QStringLiteral("playerProfile"))->x(), 0);
    EXPECT_DOUBLE_EQ(bar(QStringLiteral("playerProfile"))->alpha(), 1);
    EXPECT_LT(tc->_subNavLayer->alpha(), 1); // one sub-screen still open

    tapAt(buttonCentre(QStringLiteral("playerProfile"), QStringLiteral("backBtn")));
    EXPECT_EQ(pages->pages, (QStringList{"scorecard", "playerProfile"}));
    wait(300);
    EXPECT_TRUE(tc->_navBarArray.isEmpty());
    EXPECT_FALSE(bar(QStringLiteral("playerProfile")));
    // With the last bar gone, the sub-navigation is back from -480 and fully opaque again.
    EXPECT_DOUBLE_EQ(tc->_subNavLayer->x(), 0);
    EXPECT_DOUBLE_EQ(tc->_subNavLayer->alpha(), 1);
    ASSERT_EQ(tc->_navHistoryArray.size(), 1); // only the start's News entry is left
}

TEST_F(TabControllerTest, ABarClosedAnotherWayDoesNotCostAPress) {
    build();
    actLikeTheContentController();
    pages->pages.clear();
    tc->addSubNavTitleBar(QStringLiteral("Player Profile"), true, false, {}, QStringLiteral("playerProfile"));
    wait(300);
    tc->addSubNavTitleBar(QStringLiteral("Scorecard"), false, true, {}, QStringLiteral("scorecard"));
    wait(300);
    // The scorecard's own Done closes it through the content controller, not through the history.
    tc->animateSubNav(QStringLiteral("scorecard"), QStringLiteral("right"));
    wait(300);
    ASSERT_TRUE(pages->pages.isEmpty());

    // The scorecard was the newer history entry. If it were still there, this press would send
    // "scorecard" and the player profile would need a second one.
    tapAt(buttonCentre(QStringLiteral("playerProfile"), QStringLiteral("backBtn")));
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("playerProfile")});
}

TEST_F(TabControllerTest, ADoneOnlyBarClosesLikeBack) {
    build();
    tc->addSubNavTitleBar(QStringLiteral("Follow Players"), false, true, {}, QStringLiteral("addFollowingPlayer"));
    wait(300);
    auto picker = bar(QStringLiteral("addFollowingPlayer"));
    EXPECT_FALSE(picker->getChildByName(QStringLiteral("backBtn"))->visible());
    pages->pages.clear();
    // Where the hidden back button would be, nothing answers.
    tapAt(QPointF(35, picker->getBounds(nullptr).center().y()));
    // The back button starts at x 20, so the tap at 35 lands where it would be if it were shown.
    EXPECT_TRUE(pages->pages.isEmpty());
    tapAt(buttonCentre(QStringLiteral("addFollowingPlayer"), QStringLiteral("doneBtn")));
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("addFollowingPlayer")});
}

TEST_F(TabControllerTest, ATabTapWithSubScreensOpenRestoresTheSubNavigation) {
    build();
    actLikeTheContentController();
    tc->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));
    tc->addSubNavTitleBar(QStringLiteral("Player Profile"), true, false, {}, QStringLiteral("playerProfile"));
    tc->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));
    tc->addSubNavTitleBar(QStringLiteral("Scorecard"), true, false, {}, QStringLiteral("scorecard"));
    wait(100); // mid-slide
    // Both slides are unfinished at this point. The page key is answered with "fix", which has to
    // remove the bars and put the sub-navigation back at once, not start another slide.
    tapTab(QStringLiteral("Leaderboard"));
    wait(2);
    EXPECT_TRUE(tc->_navBarArray.isEmpty());
    EXPECT_FALSE(bar(QStringLiteral("playerProfile")));
    EXPECT_FALSE(bar(QStringLiteral("scorecard")));
    EXPECT_DOUBLE_EQ(tc->_subNavLayer->x(), 0);
    EXPECT_DOUBLE_EQ(tc->_subNavLayer->alpha(), 1);
    wait(500); // no slide started before the tap moves anything afterwards
    EXPECT_DOUBLE_EQ(tc->_subNavLayer->x(), 0);
    // The same number of children as after a fresh build, so neither title bar is left on the
    // layer.
    EXPECT_EQ(nav->numChildren(), 6);
}

TEST_F(TabControllerTest, EmptyHistoryHasNothingToUnwind) {
    // Before the bar is built there is no start selection, hence no entry to go back to.
    EXPECT_FALSE(tc->backButton());
    build();
    // The start entry re-selects News; after it nothing is left.
    EXPECT_TRUE(tc->backButton());
    // Re-selecting through the history must not add a new entry, or the history would never run
    // out.
    EXPECT_FALSE(tc->backButton());
}

// A closing bar keeps fading for 0.3 s; a second press on it in that time must not close the
// sub-screen under it as well.
TEST_F(TabControllerTest, AClosingBarTakesNoMorePresses) {
    build();
    actLikeTheContentController();
    tc->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));
    tc->addSubNavTitleBar(QStringLiteral("Player Profile"), true, false, {}, QStringLiteral("playerProfile"));
    wait(300);
    tc->animateSubNav(QStringLiteral("null"), QStringLiteral("left"));
    tc->addSubNavTitleBar(QStringLiteral("Scorecard"), true, false, {}, QStringLiteral("scorecard"));
    wait(300);
    pages->pages.clear();
    // The point is worked out before the first press, because the bar moves off while it closes
    // and its button would no longer give this place.
    const QPointF back = buttonCentre(QStringLiteral("scorecard"), QStringLiteral("backBtn"));
    // Holding the bar here keeps it valid, so its parent can still be asked for while it fades.
    auto closing = bar(QStringLiteral("scorecard"));

    tapAt(back);
    ASSERT_EQ(pages->pages, QStringList{QStringLiteral("scorecard")});
    // The extra presses fall at 0, 90 and 180 ms, all inside the 300 ms fade, and the loop ends at
    // 270 ms.
    for (int step = 0; step < 3; ++step) {
        ASSERT_EQ(closing->parentPtr(), nav.get()) << step; // still fading
        EXPECT_GT(closing->alpha(), 0);
        tapAt(back);
        wait(90);
    }
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("scorecard")});
    // Brings the time to 370 ms, past the end of the fade.
    wait(100);
    // The bar under it answers once it is back in view.
    tapAt(buttonCentre(QStringLiteral("playerProfile"), QStringLiteral("backBtn")));
    EXPECT_EQ(pages->pages, (QStringList{"scorecard", "playerProfile"}));
}

// History keeps which tab and label were chosen, so unwinding reaches an item even after its tab's
// items were rebuilt for another tab.
TEST_F(TabControllerTest, HistoryUnwindsToItemsOfAnotherTab) {
    build();
    // From here the history holds News, Bulletins and, after the next tap, Leaderboard.
    tapSub(QStringLiteral("Bulletins"));
    tapTab(QStringLiteral("Leaderboard"));
    wait(2);
    pages->pages.clear();

    EXPECT_TRUE(tc->backButton()); // the Leaderboard tab entry: re-selected
    wait(2);
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("leaderboard")});

    // The items on screen belong to Leaderboard at this point, so News has to be selected and its
    // items rebuilt before Bulletins can be lit.
    EXPECT_TRUE(tc->backButton()); // Bulletins of News
    EXPECT_EQ(lit(tc->_tabArray), QStringLiteral("News"));
    EXPECT_EQ(shownLabels(), (QStringList{"Top Stories", "Bulletins", "Weather"}));
    EXPECT_EQ(lit(tc->_subTabArray), QStringLiteral("Bulletins"));
    EXPECT_EQ(pageViews().last(), QStringLiteral("News/Bulletins"));
    wait(2);
    // Going back to News on the way does not ask for its first page: "topstories" must not appear
    // between the two keys.
    EXPECT_EQ(pages->pages, (QStringList{"leaderboard", "bulletins"}));
    EXPECT_EQ(tc->tabNamed(QStringLiteral("News"))->selectedItem(), QStringLiteral("Bulletins"));
    // The items on screen are the ones being tapped: they still answer.
    pages->pages.clear();
    tapSub(QStringLiteral("Weather"));
    wait(2);
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("weather")});
}

TEST_F(TabControllerTest, ScreensCanMoveTheSubNavigationThemselves) {
    build();
    tapTab(QStringLiteral("RiziDidu"));
    wait(2);
    pages->pages.clear();
    // Called with a label and the list now shown, this does the same as a tap: the item is lit,
    // the view queued, and the key sent 2 ms later.
    tc->iconHandler(QStringLiteral("Videos"), tc->_subTabArray);
    EXPECT_EQ(lit(tc->_subTabArray), QStringLiteral("Videos"));
    EXPECT_EQ(pageViews().last(), QStringLiteral("RiziDidu/Videos"));
    wait(2);
    EXPECT_EQ(pages->pages, QStringList{QStringLiteral("videos")});
}

} // namespace
