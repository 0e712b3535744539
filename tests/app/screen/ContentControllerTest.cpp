// The content controller on a launched shell: the real feeds manager on fixture HTTP, recording
// stand-ins for the tab controller and the four screen managers.
#include "app/alert/AlertManager.h"
#include "app/components/DefaultContent.h"
#include "app/data/PlayoffData.h"
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedsTestSupport.h"
#include "app/navigation/TabController.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "app/views/CourseView.h"
#include "app/views/LeaderboardView.h"
#include "app/views/NewsView.h"
#include "app/views/VideoView.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/net/FakeNetwork.h"
#include "platform/store/MemoryStore.h"
#include "platform/text/TextField.h"
#include "player/ams/AMSPlayer.h"
#include "player/video/VideoManager.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/control/AppContext.h"

#include <gtest/gtest.h>
#include <map>

using namespace fenmark;

namespace {

const QString PROBE = QStringLiteral("http://probe.test/ping");
const QString FEEDS = QStringLiteral("http://feeds.test/");

// Everything the stand-ins are told, in order.
struct Journal {
    QStringList calls;
    bool has(const QString& c) const { return calls.contains(c); }
    int count(const QString& c) const { return int(calls.count(c)); }
    int indexOf(const QString& c) const { return int(calls.indexOf(c)); }
};

class Tabs : public navigation::TabController {
public:
    explicit Tabs(Journal& j) : TabController(SingletonKey{}), j_(j) {}
    void constructNavbar(const std::shared_ptr<rt::Sprite>&, int, int) override { built_ = true; }
    void animateSubNav(const QString& name, const QString& direction) override {
        j_.calls << QStringLiteral("animateSubNav %1 %2").arg(name, direction);
    }
    void addSubNavTitleBar(const QString& title, bool back, bool done, std::function<void()> action,
                           const QString& name) override {
        j_.calls << QStringLiteral("titleBar %1 %2 %3 %4").arg(title).arg(back).arg(done).arg(name);
        actions[name] = std::move(action);
    }
    std::map<QString, std::function<void()>> actions; // the back action of each bar, by name
    Journal& j_;
};

class News : public NewsView {
public:
    explicit News(Journal& j) : NewsView(SingletonKey{}), j_(j) {}
    void addTopStories(const FeedRows& r) override { j_.calls << QStringLiteral("addTopStories %1").arg(r.size()); }
    void addBulletins(const FeedRows& r) override { j_.calls << QStringLiteral("addBulletins %1").arg(r.size()); }
    void addWeather(const FeedRows& r) override { j_.calls << QStringLiteral("addWeather %1").arg(r.size()); }
    void addArticle(const std::shared_ptr<rt::DisplayObject>&) override { j_.calls << "addArticle"; }
    void updateNewsArticle(const FeedRows&) override { j_.calls << "updateNewsArticle"; }
    void removeArticle() override { j_.calls << "News.removeArticle"; }
    void removeContent() override { j_.calls << "News.removeContent"; }
    Journal& j_;
};

class Board : public LeaderboardView {
public:
    explicit Board(Journal& j) : LeaderboardView(SingletonKey{}), j_(j) {}
    void addLeaderboard(const LeaderboardList& r, bool f) override {
        j_.calls << QStringLiteral("addLeaderboard %1 %2").arg(r.size()).arg(f);
    }
    void addTeeTimes() override { j_.calls << "addTeeTimes"; }
    void updateTeeTimeContent(const FeedRows&) override { j_.calls << "updateTeeTimeContent"; }
    void addFollowPlayers() override { j_.calls << "addFollowPlayers"; }
    void updateFollowingScreen(const FeedRows&) override { j_.calls << "updateFollowingScreen"; }
    void addPlayerProfile(const std::shared_ptr<rt::DisplayObject>&) override { j_.calls << "addPlayerProfile"; }
    void updatePlayerProfile(const FeedRows&) override { j_.calls << "updatePlayerProfile"; }
    void addStatistics(const std::shared_ptr<rt::DisplayObject>&) override { j_.calls << "addStatistics"; }
    void updatePlayerStats(const FeedRows&) override { j_.calls << "updatePlayerStats"; }
    void addScoreCard(const std::shared_ptr<rt::DisplayObject>&) override { j_.calls << "addScoreCard"; }
    void updateScoreCard(const FeedRows&) override { j_.calls << "updateScoreCard"; }
    void updateInPlayOff() override { j_.calls << "updateInPlayOff"; }
    void updatePlayoffData(const QVariant& d) override {
        j_.calls << "updatePlayoffData";
        playoff = d.value<const PlayoffData*>();
    }
    void removeArticle() override { j_.calls << "Board.removeArticle"; }
    void removeContent() override { j_.calls << "Board.removeContent"; }
    const PlayoffData* playoff = nullptr;
    Journal& j_;
};

class Course : public CourseView {
public:
    explicit Course(Journal& j) : CourseView(SingletonKey{}), j_(j) {}
    void addCourse() override { j_.calls << "addCourse"; }
    void addHoles(const FeedRows&) override { j_.calls << "addHoles"; }
    void addDravellpage() override { j_.calls << "addDravellpage"; }
    void addHoleStats(const std::shared_ptr<rt::DisplayObject>&) override { j_.calls << "addHoleStats"; }
    void addHoleInfo(const std::shared_ptr<rt::DisplayObject>&) override { j_.calls << "addHoleInfo"; }
    void removeArticle() override { j_.calls << "Course.removeArticle"; }
    void removeContent() override { j_.calls << "Course.removeContent"; }
    Journal& j_;
};

class Videos : public views::VideoView {
public:
    explicit Videos(Journal& j) : VideoView(SingletonKey{}), j_(j) {}
    void addVideos(const FeedRows&) override { j_.calls << "addVideos"; }
    void addLiveVideo() override { j_.calls << "addLiveVideo"; }
    void addLiveAudio() override { j_.calls << "addLiveAudio"; }
    void removeContent() override { j_.calls << "Videos.removeContent"; }
    Journal& j_;
};

class ControllerTest : public ::testing::Test {
protected:
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<rt::FakeNetwork> net;
    Journal journal;
    std::shared_ptr<Tabs> tabs;
    std::shared_ptr<Board> board;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<ContentController> cc;
    std::shared_ptr<FeedsManager> fm;
    FeedRows threeRows{{"a"}, {"b"}, {"c"}};

