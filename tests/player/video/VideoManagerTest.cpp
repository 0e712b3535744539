// The video manager's overlay on a stand-in document object: a portrait app of 480 by 762 usable
// pixels under the overlay, the real players on the fake media backend and a virtual clock.
#include "player/video/VideoManager.h"
#include "../view/ViewFixture.h"

#include "platform/display/Sprite.h"
#include "platform/media/CdnMediaComponent.h"
#include "player/KorMultiPlayer.h"
#include "player/ams/AMSControls.h"
#include "player/model/Model.h"
#include "player/ui/ControlbarView.h"
#include "player/ui/VolumeControlView.h"
#include "player/view/BackgroundView.h"
#include "player/ams/AMSPlayer.h"
#include "toolkit/components/buttons/PTFButton.h"
#include "platform/text/TextField.h"
#include "toolkit/control/AppContext.h"

#include <QImage>

using fenmark::VideoManager;

namespace {

// The expected positions below follow from these sizes. The header strip is 43 pixels thick, which
// leaves 480 - 43 = 437 across for a player. Player and header are turned by 90 degrees, so their
// own width is H and runs down the stage.
constexpr int W = 480, H = 762;

// The document object: the display list the overlay goes on, the screen size and the events sent.
class Document : public rt::Sprite, public fenmark::VideoDocument {
public:
    // The document is itself the parent, so overlay nodes become siblings of appLayer and their
    // child indexes can be compared.
    rt::DisplayObjectContainer& overlayParent() override { return *this; }
    int overlayScreenWidth() const override { return W; }
    int overlayScreenHeight() const override { return H; }
    // Labels are kept in order of arrival. Tests compare the whole list, so a repeated or
    // additional event fails them as much as a missing one.
    void trackEvent(const QString& label) override { events << label; }
    QStringList events;
};

// Members are initialised in the order written, so the application context exists before
// getInstance() is called. The constructor then hands the manager its document, which has to
// happen before a test launches anything.
struct VideoManagerTest : playertest::ViewTest {
    fenmark::AppContext context{platform};
    std::shared_ptr<Document> doc = std::make_shared<Document>();
    std::shared_ptr<rt::Sprite> appLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<VideoManager> vm = VideoManager::getInstance();

    VideoManagerTest() {
        // The app below: a white page over the whole stage.
        appLayer->graphics().beginFill(0xFFFFFF);
        // The page is 800 high, more than the usable 762, so that a pixel below the overlay, such
        // as y = 772, can still be checked for white.
        appLayer->graphics().drawRect(0, 0, W, 800);
        appLayer->graphics().endFill();
        doc->addChild(appLayer);
        platform.stage().addChild(doc);
        vm->setDocClass(doc);
    }
    // The stage comes from the base fixture, so it is still there when this body runs and can let
    // go of the document.
    ~VideoManagerTest() override { platform.stage().removeChild(doc.get()); }

    // Moves the virtual clock and runs what falls due; no real time passes. A requested close is
    // carried out only on a later turn, so tests call wait(40) before they look for its results.
    void wait(qint64 ms) { platform.scheduler().advance(ms); }
    // Null when there is no header or it has no such child, so callers check the result before
    // using it.
    std::shared_ptr<rt::DisplayObject> done() const {
        return vm->header ? vm->header->getChildByName(QStringLiteral("doneBtn")) : nullptr;
    }
    // The marker text keeps a missing header or field distinct from a title that is present but
    // empty.
    QString title() const {
        auto t = vm->header ? vm->header->child<rt::TextField>(QStringLiteral("titleText")) : nullptr;
        return t ? t->text() : QStringLiteral("<no title>");
    }
    // Bounds in stage coordinates, with the 90 degree turn applied: what is the header's length in
    // its own space comes out here as a height.
    QRectF onStage(const rt::DisplayObject& o) { return o.getBounds(&platform.stage()); }
    // Goes through the stage, which finds the object under the point itself. An object covering
    // the target would therefore take the tap, unlike in press().
    void tap(QPointF p) {
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    }
    // ASSERT_TRUE leaves only this helper, not the test that called it: with no Done button the
    // failure is recorded and the test carries on.
    void tapDone() {
        auto d = done();
        ASSERT_TRUE(d);
        tap(onStage(*d).center());
    }
    // A finger over the player brings its control bar up.
    void showControls() {
        platform.stage().pointerMove(200, 380);
        wait(300);
    }
    // Press, release and click as the stage delivers them to one of the player's own buttons (their
    // place on the bar, and what lies over it, are the player's).
    void press(rt::DisplayObject& button) {
        const QPointF p = onStage(button).center();
        for (const QString& type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK}) {
            rt::MouseEvent e(type, true, p.x(), p.y());
            button.dispatchEvent(e);
        }
    }
    // What the document holds besides the app layer.
    int overlayNodes() const { return doc->numChildren() - 1; }
};

} // namespace

