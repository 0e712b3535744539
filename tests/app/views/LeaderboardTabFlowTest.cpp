// The Leaderboard tab in the whole app: the real content controller, feeds manager, tab bar,
// panel and Leaderboard view on fixture HTTP with a round trip of delay. The Following page and
// its picker, the tap test of the rows, and what the player screens show for odd replies.
#include "../feeds/FeedsTestSupport.h"

#include "app/App.h"
#include "app/components/News_Segment.h"
#include "app/components/leaderboard/FollowingPlayerSegment.h"
#include "app/components/leaderboard/LeaderboardHeader.h"
#include "app/components/leaderboard/LeaderboardRow.h"
#include "app/views/LeaderboardView.h"
#include "platform/device/ScriptedOrientation.h"
#include "platform/display/Stage.h"
#include "toolkit/components/loaders/SpinningLoader.h"

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// Handed to answerLaunch, which returns the fake network that the fixture then fills with the
// feeds' replies.
const QString PROBE = QStringLiteral("http://probe.test/ping");
const QString LEADERBOARD = QStringLiteral("http://feeds.test/leaderboard.xml");
const QString PLAYERS = QStringLiteral("http://feeds.test/players.xml");
// One address serves two screens: the profile of player 11 and then its statistics. A test that
// wants the profile to succeed and the statistics to fail changes the body in between.
const QString STATS_11 = QStringLiteral("http://feeds.test/statistics.xml?playerID=11");
// Milliseconds of virtual time before a reply arrives. The waits in the tests are sums built on
// it, so a step can be placed before a reply (wait(50)) or safely after it (ROUND_TRIP + 200).
constexpr qint64 ROUND_TRIP = 300;

// Three players, few enough to fit without a scroller. Players 12 and 13 share the position text
// T2 but have their own position_int, 2 and 3, and their ids match those in playersXml.
QByteArray leaderboardXml() {
    return R"(<?xml version="1.0"?>
<feed TournamentName="The Fenmark" last_updated="2011-07-14T09:05:00" CurrentRound="2">
 <leaderboard cut_id="0">
  <player id="11" name="Al Able" position_int="1" position="1" last_played="10" score="-5" r1="-3" r2="-2"/>
  <player id="12" name="Bo Baker" position_int="2" position="T2" last_played="9" score="-4" r1="-2" r2="-2"/>
  <player id="13" name="Cy Cole" position_int="3" position="T2" last_played="9" score="-4" r1="-4" r2="0"/>
 </leaderboard>
</feed>)";
}

// Holds both a bio and one statistic, so the same body can answer the profile and the statistics
// request.
QByteArray profileXml() {
    return R"(<?xml version="1.0"?>
<player id="11">
 <bio name="Al Able" pic_url="" country="ENG"><majors>Turned professional in 2004.</majors></bio>
 <stats><stat name="greens" value="70" field_value="65" label="70%" field_label="65%"/></stats>
</player>)";
}

// The list behind the picker. Names are written first name first here; the picker turns "Al Able"
// into "Able, Al".
QByteArray playersXml() {
    return R"(<?xml version="1.0"?>
<players>
 <player playerId="11" playerName="Al Able"/>
 <player playerId="12" playerName="Bo Baker"/>
 <player playerId="13" playerName="Cy Cole"/>
</players>)";
}

