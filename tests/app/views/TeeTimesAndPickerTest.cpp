// The Tee Times page (frame, day buttons, group rows, scroller) and the follow picker (rows,
// ticks, the tap that follows and unfollows, the scroller's tap test, the empty panel), on a
// launched shell.
#include "../feeds/FeedsTestSupport.h"

#include "app/components/leaderboard/FollowingPlayerScreen.h"
#include "app/components/leaderboard/FollowingPlayerSegment.h"
#include "app/components/leaderboard/TeeTimeContainer.h"
#include "app/views/LeaderboardView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/store/MemoryStore.h"
#include "platform/text/TextField.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/components/scroller/Scroller.h"
#include "toolkit/tracking/GATrackingManager.h"

#include <QRegularExpression>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

const QString PROBE = QStringLiteral("http://probe.test/ping");
// SetUp gives this address a body with one player. The follow test counts the requests made to it
// to see whether a tap reloads the list.
const QString LEADERBOARD_URL = QStringLiteral("http://feeds.test/leaderboard.xml");

// Records what the view asks of the controller; opening the picker calls the view as the real one does.
class FakeController : public ContentController {
public:
    FakeController() : ContentController(SingletonKey{}) {}
    void addSubScreen(const std::shared_ptr<rt::DisplayObject>&, const QString& type) override {
        opened << type;
        if (type == u"addFollowingPlayer")
            LeaderboardView::getInstance()->addFollowPlayers();
    }
    void clearContent(const QString& page, bool) override { cleared << page; }
    // Passing the rows on redraws the leaderboard under the open picker, so the follow test can
    // check that the picker survives the reload.
    void updateLeaderboard(const LeaderboardList& rows, const QString&, bool following) override {
        ++leaderboardReplies;
        LeaderboardView::getInstance()->addLeaderboard(rows, following);
    }
    // Left empty so that general page content arriving during a test draws nothing.
    void updateContent(const FeedRows&, const QString&) override {}
    QStringList opened, cleared;
    int leaderboardReplies = 0;
};

// A group as the tee-times reader hands it: the players already in stored (reversed) order.
FeedRow group(const QString& time, const QStringList& storedNames) {
    QVariantList players;
    int no = int(storedNames.size());
    for (const QString& n : storedNames)
        players << QVariant(QVariantList{QString::number(no--), 100 + no, QStringLiteral("ENG"), n});
    return FeedRow{time, QVariant(players)};
}

// The text a flattened row's field had when it was drawn.
QString drawnText(const rt::Bitmap& row, const QString& field) {
    const QRegularExpression re(QStringLiteral("\"%1\" \\([^)]*\\)( hidden)? text=\"([^\"]*)\"").arg(field));
    const auto m = re.match(row.bitmapData() ? row.bitmapData()->drawnFrom() : QString());
    return m.hasMatch() ? m.captured(2) : QStringLiteral("<no field>");
}

class TeeTimesAndPickerTest : public ::testing::Test {
protected:
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<rt::FakeNetwork> net;
    std::shared_ptr<FakeController> controller;
    std::shared_ptr<RecordingPanel> panel;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<LeaderboardView> view;