TEST_F(VideoManagerTest, OnlyGetInstanceMakesTheLauncher) {
    try {
        // The constructor has to throw. If it returned, FAIL() would record the failure and end
        // the test.
        VideoManager refused;
        FAIL() << "constructed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[VideoManager] Singleton. Use getInstance()");
    }
    EXPECT_EQ(VideoManager::getInstance(), vm);
}

TEST_F(VideoManagerTest, TheHeaderLiesTurnedAlongTheRightEdgeWithDoneAtTheUsersRight) {
    // With an empty address no player is made, so the page beside the header stays in view for the
    // pixel checks at the end.
    ASSERT_TRUE(vm->launchVideo(QString(), QStringLiteral("Round 3 highlights"), QStringLiteral("kamp")));
    ASSERT_TRUE(vm->header);
    EXPECT_EQ(vm->header->rotation(), 90);
    EXPECT_EQ(platform.stage().scaleMode(), QStringLiteral("noScale"));
    EXPECT_EQ(platform.stage().align(), QStringLiteral("TL"));
    EXPECT_EQ(title(), QStringLiteral("Round 3 highlights"));

    // After the turn the header's thickness lies across the stage, from 480 - 43 = 437 to 480, and
    // its length runs down it from 0 to 762.
    const QRectF header = onStage(*vm->header);
    EXPECT_NEAR(header.left(), W - 43, 0.5);
    EXPECT_NEAR(header.right(), W, 0.5);
    EXPECT_NEAR(header.top(), 0, 0.5);
    EXPECT_NEAR(header.bottom(), H, 0.5);
    // The user holds the phone with its right edge up: the stage's bottom is the user's right.
    const QRectF d = onStage(*done());
    // Done ends 10 pixels short of the header's end, at 762 - 10 = 752, and is centred across the
    // strip at 480 - 21.5 = 458.5.
    EXPECT_NEAR(d.bottom(), H - 10, 0.5);
    EXPECT_NEAR(d.center().x(), W - 43 / 2.0, 1);
    const QRectF t = onStage(*vm->header->getChildByName(QStringLiteral("titleText")));
    EXPECT_NEAR(t.center().y(), H / 2.0, 1);
    EXPECT_NEAR(t.center().x(), W - 43 / 2.0, 1);

    // On the stage's pixels: the header's green over the white app, the app still seen beside it.
    const QImage shot = platform.stage().render();
    // x = 460 lies inside the strip, which starts at 437, and x = 420 lies just left of it on the
    // page.
    const QColor strip = shot.pixelColor(W - 20, 40), page = shot.pixelColor(W - 60, 40);
    EXPECT_LT(strip.green(), 120) << "the strip is dark green";
    EXPECT_GT(strip.green(), strip.red());
    EXPECT_EQ(page, QColor(Qt::white)) << "no player: the page shows beside the header";
    // The sample is three pixels inside the button's top edge on the stage, which is its left end
    // for the user, away from the middle of the button.
    const QColor button = shot.pixelColor(int(d.center().x()), int(d.top()) + 3);
    EXPECT_GT(button.red(), 150) << "the gold Done button";
}