// Runs the real App on a virtual clock with a 480 x 800 stage. SetUp prepares only the platform
// and the replies; each test calls launch itself, so it can still replace a reply or store
// followed players before the App exists. After that a test acts through openPage, openPicker and
// pointer events, and each wait moves the clock that replies, slides and load delays run on.
class LeaderboardTabFlowTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual, 480, 800};
    std::shared_ptr<rt::FakeNetwork> net;
    // Kept beside the platform so that a test can turn the phone after launch.
    std::shared_ptr<rt::ScriptedOrientation> phone = std::make_shared<rt::ScriptedOrientation>();
    std::unique_ptr<App> app;

    void SetUp() override {
        net = answerLaunch(platform, PROBE);
        platform.setOrientation(phone);
        net->setBody(STATS_11, profileXml(), 200, ROUND_TRIP);
        net->setBody(LEADERBOARD, leaderboardXml(), 200, ROUND_TRIP);
        net->setBody(PLAYERS, playersXml(), 200, ROUND_TRIP);
    }
    // The argument is the raw stored text, ids separated by commas such as "12,11". It must be in
    // the store before the App is built; an empty argument leaves the store untouched, which is
    // the fresh user.
    void launch(const QString& stored = {}) {
        if (!stored.isEmpty())
            platform.store().setValue(QStringLiteral("myplayers"), QStringLiteral("/"), QStringLiteral("myplayersstr"),
                                      stored);
        app = std::make_unique<App>(platform);
        wait(5000);
        // A fatal assertion in a helper leaves the helper, not the test that called it, so the
        // test goes on after a failure here.
        ASSERT_TRUE(app->shell().launched());
    }
    // The App was built on platform, so it is destroyed while platform and net still exist.
    void TearDown() override { app.reset(); }

    void wait(qint64 ms) { platform.scheduler().advance(ms); }
    // This and the two helpers below look their singleton up at each call, so the fixture itself
    // holds no reference to one past the end of the App.
    std::shared_ptr<ContentController> controller() { return ContentController::getInstance(); }
    std::shared_ptr<LeaderboardView> view() { return LeaderboardView::getInstance(); }
    std::shared_ptr<DefaultContent> panel() { return DefaultContent::getInstance(); }

    // Presses and lifts at the same point with no time between them. The bounds are taken in stage
    // coordinates, so the point is right wherever the object hangs in the tree.
    void tapOn(const rt::DisplayObject& o) {
        const QPointF p = o.getBounds(&platform.stage()).center();
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    }
    void openPage(const QString& page) {
        // The same call opens a page and closes a sub-screen, depending on the name it gets;
        // done() uses it for the second.
        controller()->clearContent(page);
        // The load starts after LOAD_DELAY_MS and its reply needs a round trip; the last 100 ms
        // leave room for drawing.
        wait(ContentController::LOAD_DELAY_MS + ROUND_TRIP + 100);
    }
    // Opens the picker as the user does: the panel's button when nobody is followed, else the
    // header's add button; then waits for its list.
    void openPicker() {
        auto p = panel();
        // The panel's key tells which button is on the page: the header's add button is hidden
        // while nobody is followed. The Following page must already be open.
        if (p->shownKey == u"following") {
            auto button = p->defaultContentMC()->getChildByName(QStringLiteral("following_mc"));
            ASSERT_TRUE(button);
            tapOn(*button);
        } else {
            tapOn(*header()->getChildByName(QStringLiteral("addPlayerButton")));
        }
        // Checked before the wait: the tap itself opens the picker, and its list follows a round
        // trip later.
        ASSERT_EQ(controller()->subScreenStack(), QStringList{QStringLiteral("addFollowingPlayer")});
        wait(ROUND_TRIP + 200);
    }
    void done() { controller()->clearContent(QStringLiteral("addFollowingPlayer")); }
    // A finger that goes down at p and travels by (dx, dy) over a few frames before it lifts.
    void swipe(QPointF p, double dx, double dy) {
        platform.stage().pointerDown(p.x(), p.y());
        // Four moves 34 ms apart: with dx = 120 the finger is at 30, 60, 90 and 120 pixels. With a
        // travel of (0, 0) this is a tap held for 136 ms.
        for (int i = 1; i <= 4; ++i) {
            wait(34);
            platform.stage().pointerMove(p.x() + dx * i / 4, p.y() + dy * i / 4);
        }
        platform.stage().pointerUp(p.x() + dx, p.y() + dy);
    }
    QPointF centreOf(const rt::DisplayObject& o) { return o.getBounds(&platform.stage()).center(); }
    // The sub-screen opened last, or null when none is open.
    std::shared_ptr<rt::DisplayObjectContainer> newestSubScreen() {
        return view()->articleArray().isEmpty() ? nullptr : view()->articleArray().back();
    }

    std::shared_ptr<LeaderboardHeader> header() {
        return view()->contentHolder()->child<LeaderboardHeader>(QStringLiteral("leaderboardHeader"));
    }
    // Collects the rows afresh at each call and skips children of other types. No holder gives an
    // empty list, so a picker without players needs no special case.
    std::vector<std::shared_ptr<FollowingPlayerSegment>> pickerRows() {
        std::vector<std::shared_ptr<FollowingPlayerSegment>> out;
        if (auto h = view()->playerSegmentHolder())
            for (const auto& c : h->children())
                if (auto r = std::dynamic_pointer_cast<FollowingPlayerSegment>(c))
                    out.push_back(r);
        return out;
    }
    // Ids in the order of the holder's children, portrait table only. The empty page's panel hangs
    // in the same holder and is skipped by the cast.
    QList<int> pageIds() {
        QList<int> out;
        if (auto h = view()->segmentHolder())
            for (const auto& c : h->children())
                if (auto r = std::dynamic_pointer_cast<LeaderboardRow>(c))
                    out << r->playerID();
        return out;
    }
    // Reads the store rather than the view, so it proves that a toggle was saved. A missing entry
    // reads as an empty text.
    QString stored() {
        return platform.store().data(QStringLiteral("myplayers")).value(QStringLiteral("myplayersstr")).toString();
    }
    // Climbs from the object through its parents. An object taken out of the tree ends at a null
    // parent before it meets the stage and gives false.
    bool onStage(const rt::DisplayObject& o) {
        for (const rt::DisplayObject* p = &o; p; p = p->parentPtr())
            if (p == &platform.stage())
                return true;
        return false;
    }

    // The page shows the stored players, its count and its two buttons.
    void expectFollowingPage(const QList<int>& ids) {
        SCOPED_TRACE(testing::Message() << "stored " << stored().toStdString());
        ASSERT_TRUE(view()->articleArray().isEmpty());
        ASSERT_TRUE(view()->contentHolder());
        auto h = header();
        ASSERT_TRUE(h);
        // One gives "1 player"; zero and two give "0 players" and "2 players".
        const QString count = QStringLiteral("You are currently following %1 %2")
                                  .arg(ids.size())
                                  .arg(ids.size() == 1 ? QStringLiteral("player") : QStringLiteral("players"));
        EXPECT_EQ(h->subTitle(), count);
        QList<int> shown = pageIds();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, ids);
        // Both buttons exist on the empty page too; they are merely invisible.
        EXPECT_EQ(h->getChildByName(QStringLiteral("addPlayerButton"))->visible(), !ids.isEmpty());
        EXPECT_EQ(h->getChildByName(QStringLiteral("refreshButton"))->visible(), !ids.isEmpty());
        if (ids.isEmpty()) {
            // The empty page's one way on: the panel with its button, under the header.
            auto p = panel();
            EXPECT_EQ(p->shownKey, QStringLiteral("following"));
            ASSERT_TRUE(p->defaultContentMC());
            EXPECT_TRUE(onStage(*p->defaultContentMC()));
            // The picker can show its own message through the same panel object, so the key alone
            // is not enough: the panel must also hang in this page's rows holder again.
            EXPECT_EQ(p->defaultContentMC()->parentPtr(), view()->segmentHolder().get());
            EXPECT_TRUE(p->defaultContentMC()->getChildByName(QStringLiteral("following_mc")));
        }
        // A loader still turning would mean that a load was started and never finished for the
        // user.
        EXPECT_FALSE(SpinningLoader::getInstance()->shown());
    }
};

} // namespace