    void SetUp() override {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, 480, 800);
        net = std::make_shared<rt::FakeNetwork>();
        platform->setNetwork(net);
        platform->setStore(std::make_shared<rt::MemoryStore>());
        platform->setLog(std::make_shared<rt::DebugLog>(true));
        platform->settings().set(QStringLiteral("pollUrl"), PROBE);
        platform->settings().set(QStringLiteral("configFeedUrl"), testing_support::CONFIG_URL);
        net->setBody(PROBE, "ok");
        net->setBody(testing_support::CONFIG_URL, testing_support::configXml());
        // Every content feed answers a document after 50 ms.
        net->setFallback({QByteArray("<rss/>"), 200, 50, {}});
        context = std::make_unique<AppContext>(*platform);
        tabs = std::make_shared<Tabs>(journal);
        board = std::make_shared<Board>(journal);
        context->install<navigation::TabController>(tabs);
        context->install<NewsView>(std::make_shared<News>(journal));
        context->install<LeaderboardView>(board);
        context->install<CourseView>(std::make_shared<Course>(journal));
        context->install<views::VideoView>(std::make_shared<Videos>(journal));
        shell = std::make_shared<MainSwf>();
        platform->stage().addChild(shell);
        shell->start();
        wait(4600); // splash, launch, first reachability report, configuration
        ASSERT_TRUE(shell->connection);
        fm = FeedsManager::getInstance();
        ASSERT_FALSE(fm->feedTable().isEmpty());
        cc = ContentController::getInstance();
        net->clearRequests();
        journal.calls.clear();
    }
    void TearDown() override {
        cc.reset();
        fm.reset();
        if (shell)
            platform->stage().removeChild(shell);
        shell.reset();
        tabs.reset();
        board.reset();
        context.reset();
        platform.reset();
    }