TEST_F(VideoManagerTest, WithoutAPlayerTheHeaderAloneShowsAndDoneTakesItAway) {
    // No address, or a keyword that names no player: the header alone, closed by Done.
    struct Case {
        const char *url, *type, *close;
    };
    // The text "undefined" counts as no address, and "tv" opens no player even with a usable one.
    // The keyword still picks the label of the close event when no player exists: "radio" gives
    // the Radio label, the others the Video label.
    const Case cases[] = {
        {"", "kamp", "RiziDidu/Video/CloseVideo"},     {"undefined", "ams", "RiziDidu/Video/CloseVideo"},
        {"", "radio", "RiziDidu/Radio/CloseVideo"},    {"rtmp://live.test/app/s", "tv", "RiziDidu/Video/CloseVideo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Cleared for each case, so that the one-entry list expected at the end proves that two
        // taps sent a single close.
        doc->events.clear();
        ASSERT_TRUE(vm->launchVideo(QString::fromLatin1(c.url), QStringLiteral("Title"), QString::fromLatin1(c.type)));
        EXPECT_EQ(overlayNodes(), 1) << "the header only";
        tapDone();
        tapDone(); // a second tap before the teardown is the same close
        // Until the clock moves, the header is still in place, which is why the second tap could
        // find its button. This step lets the teardown run.
        wait(40);
        EXPECT_EQ(overlayNodes(), 0);
        EXPECT_FALSE(vm->videoAdded);
        EXPECT_FALSE(vm->header);
        EXPECT_EQ(doc->events, QStringList{QString::fromLatin1(c.close)});
    }
    // The next launch works, with the default title.
    ASSERT_TRUE(vm->launchVideo(QString()));
    EXPECT_EQ(title(), QStringLiteral("Live Video"));
}

TEST_F(VideoManagerTest, ALongTitleIsCutByWordsAndStaysClearOfDone) {
    QString longTitle;
    // Thirty repeats come to 679 characters once trimmed, far more than fits in a header 762 long.
    for (int i = 0; i < 30; ++i)
        longTitle += QStringLiteral("Highlights of round %1 ").arg(i);
    ASSERT_TRUE(vm->launchVideo(QString(), longTitle.trimmed()));
    const auto text = vm->header->child<rt::TextField>(QStringLiteral("titleText"));
    EXPECT_TRUE(text->text().endsWith(QStringLiteral("..."))) << qPrintable(text->text());
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("Highlights of round 0")));
    // The user's left to right is the stage's top to bottom, so "the title ends before Done" means
    // that its bottom is less than Done's top.
    const QRectF t = onStage(*text), d = onStage(*done());
    EXPECT_LT(t.bottom(), d.top()) << "the title ends before Done";
    EXPECT_NEAR(t.center().y(), H / 2.0, 1) << "still centred";
}

TEST_F(VideoManagerTest, ASecondLaunchWhileShownChangesNothing) {
    ASSERT_TRUE(vm->launchVideo(QString(), QStringLiteral("first")));
    const auto header = vm->header;
    // Neither a player keyword nor an unknown one gets past the shown overlay. Comparing the
    // header pointer also rules out a rebuilt header that looks the same.
    for (const char* type : {"kamp", "ams", "radio", "tv"}) {
        EXPECT_FALSE(vm->launchVideo(QStringLiteral("rtmp://live.test/app/s"), QStringLiteral("second"),
                                     QString::fromLatin1(type)));
        EXPECT_EQ(vm->header, header);
        EXPECT_EQ(title(), QStringLiteral("first"));
        EXPECT_EQ(overlayNodes(), 1);
    }
    // Four launches were refused in the loop, and only the accepted one is counted.
    EXPECT_EQ(vm->launches().size(), 1u);
}

TEST_F(VideoManagerTest, ALaunchRightAfterDoneOpensAtOnce) {
    ASSERT_TRUE(vm->launchVideo(QString(), QStringLiteral("first")));
    tapDone();
    // The clock has not moved since the tap, so the close is requested but not yet carried out.
    ASSERT_TRUE(vm->closing());
    // Here the launch is accepted, unlike one made while an overlay is shown and not closing: it
    // finishes the waiting close first and then opens its own overlay in the same call.
    ASSERT_TRUE(vm->launchVideo(QString(), QStringLiteral("second"))) << "the pending close completes first";
    EXPECT_EQ(title(), QStringLiteral("second"));
    EXPECT_EQ(overlayNodes(), 1);
    // Passes the turn for which the first close was scheduled. If that turn still acted, it would
    // take down the second overlay.
    wait(40);
    EXPECT_TRUE(vm->videoAdded) << "the earlier close takes nothing of the new overlay";
    EXPECT_EQ(overlayNodes(), 1);
    EXPECT_EQ(doc->events, QStringList{QStringLiteral("RiziDidu/Video/CloseVideo")});
}

