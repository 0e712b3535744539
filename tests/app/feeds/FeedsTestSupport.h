/*
 * Lets feed tests run a read from request to delivered rows with no network and no real waiting. A
 * test puts a body on the fake network, starts a load on the feeds manager and advances the
 * virtual clock; the rows then reach the recording controller, or a key reaches the recording
 * panel, and the test inspects what was noted. The recorders go into the AppContext under their
 * base types before the feeds manager is fetched, and a configuration is loaded before a feed is
 * requested by name. Teardown releases the context and then the platform last, since the rest was
 * built on them.
 */
#pragma once
#include "support/PhoneZone.h"
// A bare shell with a feeds manager on the virtual clock and fixture HTTP, and stand-ins for the
// content controller and the empty-state panel that record what reaches them.
#include "app/alert/AlertManager.h"
#include "app/components/DefaultContent.h"
#include "app/data/PlayoffData.h"
#include "app/feeds/FeedsManager.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/net/FakeNetwork.h"
#include "platform/store/MemoryStore.h"
#include "platform/display/Stage.h"
#include "platform/xml/XmlDocument.h"
#include "player/video/VideoManager.h"
#include "toolkit/control/AppContext.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <ctime>
#include <memory>

// Readable failure messages for Qt texts (internal linkage, so no clash with other test files).