    void wait(qint64 ms) { platform->scheduler().advance(ms); }
    qint64 now() const { return platform->scheduler().now(); }
    QStringList urls() const {
        QStringList out;
        for (const auto& r : net->requests())
            out << r.url;
        return out;
    }
    // A reader for a page that hands three rows straight back, as the content readers do.
    void replyRows(const QString& key) {
        fm->setReader(key, [key, rows = threeRows](FeedsManager&, const rt::XmlDocument&) {
            ContentController::getInstance()->updateContent(rows, key);
        });
    }
    double layerX() const { return shell->_contentLayer()->x(); }
    // A tappable object on the screen at the given depth of the content layer.
    std::shared_ptr<rt::Sprite> tappable(int depth, int playerId = 34) {
        auto s = std::make_shared<rt::Sprite>();
        s->graphics().beginFill(0xffffff);
        s->graphics().drawRect(0, 0, 200, 60);
        s->graphics().endFill();
        s->setPosition(480.0 * depth + 10, 200);
        s->setProp(QStringLiteral("playerID"), playerId);
        s->setProp(QStringLiteral("guid"), QStringLiteral("g-7"));
        shell->_contentLayer()->addChild(s);
        return s;
    }
    // Sub-screen feeds that stay in flight, so no reply or failure route closes a screen under test.
    void slowFeeds() { net->setFallback({QByteArray("<rss/>"), 200, 60000, {}}); }
    void showLeaderboardPage() {
        slowFeeds();
        cc->updateLeaderboard({}, QStringLiteral("leaderboard"));
        journal.calls.clear();
    }
};

