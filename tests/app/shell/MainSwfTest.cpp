/*
 * Runs the whole app on a virtual clock with a fake network, a recording browser and a log that
 * can be searched, and checks the shell from splash screen to loaded configuration. A test builds
 * the app, advances time past the launch at 4 s where it needs one, then inspects the display
 * tree, the requests sent or the stored file. Followed players are read while the app is built, so
 * a test must store them before build(). The temporary folder outlives each app within a test,
 * which allows restarts on the same stored data.
 */
#include "app/App.h"
#include "app/alert/AlertManager.h"
#include "app/feeds/FeedsManager.h"
#include "app/shell/MainSwf.h"
#include "app/feeds/FeedsTestSupport.h"
#include "platform/Platform.h"
#include "platform/device/RecordingBrowser.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/net/FakeNetwork.h"
#include "platform/store/JsonFileStore.h"
#include "toolkit/components/loaders/SpinningLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fenmark;

namespace {

const QString PROBE = QStringLiteral("http://probe.test/ping");
const QString CONFIG = QStringLiteral("http://feeds.test/en/Feeds/Android.aspx?FeedName=Config");

// The app is not started in SetUp, because tests first need to choose the stored data, the screen
// size or the reachability.
class ShellTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<rt::Platform> platform;
    std::shared_ptr<rt::FakeNetwork> net;
    std::shared_ptr<rt::RecordingBrowser> browser;
    std::shared_ptr<rt::DebugLog> log;
    std::unique_ptr<App> app;

    // Fakes and settings must be in place before App is constructed, since it receives the
    // platform by reference and starts working with it at once. A new network is made each time,
    // so replies for the configuration address have to be set after this call. With reachable
    // false the probe answers 503.
    void build(int w = 480, int h = 800, bool reachable = true) {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, w, h);
        net = std::make_shared<rt::FakeNetwork>();
        net->setBody(PROBE, "ok", reachable ? 200 : 503);
        browser = std::make_shared<rt::RecordingBrowser>();
        log = std::make_shared<rt::DebugLog>(true);
        platform->setNetwork(net);
        platform->setBrowser(browser);
        platform->setLog(log);
        platform->setStore(std::make_shared<rt::JsonFileStore>(dir.path()));
        platform->settings().set(QStringLiteral("pollUrl"), PROBE);
        platform->settings().set(QStringLiteral("configFeedUrl"), CONFIG);
        app = std::make_unique<App>(*platform);
    }
    void TearDown() override {
        // The app goes first because it refers to the platform. Tests also call this directly to
        // restart; a repeated call is harmless, as resetting an empty pointer does nothing.
        app.reset();
        platform.reset();
    }
    MainSwf& shell() { return app->shell(); }
    void wait(qint64 ms) { platform->scheduler().advance(ms); }
    // Uses a store of its own on the same folder, so the value reaches the app through the file
    // and not through shared memory.
    void storeFollowed(const QString& value) {
        rt::JsonFileStore(dir.path()).setValue("myplayers", "/", "myplayersstr", value);
    }
    QJsonValue storedFollowed() { return rt::JsonFileStore(dir.path()).value("myplayers", "/", "myplayersstr"); }
};