namespace fenmark {

// Reaches the caches that readers fill, so routes with cached rows can be set up.
class FeedsManagerTestAccess {
public:
    // Gives a reference into the manager's own cache, so what a test writes here is what the next
    // route finds. The result is dereferenced unchecked: feed has to be a name for which the
    // manager keeps rows.
    static FeedRows& rows(FeedsManager& fm, const QString& feed) { return *fm._rowsCacheMutable(feed); }
    // Not const, so that a test can clear the list between cases and start again with nothing
    // cached.
    static LeaderboardList& leaderboard(FeedsManager& fm) { return fm._leaderboardArray; }
    static LeaderboardList& following(FeedsManager& fm) { return fm._followingArray; }
    static PlayoffData& playoff(FeedsManager& fm) { return fm._playoffArray; }
};

namespace testing_support {

// One entry per call that reached the controller, kept in call order. Fields that a method has no
// value for stay at their defaults.
struct Call {
    QString op;   // updateContent, updateLeaderboard, updateSubScreenContent, updateSubScreenPlayoffData, _removeSubScreen
    QString arg;  // page, type
    // Size of the list handed over; for playoff data the length of its holes vector, and 0 for
    // _removeSubScreen.
    qsizetype rows = 0;
    // Holds following for updateLeaderboard and animated for _removeSubScreen; the other calls
    // leave it false.
    bool flag = false;
    // Only for comparing addresses. The object behind it may be gone once the call has returned,
    // so never dereference it.
    const void* list = nullptr; // the list handed over, to tell the cache itself from a copy
};

// The overrides do not call the base class, so a delivery is noted and no page gets updated.
class RecordingController : public ContentController {
public:
    RecordingController() : ContentController(SingletonKey{}) {}
    void updateContent(const FeedRows& rows, const QString& page) override {
        // rows is a reference, so its address is that of the caller's own list. A test can compare
        // it with &fm->holesArray() and would see a different address if a copy had been passed.
        calls.push_back({QStringLiteral("updateContent"), page, rows.size(), false, &rows});
    }
    void updateLeaderboard(const LeaderboardList& rows, const QString& page, bool following) override {
        calls.push_back({QStringLiteral("updateLeaderboard"), page, rows.size(), following, &rows});
    }
    void updateSubScreenContent(const FeedRows& rows, const QString& type) override {
        calls.push_back({QStringLiteral("updateSubScreenContent"), type, rows.size(), false, &rows});
        subScreenRows = rows; // sub-screen rows are no cache: they do not outlive the call
    }
    void updateSubScreenPlayoffData(const PlayoffData& record, const QString& type) override {
        calls.push_back({QStringLiteral("updateSubScreenPlayoffData"), type, record.holesVector().size(), false, &record});
    }
    void _removeSubScreen(const QString& type, bool animated) override {
        calls.push_back({QStringLiteral("_removeSubScreen"), type, 0, animated, nullptr});
    }
    // Grows until a test clears it; clear it before the step under test when the exact number of
    // calls matters.
    std::vector<Call> calls;
    FeedRows subScreenRows;
};

// Unlike the controller, this one records and then lets the real panel do its work, so both the
// arguments and their effect can be checked.
class RecordingPanel : public DefaultContent {
public:
    RecordingPanel() : DefaultContent(SingletonKey{}) {}
    void setContent(const QString& key, double w, double h,
                    const std::shared_ptr<rt::DisplayObjectContainer>& p) override {
        // Keys add up over all calls, while the size and the parent below are those of the latest
        // call only.
        keys << key;
        width = w;
        height = h;
        // A bare address for comparison; it does not keep the parent alive.
        parent = p.get();
        DefaultContent::setContent(key, w, h, p);
    }
    QStringList keys;
    double width = 0, height = 0;
    const void* parent = nullptr;
};

inline const QString FEEDS = QStringLiteral("http://feeds.test");
// Serves both as the manager's configPath and as the key of the fixture body, so the two cannot
// drift apart.
inline const QString CONFIG_URL = QStringLiteral("http://feeds.test/en/Feeds/Android.aspx?FeedName=Config");

// A configuration with every feed, 17 settings and the full schedules; the placeholders are
// the stamp of every feed and the interval.
inline QByteArray configXml(const QString& stamp = QStringLiteral("2011-07-14T10:00:00"),
                            const QString& refresh = QStringLiteral("300000")) {
    // The reader names and the feed names differ: a request for "holes" uses the CourseVideos
    // entry, whose address is holes.xml. Tests that set a feed's body have to use the address
    // given here.
    QString x = QStringLiteral(R"(<?xml version="1.0"?>
<cfg:config xmlns:cfg="urn:fenmark:config">
 <cfg:feeds>
  <cfg:feed name="Leaderboard" value="http://feeds.test/leaderboard.xml" timestamp="%1"/>
  <cfg:feed name="PlayerScorecards" value="http://feeds.test/statistics.xml" timestamp="%1"/>
  <cfg:feed name="Weather" value="http://feeds.test/weather.xml?lang=en" timestamp="%1"/>
  <cfg:feed name="VideoOnDemand" value="http://feeds.test/videos.xml" timestamp="%1"/>
  <cfg:feed name="News" value="http://feeds.test/news.xml" timestamp="%1"/>
  <cfg:feed name="Bulletin" value="http://feeds.test/bulletins.xml" timestamp="%1"/>
  <cfg:feed name="Players" value="http://feeds.test/players.xml" timestamp="%1"/>
  <cfg:feed name="TeeTimes" value="http://feeds.test/teetimes.aspx?" timestamp="%1"/>
  <cfg:feed name="CourseVideos" value="http://feeds.test/holes.xml" timestamp="%1"/>
  <cfg:feed name="VideoStreaming" value="http://feeds.test/streaming.xml" timestamp="%1"/>
  <cfg:feed name="PlayOff" value="http://feeds.test/playoff.xml" timestamp="%1"/>
  <cfg:feed name="Unknown" value="http://feeds.test/unknown.xml" timestamp="%1"/>
 </cfg:feeds>
 <settings>
  <setting name="refresh" value="%2"/>
  <setting name="status" value="Round 2 - live scoring"/>
  <setting name="video" value="on"/>
  <setting name="videostream" value="rtmp://streams.test/live/holes"/>
  <setting name="audio" value="On"/>
  <setting name="audiostream" value="rtmp://streams.test/live/radio"/>
  <setting name="unused"/>
  <setting name="start" value="14-07-2011T06:30:00"/>
  <setting name="playoff" value="true"/>
  <setting name="eventid" value="4501"/>
  <setting name="practice" value="4500"/>
  <setting name="facebook" value="http://social.test/f"/>
  <setting name="twitter" value="http://social.test/t"/>
  <setting name="other" value="http://apps.test/o"/>
  <setting name="unused"/>
  <setting name="ropes" value="on"/>
  <setting name="ropesstream" value="rtmp://streams.test/live/ropes"/>
  <setting name="extra" value="ignored"/>
 </settings>
 <schedule>
  <video>
   <onair date="14-07-2011" starttime="09:00:00" endtime="19:00:00" title="R1"/>
   <onair date="15-07-2011" starttime="09:00:00" endtime="19:00:00" title="R2"/>
   <onair date="16-07-2011" starttime="09:00:00" endtime="19:00:00" title="R3"/>
   <onair date="17-07-2011" starttime="09:00:00" endtime="19:00:00" title="R4"/>
   <onair date="14-07-2011" starttime="10:00:00" endtime="18:00:00" title="Ropes 1"/>
   <onair date="15-07-2011" starttime="10:00:00" endtime="18:00:00" title="Ropes 2"/>
   <onair date="16-07-2011" starttime="10:00:00" endtime="18:00:00" title="Ropes 3"/>
   <onair date="17-07-2011" starttime="10:00:00" endtime="18:00:00" title="Ropes 4"/>
  </video>
  <radio>
   <onair date="14-07-2011" starttime="08:00:00" endtime="20:00:00" title="Radio 1"/>
   <onair date="15-07-2011" starttime="08:00:00" endtime="20:00:00" title="Radio 2"/>
  </radio>
 </schedule>
</cfg:config>)");
    // Both values go in during one pass, so a percent sign inside stamp is not taken for a
    // placeholder. A literal percent sign followed by a digit in the template above would be.
    return x.arg(stamp, refresh).toUtf8();
}

// An instant given as UK summer time (the venue's clock in July).
inline QDateTime uk(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    // A fixed offset of 3600 seconds, with no change to winter time: uk(2011, 7, 10, 12) is 11:00
    // UTC. Dates outside summer time would come out an hour off the UK clock.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(3600));
}


// What every launched-shell test gives its platform: fixture HTTP whose reachability probe and
// configuration answer, an in-memory store, and a quiet log.
inline std::shared_ptr<rt::FakeNetwork> answerLaunch(rt::Platform& platform, const QString& probe) {
    // Returned to the caller, so that a test can add or replace bodies later. Call this before the
    // launch, or the first requests find no answers.
    auto net = std::make_shared<rt::FakeNetwork>();
    platform.setNetwork(net);
    platform.setLog(std::make_shared<rt::DebugLog>(true));
    platform.setStore(std::make_shared<rt::MemoryStore>());
    platform.settings().set(QStringLiteral("pollUrl"), probe);
    platform.settings().set(QStringLiteral("configFeedUrl"), CONFIG_URL);
    net->setBody(probe, "ok");
    net->setBody(CONFIG_URL, configXml());
    return net;
}

class FeedsFixture : public ::testing::Test {
protected:
    // Declared first because members are destroyed in reverse order, which leaves the platform
    // alive longest.
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<rt::FakeNetwork> net;
    std::shared_ptr<rt::DebugLog> log;
    std::shared_ptr<RecordingController> controller;
    std::shared_ptr<RecordingPanel> panel;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<FeedsManager> fm;