TEST_F(ControllerTest, EachPageRequestsItsFeed100msLaterOrIsBuiltAtOnce) {
    struct Case {
        const char* key;
        const char* url;       // requested 100 ms after the switch; empty: no request
        const char* atOnce;    // screen manager call made inside the switch; empty: none
        const char* requested; // _requestedPage afterwards
    };
    const Case cases[] = {
        {"topstories", "news.xml", "", "news"},
        {"news", "news.xml", "", "news"},
        {"bulletins", "bulletins.xml", "", "bulletins"},
        {"weather", "weather.xml?lang=en", "", "weather"},
        {"holes", "holes.xml", "", "holes"},
        {"leaderboard", "leaderboard.xml", "", "leaderboard"},
        {"following", "leaderboard.xml", "", "following"},
        {"videos", "videos.xml", "", "videos"},
        {"teetimes", "teetimes.aspx?eventid=4500&day=1", "addTeeTimes", "teetimes"},
        {"course", "", "addCourse", "teetimes"},
        {"thedravell", "", "addDravellpage", "teetimes"},
        {"livevideo", "", "addLiveVideo", "teetimes"},
        {"liveaudio", "", "addLiveAudio", "teetimes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        net->clearRequests();
        journal.calls.clear();
        cc->clearContent(QString::fromLatin1(c.key));
        const qint64 t0 = now();
        if (*c.atOnce) {
            EXPECT_TRUE(journal.has(QString::fromLatin1(c.atOnce)));
        }
        EXPECT_TRUE(SpinningLoader::getInstance()->shown());
        wait(99);
        EXPECT_TRUE(net->requests().empty()) << "nothing is asked before 100 ms";
        wait(1);
        if (*c.url) {
            ASSERT_EQ(net->requests().size(), 1u);
            EXPECT_EQ(net->requests()[0].url, FEEDS + QString::fromLatin1(c.url));
            EXPECT_EQ(net->requests()[0].at, t0 + 100);
        } else {
            EXPECT_TRUE(net->requests().empty());
        }
        EXPECT_EQ(cc->_requestedPage, QString::fromLatin1(c.requested));
        wait(200);
    }
}

TEST_F(ControllerTest, TheCurrentPageIsRemovedByItsOwnScreenManager) {
    const std::pair<const char*, const char*> cases[] = {
        {"news", "News.removeContent"},        {"weather", "News.removeContent"},
        {"following", "Board.removeContent"},  {"teetimes", "Board.removeContent"},
        {"holes", "Course.removeContent"},     {"course", "Course.removeContent"},
        {"livevideo", "Videos.removeContent"}, {"videos", "Videos.removeContent"},
    };
    for (auto [page, removal] : cases) {
        SCOPED_TRACE(page);
        cc->_currentPage = QString::fromLatin1(page);
        journal.calls.clear();
        cc->clearContent(QStringLiteral("bulletins"));
        EXPECT_EQ(journal.calls, QStringList{QString::fromLatin1(removal)});
        wait(200);
    }
    cc->_currentPage.clear();
    journal.calls.clear();
    cc->clearContent(QStringLiteral("bulletins"));
    EXPECT_TRUE(journal.calls.isEmpty()) << "no page yet: nothing to remove";
}

TEST_F(ControllerTest, OnlyTheLastRequestedPageIsAskedForAndDrawn) {
    for (const char* k : {"news", "bulletins", "weather"})
        replyRows(QString::fromLatin1(k));

    // Two switches within 100 ms: one request, for the second page.
    cc->clearContent(QStringLiteral("topstories"));
    wait(50);
    cc->clearContent(QStringLiteral("bulletins"));
    wait(400);
    EXPECT_EQ(urls(), QStringList{FEEDS + "bulletins.xml"});
    EXPECT_TRUE(journal.has("addBulletins 3"));
    EXPECT_FALSE(journal.has("addTopStories 3"));
    EXPECT_EQ(cc->_currentPage, "bulletins");

    // Top Stories then Course within 100 ms: the course shows and the news never comes.
    net->clearRequests();
    journal.calls.clear();
    cc->clearContent(QStringLiteral("topstories"));
    wait(30);
    cc->clearContent(QStringLiteral("course"));
    wait(400);
    EXPECT_TRUE(urls().isEmpty());
    EXPECT_TRUE(journal.has("addCourse"));
    EXPECT_FALSE(journal.has("addTopStories 3"));

    // A switch while the news feed is in flight cancels it: only the weather is drawn.
    net->clearRequests();
    journal.calls.clear();
    net->setBody(FEEDS + "news.xml", "<rss/>", 200, 500);
    cc->clearContent(QStringLiteral("news"));
    wait(150);
    ASSERT_EQ(net->pendingCount(), 1);
    cc->clearContent(QStringLiteral("weather"));
    EXPECT_EQ(net->pendingCount(), 0) << "the news load is cancelled at the switch";
    wait(1000);
    EXPECT_FALSE(journal.has("addTopStories 3"));
    EXPECT_TRUE(journal.has("addWeather 3"));

    // A late page reply is dropped and changes nothing; leaderboard records are always drawn.
    journal.calls.clear();
    cc->updateContent(threeRows, QStringLiteral("news"));
    EXPECT_TRUE(journal.calls.isEmpty());
    EXPECT_EQ(cc->_currentPage, "weather");
    cc->updateLeaderboard({}, QStringLiteral("following"), true);
    EXPECT_EQ(journal.calls, QStringList{"addLeaderboard 0 1"});
    EXPECT_EQ(cc->_currentPage, "following");
}

TEST_F(ControllerTest, ASwitchWhileOfflineOpensTheAlertAndOkRepeatsIt) {
    cc->_currentPage = QStringLiteral("news");
    shell->connection = false;
    cc->clearContent(QStringLiteral("holes"));
    auto alert = AlertManager::getInstance();
    EXPECT_TRUE(alert->alertAdded);
    EXPECT_EQ(alert->lastAlert, (QStringList{"Connection Error", "Please try again.", "OK"}));
    wait(300);
    EXPECT_TRUE(journal.calls.isEmpty()) << "the page stays as it was";
    EXPECT_TRUE(urls().isEmpty());

    shell->connection = true;
    alert->pressButton();
    EXPECT_FALSE(alert->alertAdded);
    EXPECT_TRUE(journal.has("News.removeContent"));
    wait(100);
    EXPECT_EQ(urls(), QStringList{FEEDS + "holes.xml"});
}

TEST_F(ControllerTest, EachSubScreenTypeGetsItsTitleBarScreenAndFeedAtOnce) {
    struct Case {
        const char* type;
        const char* bar;     // "titleBar <title> <back> <done> <name>"
        const char* screen;  // the screen manager call
        const char* url;     // requested at once; empty: none
    };
    const Case cases[] = {
        {"article", "titleBar News Article 1 0 article", "addArticle", "news.xml?newsid=%7Bg-7%7D"},
        {"addFollowingPlayer", "titleBar Follow Player 0 1 addFollowingPlayer", "addFollowPlayers", "players.xml"},
        {"holeStats", "titleBar Hole Stats 1 0 holeStats", "addHoleStats", ""},
        {"holeInfo", "titleBar Hole Info 1 0 holeInfo", "addHoleInfo", ""},
        {"playerProfile", "titleBar Player Profile 1 0 playerProfile", "addPlayerProfile",
         "statistics.xml?playerID=34"},
        {"scorecard", "titleBar scorecard 1 0 scorecard", "addScoreCard", "statistics.xml?playerID=34"},
        {"statistics", "titleBar Statistics 1 0 statistics", "addStatistics", "statistics.xml?playerID=34"},
        {"playoff", "titleBar Playoff 1 0 playoff", "updateInPlayOff", "playoff.xml"},
    };
    slowFeeds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        net->clearRequests();
        journal.calls.clear();
        auto item = tappable(0);
        cc->addSubScreen(item, QString::fromLatin1(c.type));
        EXPECT_EQ(cc->numSubScreens, 1);
        EXPECT_EQ(cc->_subScreenType, QString::fromLatin1(c.type));
        const int bar = journal.indexOf(QString::fromLatin1(c.bar));
        const int screen = journal.indexOf(QString::fromLatin1(c.screen));
        ASSERT_GE(bar, 0);
        ASSERT_GE(screen, 0);
        EXPECT_TRUE(journal.has("animateSubNav null left"));
        if (QString::fromLatin1(c.type) == u"article")
            EXPECT_LT(screen, bar) << "the article is built before its title bar";
        else
            EXPECT_LT(bar, screen);
        if (*c.url)
            EXPECT_EQ(urls(), QStringList{FEEDS + QString::fromLatin1(c.url)}) << "sent at once";
        else
            EXPECT_TRUE(urls().isEmpty());
        wait(300);
        EXPECT_DOUBLE_EQ(layerX(), -480);
        // A page key closes it at once and switches page.
        cc->clearContent(QStringLiteral("course"));
        EXPECT_EQ(cc->numSubScreens, 0);
        EXPECT_DOUBLE_EQ(layerX(), 0);
        shell->_contentLayer()->removeChild(item);
    }
}