TEST_F(LeaderboardTabFlowTest, AFreshUserWhoOpensFollowingFirstFindsTheFieldInThePicker) {
    launch();
    // The test never opens the Leaderboard page, so the picker has to manage with what the
    // Following page's own load brought.
    openPage(QStringLiteral("following"));
    expectFollowingPage({});
    openPicker();
    auto rows = pickerRows();
    ASSERT_EQ(rows.size(), 3u) << "the Following read names the field the picker offers";
    EXPECT_EQ(rows[0]->playerName(), QStringLiteral("Able, Al"));
    EXPECT_NE(panel()->shownKey, QStringLiteral("followingPlayerError"));
}

TEST_F(LeaderboardTabFlowTest, AToggleFollowedByDoneWithinARoundTripShowsTheNewPlayer) {
    launch(QStringLiteral("12"));
    openPage(QStringLiteral("leaderboard"));
    openPage(QStringLiteral("following"));
    expectFollowingPage({12});
    openPicker();
    ASSERT_EQ(pickerRows().size(), 3u);

    // Row 0 is player 11, and a newly followed id goes to the end of the stored text: "12" becomes
    // "12,11".
    tapOn(*pickerRows()[0]); // Able, Al
    EXPECT_EQ(stored(), QStringLiteral("12,11"));
    wait(50); // the toggle's reload is still on its way
    done();
    // SLIDE_SEC is in seconds and the clock in milliseconds. The wait covers the closing slide,
    // then a full round trip for the reload.
    wait(ContentController::SLIDE_SEC * 1000 + ROUND_TRIP + 200);
    expectFollowingPage({11, 12});

    // And the other way round: the last player unfollowed, closed at once, leaves the panel.
    openPicker();
    // Rows 0 and 1 are players 11 and 12, both followed by now, so the two taps unfollow them and
    // empty the store.
    tapOn(*pickerRows()[0]);
    tapOn(*pickerRows()[1]);
    EXPECT_EQ(stored(), QString());
    done();
    wait(ContentController::SLIDE_SEC * 1000 + ROUND_TRIP + 200);
    expectFollowingPage({});
}