    // The leaderboard's answer is set before the shell starts, so any request for it already finds
    // a body. The day list must hold eight entries, because the tests step through days 1 to 8 and
    // read the first entry's text.
    void SetUp() override {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, 480, 800);
        net = answerLaunch(*platform, PROBE);
        net->setBody(LEADERBOARD_URL, "<t><leaderboard><player id=\"1\" name=\"A\" position_int=\"1\"/></leaderboard></t>");
        context = std::make_unique<AppContext>(*platform);
        controller = std::make_shared<FakeController>();
        panel = std::make_shared<RecordingPanel>();
        context->install<ContentController>(controller);
        context->install<DefaultContent>(panel);
        shell = std::make_shared<MainSwf>();
        platform->stage().addChild(shell);
        shell->start();
        wait(4600);
        ASSERT_TRUE(shell->launched());
        ASSERT_EQ(shell->teeTimesList.size(), 8);
        view = LeaderboardView::getInstance();
        view->setDocClass(shell);
    }
    // The shell leaves the stage before it is released, and the context goes before the platform
    // it refers to.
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
    // Bounds are asked for in stage coordinates, so the result can go straight to the pointer
    // calls. It holds until the object or one of its parents moves.
    QPointF centre(const rt::DisplayObject& o) const {
        return o.getBounds(&platform->stage()).center();
    }
    // Pressing and lifting are separate so that the drag test can put moves and waiting time
    // between them.
    void press(QPointF p) { platform->stage().pointerDown(p.x(), p.y()); }
    void lift(QPointF p) { platform->stage().pointerUp(p.x(), p.y()); }
    void tap(QPointF p) {
        press(p);
        lift(p);
    }
    // Walks the tracking queue from the newest entry back, passing over events, and returns an
    // empty text when no page view was queued.
    QString lastPage() const {
        for (auto it = GATrackingManager::getInstance()->queue().crbegin();
             it != GATrackingManager::getInstance()->queue().crend(); ++it)
            if (it->type == u"p")
                return it->page;
        return {};
    }
    QStringList events() const {
        QStringList out;
        for (const auto& e : GATrackingManager::getInstance()->queue())
            if (e.type == u"e")
                out << e.label;
        return out;
    }

    // Null when there is no page holder or it has no tee-times container. The header lookup passes
    // that on, but labelsShown() dereferences the header, so it needs a page that has been added.
    std::shared_ptr<TeeTimeContainer> container() const {
        return view->contentHolder() ? view->contentHolder()->child<TeeTimeContainer>("tee_timeContainer") : nullptr;
    }
    std::shared_ptr<rt::DisplayObjectContainer> header() const {
        auto c = container();
        return c ? c->child<rt::DisplayObjectContainer>("header") : nullptr;
    }
    bool labelsShown() const {
        return header()->getChildByName("Time")->visible() && header()->getChildByName("PlayerName")->visible();
    }
    // Finished rows are bitmaps, so this picks out the groups already drawn and leaves other
    // children aside. It needs the segment holder to exist.
    std::vector<std::shared_ptr<rt::Bitmap>> teeRows() const {
        std::vector<std::shared_ptr<rt::Bitmap>> out;
        for (const auto& c : view->segmentHolder()->children())
            if (auto b = std::dynamic_pointer_cast<rt::Bitmap>(c))
                out.push_back(b);
        return out;
    }

    // The picker as the controller opens it: the content layer slid one screen to the left.
    std::shared_ptr<FollowingPlayerScreen> openPicker(const FeedRows& players) {
        view->addFollowPlayers();
        shell->_contentLayer()->setX(-shell->_screenWidth);
        view->updateFollowingScreen(players);
        return std::dynamic_pointer_cast<FollowingPlayerScreen>(view->articleArray().back());
    }
    // An absent holder counts as no rows, which lets the tests ask the same question after the
    // picker has closed.
    std::vector<std::shared_ptr<FollowingPlayerSegment>> pickerRows() const {
        std::vector<std::shared_ptr<FollowingPlayerSegment>> out;
        if (view->playerSegmentHolder())
            for (const auto& c : view->playerSegmentHolder()->children())
                if (auto r = std::dynamic_pointer_cast<FollowingPlayerSegment>(c))
                    out.push_back(r);
        return out;
    }
    // The followed ids are kept in the store as one comma-separated text, so this shows what was
    // saved and not just what the shell holds in memory.
    QString stored() const {
        return platform->store().data(QStringLiteral("myplayers")).value(QStringLiteral("myplayersstr")).toString();
    }
};

// Reader order: descending by name.
FeedRows players(int n) {
    FeedRows rows;
    for (int i = n; i >= 1; --i)
        rows << FeedRow{i, QStringLiteral("Player%1, P").arg(i, 2, 10, QLatin1Char('0'))};
    return rows;
}

// The frame appears before any groups have arrived, so its title and page view must already be
// right while the column labels are still hidden.
TEST_F(TeeTimesAndPickerTest, FrameShowsTheDayTitlesAndReportsThePageView) {
    view->addTeeTimes();
    auto c = container();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->title(), QStringLiteral("Practice Day 1"));
    EXPECT_EQ(c->description(), shell->teeTimesList[0][2]);
    auto text = header()->child<rt::TextField>("headerText");
    EXPECT_TRUE(text->text().contains(QStringLiteral("Practice Day 1"))) << qPrintable(text->text());
    EXPECT_TRUE(text->text().contains(shell->teeTimesList[0][2]));
    EXPECT_EQ(lastPage(), QStringLiteral("Leaderboard/TeeTimes/Day/Practice Day 1"));
    EXPECT_FALSE(header()->getChildByName("Time")->visible());
    EXPECT_FALSE(header()->getChildByName("PlayerName")->visible());
    EXPECT_EQ(c->x(), 5);
    EXPECT_EQ(c->y(), shell->menuHeightTop + 5);
    for (const char* b : {"leftButton", "rightButton"})
        EXPECT_EQ(header()->getChildByName(b)->prop("type").toString(), QStringLiteral("navBtn")) << b;
    EXPECT_LT(header()->getChildByName("leftButton")->x(), header()->getChildByName("rightButton")->x());

    view->removeContent();
    // The page takes its day from the shell when it is added. Day 7 of the week is titled "Day 3",
    // so the number in the title is not the day's position in the week.
    shell->championship_day = 7;
    view->addTeeTimes();
    EXPECT_EQ(container()->title(), QStringLiteral("Day 3"));
    EXPECT_EQ(lastPage(), QStringLiteral("Leaderboard/TeeTimes/Day/Day 3"));
}