TEST_F(ControllerTest, SubScreensSlideByDepthAndCloseOneLevelPerBack) {
    showLeaderboardPage();
    auto row = tappable(0);
    cc->addSubScreen(row, QStringLiteral("playerProfile"));
    wait(150);
    EXPECT_LT(layerX(), 0);
    EXPECT_GT(layerX(), -480) << "the layer slides over 0.3 s";
    wait(150);
    EXPECT_DOUBLE_EQ(layerX(), -480);

    auto scorecardButton = tappable(1);
    cc->addSubScreen(scorecardButton, QStringLiteral("scorecard"));
    wait(300);
    EXPECT_DOUBLE_EQ(layerX(), -960);
    EXPECT_EQ(cc->numSubScreens, 2);
    EXPECT_EQ(cc->subScreenStack(), (QStringList{"playerProfile", "scorecard"}));

    // Back on the scorecard: its bar leaves to the right, the screen goes after the slide.
    journal.calls.clear();
    tabs->actions.at("scorecard")();
    EXPECT_EQ(cc->numSubScreens, 1);
    EXPECT_TRUE(journal.has("animateSubNav scorecard right"));
    EXPECT_FALSE(journal.has("Board.removeArticle")) << "removed when the slide ends";
    wait(300);
    EXPECT_EQ(journal.count("Board.removeArticle"), 1);
    EXPECT_DOUBLE_EQ(layerX(), -480);

    // Back on the profile with the network down: closing needs no network.
    shell->connection = false;
    journal.calls.clear();
    tabs->actions.at("playerProfile")();
    EXPECT_FALSE(AlertManager::getInstance()->alertAdded);
    wait(300);
    EXPECT_DOUBLE_EQ(layerX(), 0);
    EXPECT_EQ(journal.count("Board.removeArticle"), 1);
    EXPECT_FALSE(cc->_subScreenAdded);

    // A stale back press: nothing open, nothing happens, and it is never taken for a page.
    shell->connection = true;
    journal.calls.clear();
    net->clearRequests();
    cc->clearContent(QStringLiteral("playerProfile"));
    wait(300);
    EXPECT_TRUE(journal.calls.isEmpty());
    EXPECT_TRUE(urls().isEmpty());
    EXPECT_EQ(cc->_requestedPage, "news");
}

TEST_F(ControllerTest, ATapWhileSlidingOrBelowTheNewestScreenOpensNothing) {
    showLeaderboardPage();
    auto row = tappable(0);
    cc->addSubScreen(row, QStringLiteral("playerProfile"));
    cc->addSubScreen(row, QStringLiteral("playerProfile")); // the double tap
    wait(100);
    cc->addSubScreen(tappable(1), QStringLiteral("scorecard")); // still sliding
    EXPECT_EQ(cc->numSubScreens, 1);
    EXPECT_EQ(journal.count("addPlayerProfile"), 1);
    EXPECT_EQ(journal.count("titleBar Player Profile 1 0 playerProfile"), 1);
    wait(200);

    cc->addSubScreen(row, QStringLiteral("playerProfile")); // the page under the profile
    EXPECT_EQ(cc->numSubScreens, 1);
    cc->addSubScreen(tappable(1), QStringLiteral("statistics")); // the profile itself
    EXPECT_EQ(cc->numSubScreens, 2);
}