    void SetUp() override {
        // Time stands still on this scheduler until a test advances it, so results do not depend
        // on the speed of the machine.
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual);
        net = std::make_shared<rt::FakeNetwork>();
        log = std::make_shared<rt::DebugLog>(true);
        platform->setNetwork(net);
        platform->setLog(log);
        // Noon on 10 July, four days before the first on-air entry of configXml.
        platform->scheduler().setWallTime(uk(2011, 7, 10, 12));
        context = std::make_unique<AppContext>(*platform);
        controller = std::make_shared<RecordingController>();
        panel = std::make_shared<RecordingPanel>();
        // Registered under the base type, so code asking for a ContentController gets the
        // recorder. It has to happen before the manager is fetched and used.
        context->install<ContentController>(controller);
        context->install<DefaultContent>(panel);
        shell = std::make_shared<MainSwf>();
        shell->firstLoad = false; // the tab bar is not under test here
        // Set by hand, as this fixture sets up no answer for a reachability probe.
        shell->connection = true;
        shell->_screenWidth = 480;
        shell->_screenHeight = 762;
        fm = FeedsManager::getInstance();
        fm->configPath = CONFIG_URL;
        // The link goes both ways: readers take the followed ids from the shell and write the cut
        // and the championship info to it, and the shell holds the manager.
        fm->setDocClass(shell);
        shell->_feedsManager = fm;
    }
    // Releases the users before what they use: the manager, shell and recorders, then the context,
    // then the platform it was built on.
    void TearDown() override {
        fm.reset();
        shell.reset();
        controller.reset();
        panel.reset();
        context.reset();
        platform.reset();
    }

    void wait(qint64 ms) { platform->scheduler().advance(ms); }
    std::shared_ptr<AlertManager> alert() { return AlertManager::getInstance(); }

    // A failed ASSERT leaves only this helper, not the calling test, which runs on with the
    // failure recorded.
    void loadConfig(const QByteArray& xml = configXml()) {
        net->setBody(CONFIG_URL, xml);
        ASSERT_TRUE(fm->loadConfig());
        // The reply is handled as the virtual clock moves, so the feed table is checked only after
        // this step.
        wait(10);
        ASSERT_FALSE(fm->feedTable().isEmpty());
    }
    int requests(const QString& url) const { return net->requestCount(url); }
    // The check comes first because back() on an empty list is undefined; with no request yet the
    // result is a null text.
    QString lastRequest() const { return net->requests().empty() ? QString() : net->requests().back().url; }
};

// Done on the video overlay, as a finger presses it; the overlay goes on the next turn.
inline void closeVideoOverlay(rt::Platform& platform) {
    auto vm = VideoManager::getInstance();
    ASSERT_TRUE(vm->header) << "no overlay shown";
    auto done = vm->header->getChildByName(QStringLiteral("doneBtn"));
    ASSERT_TRUE(done);
    // Bounds are taken in stage coordinates, the ones the pointer calls below use, so the press
    // lands on the middle of the button wherever the header sits.
    const QPointF p = done->getBounds(&platform.stage()).center();
    platform.stage().pointerDown(p.x(), p.y());
    platform.stage().pointerUp(p.x(), p.y());
    // Without this step the removal would still be pending and the check below would fail.
    platform.scheduler().advance(40);
    ASSERT_FALSE(vm->videoAdded);
}

} // namespace testing_support
} // namespace fenmark