TEST_F(LeaderboardTabFlowTest, ClosingThePickerOverAnEmptyPageKeepsThePanelAndItsButton) {
    launch();
    openPage(QStringLiteral("leaderboard"));
    openPage(QStringLiteral("following"));
    expectFollowingPage({});

    // A picker with players, closed untouched.
    openPicker();
    ASSERT_EQ(pickerRows().size(), 3u);
    done();
    wait(1000);
    expectFollowingPage({});

    // A picker without players shows its own panel; closing it brings the page's back.
    net->setBody(PLAYERS, "not here", 404, ROUND_TRIP);
    // Replaces the reply for later requests, so the next opening of the picker gets a 404.
    openPicker();
    EXPECT_EQ(panel()->shownKey, QStringLiteral("followingPlayerError"));
    EXPECT_TRUE(pickerRows().empty());
    done();
    wait(1000);
    expectFollowingPage({});

    // The panel's button still opens the picker.
    net->setBody(PLAYERS, playersXml(), 200, ROUND_TRIP);
    openPicker();
    EXPECT_EQ(pickerRows().size(), 3u);
}

TEST_F(LeaderboardTabFlowTest, DoneAfterTheReloadArrivedAndAPageSwitchFromThePickerStayRight) {
    launch();
    openPage(QStringLiteral("following"));
    openPicker();
    tapOn(*pickerRows()[2]); // Cole, Cy
    // 400 ms is longer than the 300 ms round trip, so here the toggle's reload has arrived before
    // Done, unlike the test above that closes after 50 ms.
    wait(ROUND_TRIP + 100);
    done();
    wait(1000);
    expectFollowingPage({13});
    // The starting point for the count below; the number of reads so far does not matter.
    const int loads = net->requestCount(LEADERBOARD);

    // A tab switch while the picker is open closes it at once; the new page's load is the only one.
    openPicker();
    tapOn(*pickerRows()[0]);
    // No time passes after the tap, so the toggle's reload is still under way when the page
    // changes.
    controller()->clearContent(QStringLiteral("leaderboard"));
    wait(ContentController::LOAD_DELAY_MS + ROUND_TRIP + 100);
    EXPECT_EQ(controller()->_currentPage, QStringLiteral("leaderboard"));
    // The late reload for the Following page must not leave its two followed players here: the
    // Leaderboard shows the whole field of three.
    EXPECT_EQ(pageIds().size(), 3);
    EXPECT_EQ(net->requestCount(LEADERBOARD), loads + 2) << "the toggle's reload and the Leaderboard";
    EXPECT_EQ(stored(), QStringLiteral("13,11"));
}

TEST_F(LeaderboardTabFlowTest, OnlyATapOnARowOpensTheProfileNotASwipeAcrossIt) {
    launch();
    openPage(QStringLiteral("leaderboard"));
    ASSERT_EQ(pageIds().size(), 3);
    ASSERT_FALSE(view()->scroller()) << "three rows fit: every release on a row used to count";
    auto row = view()->segmentHolder()->getChildAt(1);
    const QPointF at = centreOf(*row);
    swipe(at, 120, 0);
    // 20 pixels from the centre of a 60 pixel row is still on that row, so the release lands where
    // a tap would and only the travel tells them apart.
    swipe(at, -4, 20);
    wait(500);
    EXPECT_TRUE(controller()->subScreenStack().isEmpty());
    // 3 across and 4 up is 5 pixels in a straight line and must still count as a tap.
    swipe(at, 3, -4); // a finger never stands quite still
    wait(500);
    ASSERT_EQ(controller()->subScreenStack(), QStringList{QStringLiteral("playerProfile")});
    // The profile has to go first, because the view does not turn to the wide table over an open
    // sub-screen.
    controller()->clearContent(QStringLiteral("playerProfile"));
    wait(500);

    // The wide table lies across the phone: along a row is up and down on the stage.
    phone->setOrientation(rt::OrientationSource::DEFAULT);
    phone->setOrientation(rt::OrientationSource::UPSIDE_DOWN);
    wait(100);
    ASSERT_TRUE(app->shell()._landscapeLayer()->visible());
    auto wide = view()->segmentHolderLandscape()->getChildAt(1);
    const QPointF w = centreOf(*wide);
    swipe(w, 0, 150);
    swipe(w, 0, -150);
    wait(500);
    EXPECT_TRUE(controller()->subScreenStack().isEmpty());
    EXPECT_TRUE(app->shell()._landscapeLayer()->visible());
    swipe(w, 2, 2);
    wait(500);
    EXPECT_EQ(controller()->subScreenStack(), QStringList{QStringLiteral("playerProfile")});
}