TEST_F(ControllerTest, BackDuringACloseSlideClosesBothAndLeavesNoScreenBehind) {
    showLeaderboardPage();
    cc->addSubScreen(tappable(0), QStringLiteral("playerProfile"));
    wait(300);
    cc->addSubScreen(tappable(1), QStringLiteral("scorecard"));
    wait(300);
    journal.calls.clear();
    tabs->actions.at("scorecard")();
    wait(100);
    tabs->actions.at("playerProfile")();
    EXPECT_EQ(journal.count("Board.removeArticle"), 1) << "the first close finishes when the second starts";
    wait(300);
    EXPECT_EQ(journal.count("Board.removeArticle"), 2);
    EXPECT_DOUBLE_EQ(layerX(), 0);
    EXPECT_EQ(cc->numSubScreens, 0);
}

TEST_F(ControllerTest, ATabTapClosesEverySubScreenAtOnceThenSwitches) {
    showLeaderboardPage();
    cc->addSubScreen(tappable(0), QStringLiteral("playerProfile"));
    wait(300);
    cc->addSubScreen(tappable(1), QStringLiteral("scorecard"));
    wait(100); // mid-slide
    journal.calls.clear();
    net->clearRequests();
    cc->clearContent(QStringLiteral("news"));
    EXPECT_DOUBLE_EQ(layerX(), 0);
    EXPECT_EQ(cc->numSubScreens, 0);
    EXPECT_FALSE(cc->_subScreenAdded);
    EXPECT_EQ(journal.count("Board.removeArticle"), 2);
    EXPECT_EQ(journal.count("animateSubNav news fix"), 2);
    const int lastClose = int(journal.calls.lastIndexOf("Board.removeArticle"));
    EXPECT_GT(journal.indexOf("Board.removeContent"), lastClose) << "the page goes after its sub-screens";
    wait(400);
    EXPECT_DOUBLE_EQ(layerX(), 0) << "no slide resumes afterwards";
    EXPECT_EQ(urls(), QStringList{FEEDS + "news.xml"});
}

TEST_F(ControllerTest, SubScreenRepliesAreTakenOnlyWhileOneIsOpen) {
    const std::pair<const char*, const char*> replies[] = {
        {"newsArticle", "updateNewsArticle"},     {"playerProfile", "updatePlayerProfile"},
        {"scorecard", "updateScoreCard"},         {"statistics", "updatePlayerStats"},
        {"followPlayer", "updateFollowingScreen"},
    };
    PlayoffData record;
    for (auto [type, call] : replies)
        cc->updateSubScreenContent(threeRows, QString::fromLatin1(type));
    cc->updateSubScreenPlayoffData(record, QStringLiteral("playoff"));
    EXPECT_TRUE(journal.calls.isEmpty()) << "no sub-screen open: dropped";

    showLeaderboardPage();
    cc->addSubScreen(tappable(0), QStringLiteral("playerProfile"));
    journal.calls.clear();
    for (auto [type, call] : replies) {
        cc->updateSubScreenContent(threeRows, QString::fromLatin1(type));
        EXPECT_EQ(journal.calls.value(journal.calls.size() - 1), QString::fromLatin1(call));
    }
    cc->updateSubScreenContent(threeRows, QStringLiteral("unknown"));
    EXPECT_EQ(journal.calls.size(), 5);
    cc->updateSubScreenPlayoffData(record, QStringLiteral("playoff"));
    EXPECT_EQ(board->playoff, &record) << "the record itself, not a copy";
}