TEST_F(VideoManagerTest, LiveStreamAndRadioGetTheLivePlayerBesideTheHeader) {
    struct Case {
        const char* type;
        bool picture;
    };
    // Both keywords open the same kind of player; they differ in whether its background is
    // visible, which it is for "ams" and not for "radio".
    for (const Case& c : {Case{"ams", true}, Case{"radio", false}}) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(vm->launchVideo(QStringLiteral("rtmp://live.test/live/stream"), QStringLiteral("Live Radio"),
                                    QString::fromLatin1(c.type)));
        const auto& player = vm->ams();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->bgVisible(), c.picture);
        // Size is in the player's own turned space: 762 long and 437 high. The turn about its
        // origin swings the height to the left, so placing it at x = 437 makes it cover the stage
        // from 0 to 437.
        EXPECT_EQ(player->width(), H);
        EXPECT_EQ(player->height(), W - 43);
        EXPECT_EQ(player->x(), W - 43);
        EXPECT_EQ(player->y(), 0);
        EXPECT_EQ(player->rotation(), 90);
        EXPECT_TRUE(player->title().isEmpty()) << "the header carries the title";
        EXPECT_EQ(title(), QStringLiteral("Live Radio"));
        EXPECT_EQ(player->name(), VideoManager::PLAYER_NAME);
        EXPECT_TRUE(player->ams()->autoStart());
        EXPECT_EQ(player->ams()->source(), QStringLiteral("rtmp://live.test/live/stream"));
        // Above the app, under the header.
        EXPECT_LT(doc->getChildIndex(appLayer.get()), doc->getChildIndex(player.get()));
        EXPECT_LT(doc->getChildIndex(player.get()), doc->getChildIndex(vm->header.get()));
        tapDone();
        wait(40);
        EXPECT_FALSE(vm->ams());
        EXPECT_EQ(overlayNodes(), 0);
    }
}

TEST_F(VideoManagerTest, TheLivePlayersOwnCloseButtonEndsTheOverlayOnlyAfterItsHandler) {
    ASSERT_TRUE(vm->launchVideo(QStringLiteral("rtmp://live.test/live/radio"), QStringLiteral("Live Radio"),
                                QStringLiteral("radio")));
    // A handle of the test's own keeps the player alive past the teardown, so that its parent can
    // still be read afterwards.
    auto player = vm->ams();
    ASSERT_TRUE(player && conn());
    conn()->succeed();
    ASSERT_TRUE(stream());
    // Both are held here because they are examined after the manager has dropped the player.
    const auto connection = conn();
    const auto liveStream = stream();

    // Heard after the manager's own handler, inside the same dispatch.
    bool inPlaceDuringHandler = false;
    auto probe = std::make_shared<rt::Object>();
    player->addEventListener(fenmark::player::AMSPlayer::EVENT_CLOSE, probe.get(), "probe", [&](rt::Event&) {
        // True only if the player is still on the display list and known to the manager, its
        // connection is open and the header exists. Tearing down within the dispatch would break
        // at least one of these.
        inPlaceDuringHandler = player->parent() && vm->ams() == player && !connection->closed() && vm->header;
    });
    auto button = player->controls()->closeButton();
    ASSERT_TRUE(button);
    press(*button);
    EXPECT_TRUE(inPlaceDuringHandler) << "the player and its overlay outlive the player's own handler";
    EXPECT_TRUE(vm->closing());

    wait(40);
    EXPECT_FALSE(vm->videoAdded);
    EXPECT_FALSE(vm->ams());
    EXPECT_FALSE(player->parent());
    EXPECT_EQ(overlayNodes(), 0);
    // The test still holds the player, so the connection was closed by the teardown and not by the
    // player's destruction.
    EXPECT_TRUE(connection->closed()) << "nothing keeps running after the close";
    EXPECT_TRUE(liveStream->closed());
    EXPECT_EQ(doc->events, QStringList{QStringLiteral("RiziDidu/Radio/CloseVideo")});
}