TEST_F(LeaderboardTabFlowTest, AFailedStatisticsFeedShowsThePlayersPanelUnderTheHeader) {
    launch();
    openPage(QStringLiteral("leaderboard"));
    // No travel at all, but the finger stays down for the four frames of swipe.
    swipe(centreOf(*view()->segmentHolder()->getChildAt(0)), 0, 0); // Al Able, on top
    wait(ROUND_TRIP + 400);
    auto profile = newestSubScreen();
    ASSERT_TRUE(profile);
    auto stats = profile->getChildByName(QStringLiteral("statisticsButton"));
    ASSERT_TRUE(stats) << "the profile was read";

    // Changed only after the profile has been read from this same address, so the failure hits the
    // statistics screen alone.
    net->setBody(STATS_11, "down", 500, ROUND_TRIP);
    tapOn(*stats);
    wait(ROUND_TRIP + 400);
    // The profile stays open underneath: the stack holds it and the statistics screen.
    ASSERT_EQ(controller()->subScreenStack().size(), 2);
    auto screen = newestSubScreen();
    ASSERT_EQ(screen->className(), QStringLiteral("StatisticsScreen"));
    auto shown = screen->child<rt::MovieClip>(QStringLiteral("defaultContent"));
    ASSERT_TRUE(shown) << "the header alone said nothing";
    EXPECT_EQ(shown->currentFrameLabel(), QStringLiteral("players"));
    EXPECT_FALSE(SpinningLoader::getInstance()->shown());

    // A reply that holds no statistic is the same empty state; back leaves the profile as it was.
    controller()->clearContent(QStringLiteral("statistics"));
    wait(500);
    // Well-formed and answered with 200, yet without a single stat, so the empty state has to come
    // from the content and not from the HTTP status.
    net->setBody(STATS_11, "<player id=\"11\"><stats/></player>", 200, ROUND_TRIP);
    tapOn(*stats);
    wait(ROUND_TRIP + 400);
    EXPECT_TRUE(newestSubScreen()->child<rt::MovieClip>(QStringLiteral("defaultContent")));
    controller()->clearContent(QStringLiteral("statistics"));
    wait(500);
    // The very same object comes back, not a rebuilt one, and the panel that belonged to the
    // statistics screen has not moved into it.
    EXPECT_EQ(newestSubScreen(), profile);
    EXPECT_FALSE(profile->getChildByName(QStringLiteral("defaultContent")));
}

TEST_F(LeaderboardTabFlowTest, AnEmptyStatisticsReplyGivesTheProfilePanelNotANamelessProfile) {
    // Set before launch, so no earlier good reply for this player can have been read.
    net->setBody(STATS_11, "<?xml version=\"1.0\"?><player/>", 200, ROUND_TRIP);
    launch();
    openPage(QStringLiteral("leaderboard"));
    swipe(centreOf(*view()->segmentHolder()->getChildAt(0)), 0, 0);
    wait(ROUND_TRIP + 400);
    auto profile = newestSubScreen();
    ASSERT_TRUE(profile);
    auto shown = profile->child<rt::MovieClip>(QStringLiteral("defaultContent"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->currentFrameLabel(), QStringLiteral("players"));
    // Without a player read there is nothing to lead on to, so neither button may be offered.
    EXPECT_FALSE(profile->getChildByName(QStringLiteral("statisticsButton")));
    EXPECT_FALSE(profile->getChildByName(QStringLiteral("scorecardButton")));
}