TEST_F(ControllerTest, ScorecardFailureClosesItAndAFailedProfileGetsAnEmptyList) {
    showLeaderboardPage();
    net->setBody(FEEDS + "statistics.xml?playerID=34", "down", 503, 20);
    cc->addSubScreen(tappable(0), QStringLiteral("playerProfile"));
    wait(300);
    EXPECT_TRUE(journal.has("updatePlayerProfile"));
    cc->addSubScreen(tappable(1), QStringLiteral("scorecard"));
    wait(50); // fails during the slide in
    EXPECT_EQ(cc->numSubScreens, 1);
    wait(400);
    EXPECT_DOUBLE_EQ(layerX(), -480) << "back on the profile";
    EXPECT_EQ(journal.count("Board.removeArticle"), 1);
}

TEST_F(ControllerTest, PlayoffRefreshWaits100msAndReplacesAPendingPageRequest) {
    cc->clearContent(QStringLiteral("news"));
    wait(50);
    cc->refreshPlayOff();
    EXPECT_TRUE(SpinningLoader::getInstance()->shown());
    wait(99);
    EXPECT_TRUE(urls().isEmpty());
    wait(200);
    EXPECT_EQ(urls(), QStringList{FEEDS + "playoff.xml"});
}

TEST_F(ControllerTest, VideoAndRadioLaunchThroughTheVideoManager) {
    auto vm = VideoManager::getInstance();
    auto item = std::make_shared<rt::Sprite>();
    item->setProp(QStringLiteral("videoStreamUrl"), QStringLiteral("rtmp://streams.test/live/holes"));
    item->setProp(QStringLiteral("title"), QStringLiteral("Hole 18"));

    shell->connection = false;
    cc->addVideo(item, QStringLiteral("ams"));
    EXPECT_TRUE(vm->launches().empty());
    ASSERT_TRUE(AlertManager::getInstance()->alertAdded);
    shell->connection = true;
    AlertManager::getInstance()->pressButton();
    ASSERT_EQ(vm->launches().size(), 1u);
    EXPECT_EQ(vm->launches()[0].url, "rtmp://streams.test/live/holes");
    EXPECT_EQ(vm->launches()[0].title, "Hole 18");
    EXPECT_EQ(vm->launches()[0].type, "ams") << "the retry keeps the kind";
    EXPECT_EQ(vm->docClass(), shell.get());
    // The overlay lies on the shell above every app layer: the live player, then its header.
    ASSERT_TRUE(vm->ams() && vm->header);
    EXPECT_LT(shell->getChildIndex(shell->appLayer().get()), shell->getChildIndex(vm->ams().get()));
    EXPECT_LT(shell->getChildIndex(vm->ams().get()), shell->getChildIndex(vm->header.get()));
    EXPECT_EQ(vm->header->child<rt::TextField>(QStringLiteral("titleText"))->text(), QStringLiteral("Hole 18"));

    // The radio launches whether reachable or not, and the next video marks it stopped.
    testing_support::closeVideoOverlay(*platform);
    shell->connection = false;
    shell->live_audio = true;
    cc->playRadio(true);
    ASSERT_EQ(vm->launches().size(), 2u);
    EXPECT_EQ(vm->launches()[1].url, "rtmp://streams.test/live/radio");
    EXPECT_EQ(vm->launches()[1].title, "Live Radio");
    EXPECT_EQ(vm->launches()[1].type, "radio");
    EXPECT_TRUE(shell->radioPlaying);
    shell->connection = true;
    testing_support::closeVideoOverlay(*platform);
    cc->addVideo(item);
    EXPECT_EQ(vm->launches()[2].type, "kamp");
    EXPECT_FALSE(shell->radioPlaying);
}