// A step changes the shell's day and asks the controller to clear the page. At either end neither
// may happen, which is why both the day and the number of clear requests are checked.
TEST_F(TeeTimesAndPickerTest, DayButtonsStepWithinTheWeekAndStopAtItsEnds) {
    view->addTeeTimes();
    // The two points can be reused for the whole test because the recording controller leaves the
    // page, and with it the buttons, where it is.
    const QPointF left = centre(*header()->getChildByName("leftButton"));
    const QPointF right = centre(*header()->getChildByName("rightButton"));
    controller->cleared.clear(); // the launch's own page

    tap(left);
    EXPECT_EQ(shell->championship_day, 1);
    EXPECT_TRUE(controller->cleared.isEmpty()) << "day 1 has no day before it";

    tap(right);
    EXPECT_EQ(shell->championship_day, 2);
    EXPECT_EQ(controller->cleared, QStringList{"teetimes"});

    shell->championship_day = 8;
    tap(right);
    EXPECT_EQ(shell->championship_day, 8);
    EXPECT_EQ(controller->cleared.size(), 1) << "day 8 has no day after it";
    tap(left);
    EXPECT_EQ(shell->championship_day, 7);
    EXPECT_EQ(controller->cleared.size(), 2);
}

TEST_F(TeeTimesAndPickerTest, GroupsShowInDocumentOrderWithTheirTimesAndPlayers) {
    view->addTeeTimes();
    // A loader is put up first so that its absence after the update proves that the update took it
    // down.
    SpinningLoader::getInstance()->addLoader(shell, 240, 400);
    // As the reader hands them: the second group first, players reversed.
    const FeedRows groups{group(QStringLiteral("07:11"), {"G", "F", "E", "D", "C", "B", "A"}),
                          group(QStringLiteral("07:00 BST"), {"Cal & <i>Co</i>", "Ben", "Ann"})};
    view->updateTeeTimeContent(groups);
    EXPECT_TRUE(labelsShown());
    EXPECT_FALSE(SpinningLoader::getInstance()->shown());
    auto rows = teeRows();
    ASSERT_EQ(rows.size(), 2u);

    // The first group on top, 5 pixels down; the second right under it.
    EXPECT_EQ(rows[0]->y(), 5);
    // The second row starts exactly where the first ends, so the layout follows the real height of
    // a row. That matters because the group of seven makes a taller one.
    EXPECT_EQ(rows[1]->y(), rows[0]->y() + rows[0]->height());
    EXPECT_EQ(drawnText(*rows[0], "timeText"), QStringLiteral("07:00 BST BST")) << "the suffix is always added";
    EXPECT_EQ(drawnText(*rows[0], "playerText0"), QStringLiteral("Cal & <i>Co</i>")) << "plain text, as the feed has it";
    EXPECT_EQ(drawnText(*rows[0], "playerText1"), QStringLiteral("Ben"));
    EXPECT_EQ(drawnText(*rows[0], "playerText2"), QStringLiteral("Ann"));
    EXPECT_EQ(drawnText(*rows[0], "playerText3"), QString());
    EXPECT_EQ(drawnText(*rows[0], "playerText4"), QString());
    EXPECT_EQ(drawnText(*rows[0], "countryText0"), QString()) << "the country is never shown";

    // A group of seven keeps all seven, the row growing to hold them.
    EXPECT_EQ(drawnText(*rows[1], "timeText"), QStringLiteral("07:11 BST"));
    EXPECT_EQ(drawnText(*rows[1], "playerText0"), QStringLiteral("G"));
    EXPECT_EQ(drawnText(*rows[1], "playerText6"), QStringLiteral("A"));
    EXPECT_GT(rows[1]->height(), rows[0]->height());

    // Two rows fit: no scroller, the rows under the header inside the page holder.
    EXPECT_FALSE(view->scroller());
    EXPECT_EQ(view->segmentHolder()->parentPtr(), view->contentHolder().get());
    EXPECT_EQ(view->segmentHolder()->x(), 5);
    EXPECT_EQ(view->segmentHolder()->y(), container()->y() + header()->height());
}