TEST_F(ShellTest, SplashThenFourLayersInOrderWithTheBusyIndicator) {
    build();
    auto bg = shell().getChildByName("appBG");
    ASSERT_NE(bg, nullptr);
    auto* bgClip = static_cast<rt::DisplayObjectContainer*>(bg.get());
    auto logo = bgClip->getChildByName("logo");
    auto shine = bgClip->getChildByName("shine");
    ASSERT_TRUE(logo && shine);
    wait(3900);
    EXPECT_FALSE(shell().launched()) << "the app launches when the logo has faded, 4 s after start";
    EXPECT_EQ(shell().getChildByName("appLayer"), nullptr);
    // Brings the total to 4500 ms, past the launch at 4 s.
    wait(600);
    EXPECT_TRUE(shell().launched());
    EXPECT_DOUBLE_EQ(logo->alpha(), 0);
    EXPECT_DOUBLE_EQ(shine->x(), 24);
    EXPECT_DOUBLE_EQ(shine->y(), -87);

    auto appLayer = shell().appLayer();
    ASSERT_NE(appLayer, nullptr);
    // A higher child index is drawn later, so this order also decides which layer covers which.
    ASSERT_EQ(appLayer->numChildren(), 4);
    const char* order[] = {"contentLayer", "navLayer", "landscapeLayer", "scoreCardLayer"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(appLayer->getChildAt(i)->name(), QString::fromLatin1(order[i]));

    auto loader = SpinningLoader::getInstance();
    EXPECT_EQ(loader->parentPtr(), &shell());
    EXPECT_LT(shell().getChildIndex(loader.get()), shell().getChildIndex(appLayer.get()))
        << "the busy indicator lies under the app layer";
    // The centre of the usable area: half of 480 is 240, and half of 762, the usable height of an
    // 800-pixel screen, is 381.
    EXPECT_DOUBLE_EQ(loader->x(), 240);
    EXPECT_DOUBLE_EQ(loader->y(), 381);
    EXPECT_EQ(platform->stage().scaleMode(), "noScale");
}

TEST_F(ShellTest, ScreenMeasuring) {
    // Expected heights are 38 less than the screen's. 720x1200 is first reduced by 1.5 to 480x800,
    // which gives 762, while 600x1024 and 1200x480 keep their widths and give 986 and 442.
    struct Case {
        int w, h, usableW, usableH;
    } cases[] = {{480, 800, 480, 762}, {720, 1200, 480, 762}, {600, 1024, 600, 986}, {1200, 480, 1200, 442}};
    for (const auto& c : cases) {
        // Closes the app of the previous round before the next is built; in the first round there
        // is nothing to close.
        TearDown();
        build(c.w, c.h);
        wait(4100);
        EXPECT_EQ(shell()._screenWidth, c.usableW) << c.w << "x" << c.h;
        EXPECT_EQ(shell()._screenHeight, c.usableH) << c.w << "x" << c.h;
    }
}

TEST_F(ShellTest, FollowedPlayersRestoredStoredAndKept) {
    storeFollowed("12,34");
    build();
    ASSERT_EQ(shell().followingArray, (QList<double>{12, 34}));
    EXPECT_TRUE(shell().checkArray(12));
    EXPECT_FALSE(shell().checkArray(56));

    shell().followingArray.append(56);
    shell().updateMyPlayersCookie();
    // Written through: a fresh store on the same folder sees it at once.
    EXPECT_EQ(storedFollowed().toString(), "12,34,56");

    // A leaderboard without some of them forgets nobody.
    FeedsManager::getInstance()->_followPlayerLeaderBoard = {34, 99};
    // No time has passed since build(), so the launch has not run and the test supplies the
    // manager itself.
    shell()._feedsManager = FeedsManager::getInstance();
    shell().checkFollowingArray();
    EXPECT_EQ(shell().followingArray, (QList<double>{12, 34, 56}));
    EXPECT_EQ(storedFollowed().toString(), "12,34,56");
}

TEST_F(ShellTest, EmptyOrJunkStoredValuesGiveNoFollowedPlayers) {
    // The last entry mixes text, exponent, hexadecimal, fraction, zero, negative and blank pieces.
    // None of them is accepted as an id, so one odd piece cannot slip in as a player number.
    for (QString v : {QString(), QStringLiteral("undefined"), QStringLiteral(""), QStringLiteral(",x,1e30,NaN,0x10,2.5,0,-4, ")}) {
        TearDown();
        storeFollowed(v);
        build();
        EXPECT_TRUE(shell().followingArray.isEmpty()) << v.toStdString();
    }
    // Readable ids among junk are kept, each once.
    TearDown();
    storeFollowed("12,abc,12, 34 ,1e30,-3.5");
    build();
    // Blanks around 34 are trimmed, and the second 12 is dropped as a duplicate.
    EXPECT_EQ(shell().followingArray, (QList<double>{12, 34}));
}

// A store that cannot take a write: the failure is logged, the user's choices hold for the session,
// and the whole list is written by the next change once storage works again. Unchanged lists are
// never written.
TEST_F(ShellTest, AFailedStoreWriteIsLoggedKeptAndRetried) {
    storeFollowed("1");
    build();
    const QString file = rt::JsonFileStore(dir.path()).fileFor("myplayers", "/").value();
    // Removal has to succeed, because a folder can take the path only once the file is gone.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file)); // a folder in the file's place: every write fails
    shell().followingArray.append(2);
    shell().updateMyPlayersCookie();
    EXPECT_TRUE(log->contains("[MainSwf] followed players could not be stored"));
    EXPECT_EQ(shell().followingArray, (QList<double>{1, 2}));

    // Storage works again from here, but nothing retries by itself: the owed write happens on the
    // next call.
    ASSERT_TRUE(QDir().rmdir(file));
    shell().updateMyPlayersCookie(); // the same list: the failed write is owed, so it is tried again
    EXPECT_EQ(storedFollowed().toString(), "1,2");
    shell().followingArray.append(3);
    shell().updateMyPlayersCookie();
    EXPECT_EQ(storedFollowed().toString(), "1,2,3");

    // Unchanged: nothing is written (the file removed behind the app's back stays away).
    ASSERT_TRUE(QFile::remove(file));
    // The missing file works as a detector, since a write by either call would create it again.
    shell().updateMyPlayersCookie();
    shell().checkFollowingArray();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ShellTest, UnreachableAtLaunchShowsTheAlertThenReachabilityStartsTheConfiguration) {
    build(480, 800, false);
    // Launch comes at 4 s and finds the probe failing, so the alert appears and the configuration
    // is not requested.
    wait(4500);
    auto alert = AlertManager::getInstance();
    EXPECT_TRUE(alert->alertAdded);
    EXPECT_EQ(alert->lastAlert, (QStringList{"Connection Error", "Please try again.", "OK"}));
    EXPECT_FALSE(shell().connection);
    EXPECT_EQ(net->requestCount(CONFIG), 0);

    net->setBody(PROBE, "ok", 200);
    // Long enough for the next reachability probe, which now succeeds without a button press.
    wait(6000);
    EXPECT_TRUE(shell().connection);
    EXPECT_EQ(FeedsManager::getInstance()->configPath, CONFIG);
    EXPECT_EQ(net->requestCount(CONFIG), 1) << "the first positive report starts the configuration load";
    wait(12000);
    EXPECT_EQ(net->requestCount(CONFIG), 1) << "later reports only update the connection flag";
}

TEST_F(ShellTest, AConfigurationThatLoadsLaterClosesItsAlertAndTheIndicatorEnds) {
    build();
    // Set before any time passes, so the first configuration request, made after launch, already
    // meets the failure.
    net->setBody(CONFIG, "", 503);
    wait(5000);
    auto alert = AlertManager::getInstance();
    auto loader = SpinningLoader::getInstance();
    ASSERT_TRUE(alert->alertAdded) << "the failed configuration with no feed table shows the alert";
    ASSERT_TRUE(loader->shown());

    // The reload cycle finds the configuration again, with no tap on the alert.
    net->setBody(CONFIG, testing_support::configXml());
    // The failed load armed the reload timer with the minimum delay, so this wait covers its
    // expiry and the extra second covers the load and the first page.
    wait(MainSwf::MIN_CONFIG_REFRESH_MS + 1000);
    EXPECT_FALSE(FeedsManager::getInstance()->feedTable().isEmpty());
    EXPECT_FALSE(alert->alertAdded);
    EXPECT_EQ(shell().getChildByName("alertScreen"), nullptr) << "no alert over the loaded page";
    EXPECT_FALSE(loader->shown()) << "the first page ended the busy indicator";
}

TEST_F(ShellTest, ReachabilityThatComesBackClosesTheLaunchAlert) {
    build(480, 800, false);
    wait(4500);
    auto alert = AlertManager::getInstance();
    ASSERT_TRUE(alert->alertAdded);
    net->setBody(PROBE, "ok", 200);
    // Both replies change together: the probe has to succeed before the configuration is
    // requested, and that request has to fill the table before the alert can be judged.
    net->setBody(CONFIG, testing_support::configXml());
    wait(7000);
    ASSERT_FALSE(FeedsManager::getInstance()->feedTable().isEmpty());
    EXPECT_FALSE(alert->alertAdded) << "the retry the alert offered has happened";
    EXPECT_EQ(shell().getChildByName("alertScreen"), nullptr);
}

TEST_F(ShellTest, SharedOperations) {
    build();
    wait(4500);

    shell().openLink("https://example.org/page");
    EXPECT_EQ(browser->opened(), QStringList{"https://example.org/page"});

    auto clip = shell().createBitmapMovieClip("NoSuchBitmap");
    // An unknown bitmap name gives an empty clip and a log entry, not a null pointer, so callers
    // can place the result without a check.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->numChildren(), 0);
    EXPECT_TRUE(log->contains("ERROR"));

    shell().debugTrace(QStringLiteral("hello"));
    auto debugText = shell().getChildByName("debugText");
    ASSERT_NE(debugText, nullptr);
    EXPECT_FALSE(debugText->visible());
    // The text field takes the highest index, which puts it above the app layer if it is made
    // visible.
    EXPECT_EQ(shell().getChildIndex(debugText.get()), shell().numChildren() - 1);
    EXPECT_DOUBLE_EQ(debugText->x(), 200);
    EXPECT_TRUE(log->contains("hello"));

    // A transparent row keeps its transparent areas; the source's own position is ignored.
    auto row = std::make_shared<rt::Sprite>();
    row->graphics().beginFill(0xFF0000);
    row->graphics().drawRect(0, 0, 10, 10);
    // With this offset and rotation applied, the square would fall outside the 20x10 bitmap and
    // the pixel at (5,5) would not be red.
    row->setPosition(300, 300);
    row->setRotation(45);
    auto bmp = shell().convertToBitmap(*row, true, 20, 10);
    ASSERT_TRUE(bmp && bmp->bitmapData());
    EXPECT_EQ(bmp->bitmapData()->width(), 20);
    // The square covers x from 0 to 10, so x 15 lies in the undrawn half: alpha 0 in a transparent
    // bitmap, solid black in the opaque one below.
    EXPECT_EQ(qAlpha(bmp->bitmapData()->getPixel32(15, 5)), 0);
    EXPECT_EQ(bmp->bitmapData()->getPixel32(5, 5), 0xFFFF0000u);
    auto opaque = shell().convertToBitmap(*row, false, 20, 10);
    EXPECT_EQ(opaque->bitmapData()->getPixel32(15, 5), 0xFF000000u);
}

} // namespace