namespace {
const QString CLIP = QStringLiteral("http://media.test/vod/clip.mp4");

// Every connection and stream the player made has been closed.
::testing::AssertionResult allClosed(const rt::FakeMediaBackend& media) {
    // Walks each connection the backend has handed out and the streams of each, and stops at the
    // first one still open. It also passes when there are no connections, so a caller has to know
    // that some were made.
    for (const auto& c : media.connections()) {
        if (!c->closed())
            return ::testing::AssertionFailure() << "a connection to \"" << c->connectedTo().toStdString() << "\" is open";
        for (const auto& s : c->streams())
            if (!s->closed())
                return ::testing::AssertionFailure() << "a stream is open";
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F(VideoManagerTest, AnAddressAloneOpensTheMultiBitratePlayerAcrossTheRestOfTheScreen) {
    // No keyword is given: the multi-bitrate player is the default, just as the title falls back
    // to "Live Video".
    ASSERT_TRUE(vm->launchVideo(CLIP));
    EXPECT_EQ(title(), QStringLiteral("Live Video"));
    const auto& player = vm->kamp();
    ASSERT_TRUE(player);
    EXPECT_FALSE(vm->ams());
    EXPECT_EQ(player->name(), VideoManager::PLAYER_NAME);
    EXPECT_EQ(player->x(), W - 43);
    EXPECT_EQ(player->rotation(), 90);
    // These are the values the player was configured with. Width and height are in its turned
    // space, and autostart is the text "true", not a boolean.
    const QVariantMap params = player->parameters();
    EXPECT_EQ(params.value("width").toDouble(), H);
    EXPECT_EQ(params.value("height").toDouble(), W - 43);
    EXPECT_EQ(params.value("src").toString(), CLIP);
    EXPECT_EQ(params.value("mode").toString(), QStringLiteral("overlay"));
    EXPECT_EQ(params.value("autostart").toString(), QStringLiteral("true"));
    EXPECT_EQ(params.value("scaleMode").toString(), QStringLiteral("fit"));
    EXPECT_EQ(params.value("title").toString(), QString()) << "the header carries the title";
    EXPECT_LT(doc->getChildIndex(appLayer.get()), doc->getChildIndex(player.get()));
    EXPECT_LT(doc->getChildIndex(player.get()), doc->getChildIndex(vm->header.get()));

    // The player covers the portrait stage left of the header, the header the rest: no page shows.
    const QRectF area = onStage(*player->background());
    EXPECT_NEAR(area.left(), 0, 0.5);
    EXPECT_NEAR(area.right(), W - 43, 0.5);
    EXPECT_NEAR(area.top(), 0, 0.5);
    EXPECT_NEAR(area.bottom(), H, 0.5);
    const QImage shot = platform.stage().render();
    // The points lie 5 pixels inside the corners of the player's area, with one near its middle; x
    // = 432 is just left of the header's edge at 437.
    for (const QPoint p : {QPoint(5, 5), QPoint(W - 48, 5), QPoint(200, 380), QPoint(5, H - 5), QPoint(W - 48, H - 5)})
        EXPECT_NE(shot.pixelColor(p), QColor(Qt::white)) << "the page shows at " << p.x() << "," << p.y();
    EXPECT_EQ(shot.pixelColor(200, H + 10), QColor(Qt::white)) << "below the usable height the app stays";
}

TEST_F(VideoManagerTest, DoneOnTheMultiBitratePlayerSendsOneCloseStopsItAndTheNextLaunchWorksAtOnce) {
    ASSERT_TRUE(vm->launchVideo(CLIP, QStringLiteral("Round 3 highlights")));
    auto player = vm->kamp(); // held, as a late event or tween might hold it
    // Without this check the loop over the connections below could pass on an empty list.
    ASSERT_FALSE(media->connections().empty()) << "the player started by itself";
    // A copy taken before the next launch, whose live player adds a connection of its own that
    // must not be expected to be closed.
    const auto connections = media->connections();
    tapDone();
    // There is no wait() after the tap, so this call has to complete the close of the first player
    // before it opens the second.
    ASSERT_TRUE(vm->launchVideo(QStringLiteral("rtmp://live.test/live/holes"), QStringLiteral("Hole 18"),
                                QStringLiteral("ams")));
    EXPECT_TRUE(vm->ams());
    EXPECT_FALSE(vm->kamp()) << "the manager forgets its player";
    EXPECT_FALSE(player->parent());
    // The test still holds the old player, so closed connections here show that the manager
    // stopped it, not that its destructor ran.
    for (const auto& c : connections) {
        EXPECT_TRUE(c->closed()) << "nothing of the closed player keeps running";
        for (const auto& st : c->streams())
            EXPECT_TRUE(st->closed());
    }
    EXPECT_EQ(doc->events, QStringList{QStringLiteral("RiziDidu/Video/CloseVideo")})
        << "one close, labelled with the video; the pause the close causes is no user's pause";
    // Once the test gives up its handle, the player must go at once. Anything else that still held
    // it, such as a timer or a listener, would keep the weak pointer alive.
    std::weak_ptr<fenmark::player::KorMultiPlayer> gone = player;
    player.reset();
    EXPECT_TRUE(gone.expired());
    tapDone();
    wait(40);
    EXPECT_TRUE(allClosed(*media));
    EXPECT_EQ(doc->events, (QStringList{QStringLiteral("RiziDidu/Video/CloseVideo"), QStringLiteral("RiziDidu/Video/CloseVideo")}));
}

TEST_F(VideoManagerTest, TheMultiBitratePlayersOwnCloseButtonEndsTheOverlayAfterItsHandler) {
    ASSERT_TRUE(vm->launchVideo(CLIP, QStringLiteral("Clip")));
    auto player = vm->kamp();
    ASSERT_TRUE(player && player->controlbar());
    bool inPlaceDuringHandler = false;
    auto probe = std::make_shared<rt::Object>();
    // Added after launchVideo, so it runs after the manager's own listener and sees what that
    // listener left in place.
    player->addEventListener(fenmark::player::KorMultiPlayer::EVENT_CLOSE, probe.get(), "probe", [&](rt::Event&) {
        inPlaceDuringHandler = player->parent() && vm->kamp() == player && vm->header;
    });
    const auto& button = player->controlbar()->closeButton();
    ASSERT_TRUE(button);
    showControls();
    press(*button);
    EXPECT_TRUE(inPlaceDuringHandler);
    EXPECT_TRUE(vm->closing());
    // Done in the same turn is the same close.
    tapDone();
    wait(40);
    EXPECT_FALSE(vm->videoAdded);
    EXPECT_FALSE(player->parent());
    EXPECT_EQ(overlayNodes(), 0);
    EXPECT_TRUE(allClosed(*media)) << "closed by the manager, not only by the player's end";
    EXPECT_EQ(doc->events, QStringList{QStringLiteral("RiziDidu/Video/CloseVideo")});
}

TEST_F(VideoManagerTest, AUsersPauseAndAVolumeGestureAreEachReportedOnce) {
    ASSERT_TRUE(vm->launchVideo(CLIP, QStringLiteral("Clip")));
    auto player = vm->kamp();
    ASSERT_TRUE(player && player->controlbar());
    player->model()->bufferFull(); // playing: the bar shows Pause
    showControls();
    const auto& pause = player->controlbar()->pauseButton();
    ASSERT_TRUE(pause && pause->visible());
    press(*pause);
    // Press, release and click together count as one pause, so the list holds exactly one label.
    EXPECT_EQ(doc->events, QStringList{QStringLiteral("RiziDidu/VideoPlayer/PauseButton")});

    // A drag along the volume bar, off it and back, released once.
    doc->events.clear();
    const auto& indicator = player->controlbar()->volumeControl()->volumeIndicator();
    // Turns a share of the bar's length into a stage point. width() includes the scale and
    // localToGlobal applies it again, so it is divided out first. "off" moves the point away from
    // the bar, across its length.
    auto at = [&](double share, double off) {
        return indicator->localToGlobal(QPointF(share * indicator->width() / indicator->scaleX(), 4 + off));
    };
    QPointF p = at(0.2, 0);
    rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, true, p.x(), p.y());
    // The press goes straight to the bar, while the moves and the release go through the stage.
    // The drag must therefore be followed even 40 units off the bar.
    indicator->dispatchEvent(down);
    for (double share : {0.3, 0.5, 0.7}) {
        p = at(share, 40);
        platform.stage().pointerMove(p.x(), p.y());
    }
    // The release at 0.8 is the last position and sets the expected volume. One press, three moves
    // and one release make one reported event.
    p = at(0.8, 0);
    platform.stage().pointerUp(p.x(), p.y());
    EXPECT_EQ(doc->events, QStringList{QStringLiteral("RiziDidu/VideoPlayer/MuteButton")});
    EXPECT_NEAR(player->volume(), 0.8, 0.02) << "the drag reached the player";
}

// Opened and closed every way, over and over: nothing of an overlay stays behind.
TEST_F(VideoManagerTest, TwentyOverlaysOpenedAndClosedLeaveNothingBehind) {
    struct Launch {
        const char *url, *type;
    };
    // The first three open a player and the last two show the header alone, one for want of an
    // address and one for its keyword.
    const Launch kinds[] = {{"http://media.test/vod/clip.mp4", "kamp"},
                            {"rtmp://live.test/live/holes", "ams"},
                            {"rtmp://live.test/live/radio", "radio"},
                            {"", "kamp"},
                            {"rtmp://live.test/live/holes", "tv"}};
    // Weak pointers, so that the list itself does not keep alive what it checks.
    std::vector<std::weak_ptr<rt::DisplayObject>> made;
    for (int i = 0; i < 20; ++i) {
        // Five kinds against two ways of closing: as five is odd, each kind meets both. The clip
        // comes at turns 0, 5, 10 and 15, so Done and its own button alternate.
        const Launch& k = kinds[i % 5];
        SCOPED_TRACE(std::string(k.type) + " " + std::to_string(i));
        ASSERT_TRUE(vm->launchVideo(QString::fromLatin1(k.url), QStringLiteral("Clip"), QString::fromLatin1(k.type)));
        made.push_back(vm->header);
        if (vm->kamp())
            made.push_back(vm->kamp());
        if (vm->ams()) {
            made.push_back(vm->ams());
            // Lets the live player get past connecting, so that the close has something running to
            // stop.
            conn()->succeed();
        }
        wait(200);
        // Closed by Done, or by the player's own close: by the overlay's turn.
        if (i % 2 && vm->kamp()) {
            showControls();
            press(*vm->kamp()->controlbar()->closeButton());
        } else if (i % 2 && vm->ams())
            vm->ams()->close();
        else
            tapDone();
        wait(40);
        // An assertion that ends the test, since an overlay left open would make the launches
        // after it fail as well.
        ASSERT_FALSE(vm->videoAdded);
        ASSERT_EQ(overlayNodes(), 0);
    }
    // One event for each of the twenty closes: stopping a player adds no pause event.
    EXPECT_EQ(doc->events.size(), 20);
    for (const auto& w : made)
        EXPECT_TRUE(w.expired()) << "an overlay's display object is still held";
    EXPECT_TRUE(allClosed(*media));
    // Two live kinds in four rounds give at least 8 connections, so the check above did not pass
    // on an empty list.
    EXPECT_GE(media->connections().size(), 8u);
}

TEST_F(VideoManagerTest, TheBlueBackgroundCoversTheStageUnderTheOverlayUntilItCloses) {
    ASSERT_TRUE(vm->launchVideo(QStringLiteral("rtmp://live.test/live/radio"), QStringLiteral("Live Radio"),
                                QStringLiteral("radio")));
    // Added while the player is already shown, yet it has to go in beneath it: the order checked
    // is app, background, player.
    vm->addBlueBG();
    ASSERT_TRUE(vm->blueBG);
    const QRectF bg = onStage(*vm->blueBG);
    EXPECT_NEAR(bg.left(), 0, 0.5);
    EXPECT_NEAR(bg.right(), W, 0.5);
    EXPECT_NEAR(bg.top(), 0, 0.5);
    EXPECT_NEAR(bg.bottom(), H, 0.5);
    EXPECT_LT(doc->getChildIndex(appLayer.get()), doc->getChildIndex(vm->blueBG.get()));
    EXPECT_LT(doc->getChildIndex(vm->blueBG.get()), doc->getChildIndex(vm->ams().get()));
    // Tells a background that was destroyed from one merely taken off the display list.
    std::weak_ptr<rt::DisplayObject> blue = vm->blueBG;
    vm->ams()->close();
    wait(40);
    EXPECT_FALSE(vm->blueBG);
    EXPECT_TRUE(blue.expired());
    EXPECT_EQ(overlayNodes(), 0);
}