// Twenty groups are more than the page can show. The rows then move into a scroller on the content
// layer, at the height where the bare row holder would otherwise sit, right under the header.
TEST_F(TeeTimesAndPickerTest, ManyGroupsScrollAndADayWithoutGroupsShowsOnlyTheFrame) {
    view->addTeeTimes();
    FeedRows many;
    for (int i = 0; i < 20; ++i)
        many << group(QStringLiteral("%1:00").arg(7 + i), {"A", "B", "C"});
    view->updateTeeTimeContent(many);
    ASSERT_TRUE(view->scroller());
    EXPECT_EQ(view->scroller()->parentPtr(), shell->_contentLayer().get());
    EXPECT_EQ(view->scroller()->y(), container()->y() + header()->height());
    EXPECT_EQ(teeRows().size(), 20u);

    // Removing the page must take the scroller with it, since it hangs on the content layer and
    // not in the page holder.
    view->removeContent();
    EXPECT_FALSE(view->scroller());
    view->addTeeTimes();
    SpinningLoader::getInstance()->addLoader(shell, 240, 400);
    // An empty day still ends the loading state, but the labels stay hidden because there are no
    // rows for them to describe.
    view->updateTeeTimeContent({});
    EXPECT_FALSE(labelsShown());
    EXPECT_TRUE(teeRows().empty());
    EXPECT_FALSE(view->scroller());
    EXPECT_FALSE(SpinningLoader::getInstance()->shown());
}