TEST_F(ControllerTest, OnlyStreamAddressesLaunchAndNoneLeavesItsCredentialsInTheLog) {
    auto vm = VideoManager::getInstance();
    auto item = std::make_shared<rt::Sprite>();
    item->setProp(QStringLiteral("title"), QStringLiteral("Hole 18"));
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "", "media/relative.mp4", "data:,x"}) {
        item->setProp(QStringLiteral("videoStreamUrl"), QString::fromLatin1(bad));
        cc->addVideo(item, QStringLiteral("kamp"));
    }
    shell->live_audiostream = QStringLiteral("javascript:alert(1)");
    cc->playRadio(true);
    EXPECT_TRUE(vm->launches().empty());
    EXPECT_FALSE(shell->radioPlaying);
    EXPECT_FALSE(AlertManager::getInstance()->alertAdded);

    // A stream that carries credentials plays as given, but they reach neither the log nor the
    // page name sent to analytics.
    const QString secret = QStringLiteral("rtmp://fan:s3cret@live.test:1935/app/s?token=abc#key");
    item->setProp(QStringLiteral("videoStreamUrl"), secret);
    cc->addVideo(item, QStringLiteral("ams"));
    testing_support::closeVideoOverlay(*platform);
    shell->live_audio = true;
    shell->live_audiostream = QStringLiteral("rtmp://fan:s3cret@live.test/radio#key");
    cc->playRadio(true);
    ASSERT_EQ(vm->launches().size(), 2u);
    EXPECT_EQ(vm->launches()[0].url, secret);
    EXPECT_EQ(vm->launches()[1].type, QStringLiteral("radio"));
    wait(2000);
    const QStringList lines = platform->log().lines();
    EXPECT_EQ(lines.filter(QStringLiteral("[VideoManager] launch ams \"Hole 18\" rtmp://live.test:1935/app/s")).size(), 1)
        << qPrintable(lines.join('\n'));
    for (const char* leak : {"s3cret", "fan", "token", "key"})
        EXPECT_TRUE(lines.filter(QString::fromLatin1(leak)).isEmpty()) << leak << "\n" << qPrintable(lines.join('\n'));
}

TEST_F(ControllerTest, CreationOrderAndTheSingletonGuard) {
    EXPECT_THROW(ContentController{}, std::logic_error);
    try {
        ContentController c;
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[ContentController] Singleton. Use getInstance()");
    }
    EXPECT_TRUE(context->has<VideoManager>());
    EXPECT_TRUE(context->has<AlertManager>());
}

} // namespace

namespace {
// The app's analytics events as the queue took them, without the base path.
QStringList trackedEvents(rt::Platform& platform) {
    const QString added = QStringLiteral("[TrackingManager] Added event: Button:Click:") + MainSwf::GA_BASE_TRACKING_STRING;
    QStringList out;
    for (const QString& line : platform.log().lines())
        if (line.contains(added))
            out << line.mid(line.indexOf(added) + added.size());
    return out;
}
} // namespace

TEST_F(ControllerTest, OnlyARadioThatOpenedIsReportedStoppedByTheNextVideo) {
    auto vm = VideoManager::getInstance();
    shell->connection = true;
    auto item = std::make_shared<rt::Sprite>();
    item->setProp(QStringLiteral("videoStreamUrl"), QStringLiteral("http://v.test/clip.mp4"));
    item->setProp(QStringLiteral("title"), QStringLiteral("Clip"));
    const QString stop = QStringLiteral("RiziDidu/Radio/StopRadio");

    // Taps that play nothing: the radio switched off, no stream address, an overlay already shown.
    struct Case {
        const char* name;
        bool radioOn;
        const char* stream;
        bool overlayShown;
    };
    const Case cases[] = {
        {"radio off", false, "rtmp://streams.test/live/radio", false},
        {"no address", true, "", false},
        {"undefined", true, "undefined", false},
        {"overlay shown", true, "rtmp://streams.test/live/radio", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell->live_audio = c.radioOn;
        shell->live_audiostream = QString::fromLatin1(c.stream);
        if (c.overlayShown)
            cc->addVideo(item);
        const qsizetype before = trackedEvents(*platform).size();
        cc->playRadio(true);
        EXPECT_FALSE(shell->radioPlaying);
        EXPECT_FALSE(trackedEvents(*platform).mid(before).contains(QStringLiteral("RiziDidu/Radio/PlayRadio")));
        if (vm->videoAdded)
            testing_support::closeVideoOverlay(*platform);
        cc->addVideo(item);
        EXPECT_FALSE(trackedEvents(*platform).mid(before).contains(stop)) << qPrintable(trackedEvents(*platform).join(' '));
        testing_support::closeVideoOverlay(*platform);
    }

    // The radio that played and was closed is reported stopped once, with the next video.
    shell->live_audio = true;
    shell->live_audiostream = QStringLiteral("rtmp://streams.test/live/radio");
    cc->playRadio(true);
    ASSERT_TRUE(shell->radioPlaying);
    testing_support::closeVideoOverlay(*platform);
    const qsizetype before = trackedEvents(*platform).size();
    cc->addVideo(item);
    EXPECT_EQ(trackedEvents(*platform).mid(before).count(stop), 1);
    testing_support::closeVideoOverlay(*platform);
    cc->addVideo(item);
    EXPECT_EQ(trackedEvents(*platform).mid(before).count(stop), 1);
}