// The names arrive in descending order and must come out ascending, one row every 80 pixels.
// Player 2 is already followed, so the middle row alone starts with its tick shown.
TEST_F(TeeTimesAndPickerTest, PickerListsNamesAscendingWithTicksForFollowedPlayers) {
    shell->followingArray = {2};
    auto screen = openPicker(FeedRows{{3, "Cee, C"}, {2, "Bee, B"}, {1, "Ay, A"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(lastPage(), QStringLiteral("Leaderboard/Following/SelectPlayer/"));
    auto rows = pickerRows();
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"Ay, A", "Bee, B", "Cee, C"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->playerName(), QString::fromLatin1(names[i]));
        EXPECT_EQ(rows[i]->playerID(), i + 1);
        EXPECT_EQ(rows[i]->y(), 80.0 * i);
        EXPECT_EQ(rows[i]->type(), QStringLiteral("radioBox"));
        EXPECT_EQ(rows[i]->whichLeaderboard(), QStringLiteral("following"));
        EXPECT_EQ(rows[i]->selected(), i == 1);
        EXPECT_EQ(rows[i]->getChildByName("inner_radio_box")->visible(), i == 1);
    }
    // Short list: no scroller, the screen moved to its margins.
    EXPECT_FALSE(screen->scrollerAdded());
    // The layer is one screen to the left, so this leaves the short list 10 pixels inside the
    // visible edge. A list with a scroller stays at 5 pixels.
    EXPECT_EQ(screen->x(), shell->_screenWidth + 10);
    EXPECT_EQ(screen->y(), shell->menuHeightTop + 10);
}

TEST_F(TeeTimesAndPickerTest, ATapFollowsThenUnfollowsStoresAtOnceAndReloadsTheFollowingList) {
    // One player is followed beforehand, so the test can tell adding and removing from replacing
    // the list: the id 1 goes in behind the 7, and the second tap takes out the 1 alone.
    shell->followingArray = {7};
    openPicker(players(3));
    auto row = pickerRows()[0];
    // Earlier requests may already be on the count, so the expectations compare with this value
    // and not with zero.
    const int before = net->requestCount(LEADERBOARD_URL);

    tap(centre(*row));
    EXPECT_TRUE(row->selected());
    EXPECT_TRUE(row->getChildByName("inner_radio_box")->visible());
    EXPECT_EQ(shell->followingArray, (QList<double>{7, 1}));
    EXPECT_EQ(stored(), QStringLiteral("7,1"));
    // The choice is stored within the tap itself, as the check above shows, while the reload is
    // given a short stretch of virtual time before it is counted.
    wait(10);
    EXPECT_EQ(net->requestCount(LEADERBOARD_URL), before + 1);

    tap(centre(*row));
    EXPECT_FALSE(row->selected());
    EXPECT_FALSE(row->getChildByName("inner_radio_box")->visible());
    EXPECT_EQ(shell->followingArray, (QList<double>{7}));
    EXPECT_EQ(stored(), QStringLiteral("7"));
    wait(10);
    EXPECT_EQ(net->requestCount(LEADERBOARD_URL), before + 2);

    const QString event = MainSwf::GA_BASE_TRACKING_STRING + QStringLiteral("Leaderboard/Following/FollowPlayers/Player01, P");
    // Following and unfollowing send the same label, so the two taps leave it in the queue twice.
    EXPECT_EQ(events().count(event), 2) << qPrintable(events().join(" | "));
    EXPECT_EQ(view->articleArray().size(), 1) << "the picker stays open over the reloaded page";
}

// Rows in a scroller must tell a tap from the start of a drag. The same list is first dragged and
// then tapped, so a row that ignored both would fail as well.
TEST_F(TeeTimesAndPickerTest, LongListScrollsAndADragTogglesNothing) {
    auto screen = openPicker(players(30));
    ASSERT_TRUE(screen->scrollerAdded());
    ASSERT_TRUE(screen->articleScroller());
    EXPECT_EQ(screen->articleScroller()->parentPtr(), screen.get());
    EXPECT_EQ(screen->articleScroller()->y(), 5);
    EXPECT_EQ(screen->x(), shell->_screenWidth + 5) << "with a scroller the screen keeps its place";

    auto row = pickerRows()[1];
    const QPointF at = centre(*row);
    press(at);
    // Ten moves of 3 pixels, 34 ms apart, carry the pointer 30 pixels up. The movement is spread
    // over time as a real drag would be, and the lift comes at the last position.
    for (int i = 1; i <= 10; ++i) {
        platform->stage().pointerMove(at.x(), at.y() - 3 * i);
        wait(34);
    }
    lift({at.x(), at.y() - 30});
    EXPECT_TRUE(shell->followingArray.isEmpty());
    // Gives the list time to come to rest. The next row's centre is worked out after this wait,
    // because the drag has moved the rows.
    wait(3000);

    auto still = pickerRows()[2];
    tap(centre(*still));
    EXPECT_EQ(shell->followingArray, (QList<double>{double(still->playerID())}));
    EXPECT_TRUE(still->selected());
}

// The panel goes into the picker itself and gets the room left inside its margins. The loader has
// to go as well, although there is nothing to list.
TEST_F(TeeTimesAndPickerTest, AnEmptyListShowsOnlyTheErrorPanelInThePickerAndDoneClosesIt) {
    SpinningLoader::getInstance()->addLoader(shell, 240, 400);
    auto screen = openPicker({});
    ASSERT_TRUE(screen);
    EXPECT_EQ(panel->keys, QStringList{"followingPlayerError"});
    EXPECT_EQ(panel->parent, screen.get());
    EXPECT_EQ(panel->width, shell->_screenWidth - 10);
    EXPECT_EQ(panel->height, shell->_screenHeight - (shell->menuHeightTop + 10));
    EXPECT_TRUE(pickerRows().empty());
    EXPECT_FALSE(SpinningLoader::getInstance()->shown());

    view->removeArticle();
    EXPECT_TRUE(view->articleArray().isEmpty());
    EXPECT_FALSE(screen->parentPtr());
}

// The reply may arrive after the user has left. Without an open picker it has nowhere to draw, so
// it must neither create rows nor bring the closed screen back.
TEST_F(TeeTimesAndPickerTest, OnePlayerShowsOneRowAndAReplyAfterThePickerClosedDrawsNothing) {
    auto screen = openPicker(FeedRows{{5, "Solo, Han"}});
    EXPECT_EQ(pickerRows().size(), 1u);
    view->removeArticle();
    EXPECT_TRUE(pickerRows().empty());
    view->updateFollowingScreen(players(2));
    EXPECT_TRUE(pickerRows().empty());
    EXPECT_FALSE(screen->parentPtr());
}

TEST_F(TeeTimesAndPickerTest, PickerRowsWithoutANameAreLeftOutAndNoneLeftShowsThePanel) {
    // As the reader rearranges them: an empty name stays empty, a blank one leaves the comma.
    openPicker(FeedRows{{3, "Cee, C"}, {2, ", "}, {4, ""}, {1, "  "}});
    auto rows = pickerRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->playerID(), 3);
    EXPECT_TRUE(panel->keys.isEmpty());
    view->removeArticle();

    // When the filter leaves nothing, the result must match that of an empty reply, so the
    // decision to show the panel depends on the usable rows and not on the number received.
    openPicker(FeedRows{{2, ", "}, {4, ""}});
    EXPECT_TRUE(pickerRows().empty());
    EXPECT_EQ(panel->keys, QStringList{"followingPlayerError"});
}

} // namespace
