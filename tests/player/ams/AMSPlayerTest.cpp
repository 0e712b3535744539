/*
 * Runs AMSPlayer with its media component, control bar, error panel and stream analytics against
 * fake connections, streams and network. Tests usually follow the fixture's path of make(),
 * connect() and then status reports sent by hand, with presses delivered through the stage. They
 * check that the buttons, volume, picture and error text follow what the stream reports and what
 * the user presses. Others cover the layout after a resize, the beacons sent on play and stop, and
 * kill(), which must close everything and may be called at any stage of this path.
 */
#include "player/ams/AMSPlayer.h"
#include "../view/ViewFixture.h"

#include "platform/media/CdnMediaComponent.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/VideoPicture.h"
#include "platform/text/TextField.h"
#include "player/ams/AMSControls.h"
#include "player/liveHoles/StreamAnalytics.h"
#include "player/view/ErrorDisplayView.h"
#include "toolkit/components/buttons/PTFButtonIcon.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/tab/TabManager.h"

#include <QUrlQuery>

using fenmark::PTFButton;
using fenmark::player::AMSControls;
using fenmark::player::AMSPlayer;
using fenmark::player::Model;
using fenmark::player::StreamAnalytics;
using rt::MediaErrorEvent;
using rt::NetStatusEvent;

namespace {

const QString LIVE = QStringLiteral("rtmp://live.example.net/live/stream_200");
const QString RADIO = QStringLiteral("rtmp://live.example.net/live/radio");

// The live player as the video manager makes it: 800 by 437 on a stage lying across the phone,
// auto-start on, added, then loaded.
struct AMSPlayerTest : playertest::ViewTest {
    std::shared_ptr<AMSPlayer> player;
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();
    int closes = 0;

    // The stage is 43 pixels taller than the player, which leaves a strip below it where the
    // pointer is on the stage but outside the player.
    AMSPlayerTest() { platform.stage().setSize(800, 480); }

    // Follows a fixed order: auto-start is set before load(), and the player is on the stage by
    // then. The close listener goes on first, so that each close is counted.
    void make(bool withPicture = true, const QString &src = LIVE, const QString &title = {}) {
        player = std::make_shared<AMSPlayer>(800, 437, title, withPicture, src);
        player->addEventListener(AMSPlayer::EVENT_CLOSE, owner.get(), "close", [this](rt::Event &) { ++closes; });
        player->ams()->setAutoStart(true);
        platform.stage().addChild(player);
        player->ams()->load(src);
    }
    // The connection succeeds: the component makes its stream and reports "loaded".
    void connect() {
        ASSERT_TRUE(conn());
        conn()->succeed();
        ASSERT_TRUE(stream());
    }
    // The press goes through the stage at the button's point 15, 15, so hidden buttons, masks and
    // disabled input have their effect just as they do for a real pointer.
    void click(const std::shared_ptr<PTFButton> &b) {
        ASSERT_TRUE(b);
        const QPointF p = b->localToGlobal(QPointF(15, 15));
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    }
    AMSControls &bar() const { return *player->controls(); }
    bool playShown() const { return bar().playButton()->visible(); }
    bool pauseShown() const { return bar().pauseButton()->visible(); }
    // Frame 1 is shown while there is sound and frame 2 while the volume is 0.
    int volumeIcon() const { return bar().volumeControl()->child<rt::MovieClip>("icon")->currentFrame(); }
    // Gives an empty string while the panel is hidden, so one comparison covers both that the
    // panel is up and what it says.
    QString panelText() const {
        return player->errorDisplay()->visible() ? player->errorDisplay()->message()->text() : QString();
    }
};

} // namespace

TEST_F(AMSPlayerTest, VideoShowsItsPictureOnBlackAndRadioTheBlueBackgroundWithout) {
    make(true);
    connect();
    EXPECT_TRUE(player->bgVisible());
    EXPECT_TRUE(player->ams()->visible());
    QImage shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(400, 200)), QColor(Qt::black)) << "before the first picture";
    // A 16:9 picture, deliberately not in the player's proportions, so that it cannot fill both
    // directions.
    QImage red(320, 180, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    stream()->sendFrame(red);
    shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(400, 200)), QColor(Qt::red));
    // 16:9 into 800 by 437: the picture is 777 wide, centred; black beside it.
    EXPECT_EQ(QColor(shot.pixel(5, 200)), QColor(Qt::black));
    // The free width is 800 - 777 = 23, about 11.5 on each side, so x = 5 is still beside the
    // picture and x = 20 is on it.
    EXPECT_EQ(QColor(shot.pixel(20, 200)), QColor(Qt::red));

    // The old player has to leave the stage before make() adds the next one, or the two would
    // overlap in the rendered image.
    platform.stage().removeChild(player.get());
    make(false, RADIO);
    connect();
    EXPECT_FALSE(player->bgVisible());
    EXPECT_FALSE(player->ams()->visible());
    stream()->sendFrame(red); // a radio stream with a picture still shows none
    shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(400, 200)), QColor(0x1B, 0x4F, 0x9C));
    EXPECT_EQ(QColor(shot.pixel(795, 10)), QColor(0x1B, 0x4F, 0x9C)) << "stretched to the player's size";
    EXPECT_DOUBLE_EQ(player->background()->width(), 800);
    EXPECT_DOUBLE_EQ(player->background()->height(), 437);
}

TEST_F(AMSPlayerTest, ButtonsFollowTheStreamsReportsAndTheClicks) {
    make(false, RADIO); // the radio's bar works as the video's
    EXPECT_FALSE(playShown());
    EXPECT_FALSE(pauseShown());
    EXPECT_FALSE(player->playing());
    connect();
    // Auto-start plays the stream as soon as the connection stands, under the last part of the
    // address.
    EXPECT_EQ(stream()->calls(), QStringList{"play radio"});
    EXPECT_FALSE(playShown()) << "neither before the stream starts";
    EXPECT_FALSE(pauseShown());

    stream()->sendStatus(NetStatusEvent::PLAY_START);
    EXPECT_TRUE(pauseShown());
    EXPECT_FALSE(playShown());
    EXPECT_TRUE(player->playing());
    // A stop reported by the server counts as a pause and offers the play button. The full buffer
    // reported afterwards brings the pause button back without a press.
    stream()->sendStatus(NetStatusEvent::PLAY_STOP);
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(pauseShown());
    EXPECT_TRUE(player->paused());
    stream()->sendStatus(NetStatusEvent::BUFFER_FULL);
    EXPECT_TRUE(pauseShown());

    click(bar().pauseButton());
    EXPECT_TRUE(stream()->paused());
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(pauseShown());
    click(bar().playButton());
    EXPECT_FALSE(stream()->paused());
    // mid(1) skips the initial "play radio".
    EXPECT_EQ(stream()->calls().mid(1), (QStringList{"pause", "resume"}));
    EXPECT_TRUE(pauseShown());

    // Full screen is shown and does nothing.
    ASSERT_TRUE(bar().fullscreenButton());
    EXPECT_TRUE(bar().fullscreenButton()->visible());
    click(bar().fullscreenButton());
    // Still play, pause and resume: the full-screen press added no call.
    EXPECT_EQ(stream()->calls().size(), 3);
    EXPECT_EQ(closes, 0);
    click(bar().closeButton());
    EXPECT_EQ(closes, 1);
}

TEST_F(AMSPlayerTest, ReportedVolumeIsTheOnePlayedAndTheToggleAlternates) {
    make();
    EXPECT_DOUBLE_EQ(player->volume(), 0.8);
    connect();
    // The volume of 0.8 was reported before a stream existed, so it must be handed over when the
    // stream is made.
    EXPECT_DOUBLE_EQ(stream()->soundLevel(), 0.8) << "the stream starts at the volume the player reports";
    EXPECT_EQ(volumeIcon(), 1);

    click(bar().volumeControl());
    EXPECT_DOUBLE_EQ(player->volume(), 0);
    EXPECT_DOUBLE_EQ(stream()->soundLevel(), 0);
    EXPECT_EQ(volumeIcon(), 2);
    click(bar().volumeControl());
    EXPECT_DOUBLE_EQ(player->volume(), 0.8);
    EXPECT_DOUBLE_EQ(stream()->soundLevel(), 0.8);
    EXPECT_EQ(volumeIcon(), 1);

    // Kept from before the stream, applied when it comes.
    platform.stage().removeChild(player.get());
    // A new player starts at 0.8 again, so a single press mutes it. Without a stream the setting
    // has only the player to live in, and connecting must apply it.
    make();
    click(bar().volumeControl());
    EXPECT_EQ(volumeIcon(), 2);
    connect();
    EXPECT_DOUBLE_EQ(stream()->soundLevel(), 0);
}

TEST_F(AMSPlayerTest, PointerOutsideLeavesTheBarInViewButDeaf) {
    make();
    connect();
    stream()->sendStatus(NetStatusEvent::PLAY_START);
    // The bar takes the lowest 60 pixels: 437 - 60 = 377.
    EXPECT_DOUBLE_EQ(bar().y(), 377);
    platform.stage().pointerMove(400, 460); // below the player
    // Gives a possible movement time to show before the position is read again.
    platform.scheduler().advance(500);
    EXPECT_DOUBLE_EQ(bar().y(), 377) << "the bar does not move";
    EXPECT_FALSE(bar().mouseEnabled());
    click(bar().pauseButton()); // the press lands on the pause button, which refuses it
    EXPECT_FALSE(stream()->paused());

    // The last column and row of an 800 by 437 player, since coordinates start at 0.
    platform.stage().pointerMove(799, 436); // the edge counts as inside
    EXPECT_TRUE(bar().mouseEnabled());
    click(bar().pauseButton());
    EXPECT_TRUE(stream()->paused());
}

TEST_F(AMSPlayerTest, CloseBeforeAnyStreamStillSendsEventClose) {
    make();
    click(bar().closeButton());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(player->playing());
    // Before a stream exists the player is neither playing nor paused, so one must not be derived
    // by negating the other.
    EXPECT_FALSE(player->paused());
    player->pauseVid(); // no stream: nothing to pause, and nothing breaks
    player->playVid();
    EXPECT_FALSE(player->playing()) << "only a stream plays";
}

// As the app lays it: 762 by 437 on the portrait 480 by 800 stage, turned a quarter clockwise
// beside the 43-pixel header. Every button of the bar lies inside the player, so the mask
// hides none of them and each takes its press.
TEST_F(AMSPlayerTest, AtTheAppsSizeEveryButtonLiesInsideThePlayerAndClosePresses) {
    platform.stage().setSize(480, 800);
    player = std::make_shared<AMSPlayer>(762, 437, QString(), true, LIVE);
    player->addEventListener(AMSPlayer::EVENT_CLOSE, owner.get(), "close", [this](rt::Event &) { ++closes; });
    player->setPosition(437, 0);
    // The turn maps the player's point x, y to 437 - y, x on the stage. The player thus covers 437
    // of the 480 columns and 762 of the 800 rows, leaving 43 columns for the header.
    player->setRotation(90);
    platform.stage().addChild(player);
    for (const auto &b : {bar().playButton(), bar().pauseButton(), bar().closeButton()}) {
        ASSERT_TRUE(b);
        // The bounds are taken in the player's own coordinates, so the limits are 0 and 762 along
        // its length whatever the rotation.
        const QRectF r = b->getBounds(player.get());
        EXPECT_GE(r.left(), 0) << b->name().toStdString();
        EXPECT_LE(r.right(), 762) << b->name().toStdString();
    }
    click(bar().closeButton());
    EXPECT_EQ(closes, 1);
}

TEST_F(AMSPlayerTest, ErrorsOfTheStreamShowOnTheErrorPanel) {
    struct Case {
        const char *name;
        QString src;
        // Each case brings its own way to fail, because some faults need a connected stream first
        // and others arise from the address alone.
        std::function<void(AMSPlayerTest &)> fault;
        QString code;
    };
    const Case cases[] = {
        {"stream not found", LIVE,
         [](AMSPlayerTest &t) {
             t.connect();
             t.stream()->sendStatus(NetStatusEvent::PLAY_STREAM_NOT_FOUND, "error");
         },
         Model::ERROR_FILE_NOT_FOUND},
        {"connection refused", LIVE, [](AMSPlayerTest &t) { t.conn()->sendError(MediaErrorEvent::TIME_OUT_CONNECTING); },
         Model::ERROR_TIME_OUT_CONNECTING},
        {"connection rejected", LIVE,
         [](AMSPlayerTest &t) { t.conn()->sendError(MediaErrorEvent::CONNECTION_REJECTED); },
         Model::ERROR_CONNECTION_REJECTED},
        {"live stream stalled", LIVE,
         [](AMSPlayerTest &t) {
             t.connect();
             t.stream()->sendStatus(NetStatusEvent::PLAY_START);
             t.conn()->sendError(MediaErrorEvent::LIVE_STREAM_TIMEOUT);
         },
         Model::ERROR_LIVE_STREAM_TIMEOUT},
        {"connection broke", LIVE,
         [](AMSPlayerTest &t) {
             t.connect();
             t.conn()->sendError(MediaErrorEvent::CONNECTION_FAILED);
         },
         Model::ERROR_CONNECTION_FAILED},
        {"refused scheme", "https://live.example.net/live/stream_200",
         [](AMSPlayerTest &t) { t.platform.scheduler().advance(1); }, Model::ERROR_INVALID_PROTOCOL},
        {"unplayable kind", "http://live.example.net/hds/stream.f4m",
         [](AMSPlayerTest &t) { t.platform.scheduler().advance(1); }, Model::ERROR_UNKNOWN_TYPE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (player)
            platform.stage().removeChild(player.get());
        make(true, c.src);
        // Holds for the unsuitable addresses as well: load() does not show their error at once, it
        // appears when the clock is advanced by the case's fault.
        EXPECT_FALSE(player->errorDisplay()->visible());
        c.fault(*this);
        EXPECT_EQ(panelText(), "ERROR\n\n" + Model::errorMessage(c.code));
        EXPECT_FALSE(pauseShown()) << "nothing plays under a pause button";
        EXPECT_TRUE(player->errorDisplay()->parentPtr() == player.get());
        click(bar().closeButton()); // the user still leaves with the bar
    }
    // The counter belongs to the fixture and runs on over the rounds, so one close per case gives
    // the number of cases.
    EXPECT_EQ(closes, int(std::size(cases)));
}

TEST_F(AMSPlayerTest, LoadedSetsUpStreamAnalyticsWithThePlayersData) {
    auto net = std::make_shared<rt::FakeNetwork>();
    platform.setNetwork(net);
    // Answers whatever has no body of its own, the beacons among it, with status 200.
    net->setFallback({"ok", 200, 0, {}});
    const QString config = "http://stats.example.net/beacon.xml";
    net->setBody(config, "<beaconConfig version=\"1\"><beacon url=\"http://stats.example.net/b\" interval=\"10\"/>"
                         "</beaconConfig>");
    platform.settings().set(StreamAnalytics::BEACON_SETTING, config);
    platform.settings().set(StreamAnalytics::MODULE_SETTING, "http://stats.example.net/module.swf");
    // The query must not reach the statistics: the stream value expected below is the address
    // without it.
    make(true, LIVE + "?token=secret");
    EXPECT_FALSE(player->analytics()) << "nothing before the stream";
    connect();
    ASSERT_TRUE(player->analytics());
    platform.scheduler().advance(1);
    stream()->sendStatus(NetStatusEvent::PLAY_START);
    QUrlQuery q;
    int beacons = 0;
    for (const auto &r : net->requests()) {
        EXPECT_FALSE(r.url.contains("module.swf")) << "the module address is never fetched";
        // The question mark keeps the request for beacon.xml, which begins with the same
        // characters, from being counted.
        if (r.url.startsWith("http://stats.example.net/b?")) {
            ++beacons;
            q = QUrlQuery(QUrl(r.url));
        }
    }
    EXPECT_EQ(beacons, 1);
    EXPECT_EQ(q.queryItemValue("event"), "play");
    EXPECT_EQ(q.queryItemValue("site", QUrl::FullyDecoded), "Android Application");
    EXPECT_EQ(q.queryItemValue("eventName"), "TheFenmark2011");
    EXPECT_EQ(q.queryItemValue("stream", QUrl::FullyDecoded), LIVE);
    // The server is the stream's address without its last part.
    EXPECT_EQ(q.queryItemValue("server", QUrl::FullyDecoded), "rtmp://live.example.net/live");

    // Killed: the stop beacon goes, and no heartbeat follows.
    player->kill();
    // Counted after kill(), so the stop beacon is already included and any growth during the next
    // 35 simulated seconds would be a late one.
    const auto sent = net->requests().size();
    platform.scheduler().advance(35000);
    EXPECT_EQ(net->requests().size(), sent);
    EXPECT_EQ(QUrlQuery(QUrl(net->requests().back().url)).queryItemValue("event"), "stop");
}

TEST_F(AMSPlayerTest, KillLeavesNothingRunningAndIsSafeTwiceAndBeforeAnyStream) {
    make();
    // There is a pending connection but no stream yet; kill() must close the one and manage
    // without the other, and a second call must change nothing.
    player->kill(); // before any stream
    player->kill();
    EXPECT_TRUE(conn()->closed());

    platform.stage().removeChild(player.get());
    make();
    connect();
    stream()->sendStatus(NetStatusEvent::PLAY_START);
    // The player gives up its stream in kill(), so the test needs references of its own to inspect
    // the stream and the connection and to report through them later.
    auto s = stream();
    auto c = conn();
    player->kill();
    EXPECT_TRUE(s->closed());
    EXPECT_TRUE(c->closed());
    EXPECT_FALSE(player->ams()->stream());
    EXPECT_FALSE(player->playing()) << "no stream, no play";
    // Nothing it listened to reaches it any more.
    s->sendStatus(NetStatusEvent::PLAY_STOP);
    c->sendError(MediaErrorEvent::CONNECTION_FAILED);
    EXPECT_FALSE(player->errorDisplay()->visible());
    player->kill();
    // Removed afterwards, as the video manager does, and dropped: the bar unloads without a player.
    platform.stage().removeChild(player.get());
    std::weak_ptr<AMSPlayer> gone = player;
    player.reset();
    // Expiry proves that neither the stage nor a leftover listener still owns the player.
    EXPECT_TRUE(gone.expired());
}

TEST_F(AMSPlayerTest, ResizeLaysTheBarOutAndFitsThePicture) {
    make();
    EXPECT_DOUBLE_EQ(bar().showY(), 377);
    // Hidden means moved down by its own height of 60, so that the bar starts exactly at the
    // player's bottom edge and the mask cuts it off.
    EXPECT_DOUBLE_EQ(bar().hideY(), 437);
    player->setHeight(300);
    EXPECT_DOUBLE_EQ(bar().y(), 240);
    player->setWidth(400);
    // 800 by 437 fitted into 400 by 300, proportions kept, centred.
    EXPECT_DOUBLE_EQ(player->ams()->width(), 400);
    // The smaller scale wins: 400 / 800 = 0.5 against 300 / 437, about 0.69. That gives 437 * 0.5
    // = 218.5, and centring leaves (300 - 218.5) / 2 = 40.75 above.
    EXPECT_NEAR(player->ams()->height(), 218.5, 0.01);
    EXPECT_NEAR(player->ams()->y(), 41, 0.5);
    EXPECT_DOUBLE_EQ(bar().child<rt::MovieClip>("background")->width(), 400);
    EXPECT_DOUBLE_EQ(player->background()->width(), 800) << "the background keeps its size";
    // The mask follows: what lies below the player's new bottom is cut.
    QImage shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(200, 320)), QColor(Qt::black));

    // Hidden and shown without animation move the bar; with it, the bar stays.
    bar().hide(false);
    EXPECT_DOUBLE_EQ(bar().y(), 300);
    bar().show();
    EXPECT_DOUBLE_EQ(bar().y(), 300);
    // An animated show() turns input on immediately, before the bar has moved.
    EXPECT_TRUE(bar().mouseEnabled());
    bar().show(false);
    EXPECT_DOUBLE_EQ(bar().y(), 240);
}

TEST_F(AMSPlayerTest, TitleIsFittedAndAnEmptyOneShowsNothing) {
    make(true, LIVE, "The final round from the eighteenth green, live with the leaders and their caddies");
    auto title = bar().titleTxt();
    ASSERT_TRUE(title);
    // A title that is too long is shortened at its end until the text and its dots fit the width.
    EXPECT_LE(title->textWidth(), AMSControls::TITLE_WIDTH);
    EXPECT_TRUE(title->text().endsWith("...")) << title->text().toStdString();
    EXPECT_TRUE(title->text().startsWith("The final"));
    platform.stage().removeChild(player.get());
    make();
    EXPECT_EQ(bar().titleTxt()->text(), "");
}

namespace {
// Inherits the constructors and makes the two named members callable from a test; it adds no
// behaviour.
struct ExposedControls : AMSControls {
    using AMSControls::AMSControls;
    using AMSControls::enableToolTips;
    using AMSControls::setupTabIndexes;
};
} // namespace

TEST_F(AMSPlayerTest, TabOrderNumbersTheFiveButtons) {
    // This fixture has no AppContext of its own, unlike the one for the other player, so it is
    // created here before the controls are set up. As a local declared first, it is also destroyed
    // after the controls.
    fenmark::AppContext context{platform};
    make();
    // A second bar for the same player, separate from the one that bar() returns.
    auto controls = std::make_shared<ExposedControls>(player.get());
    platform.stage().addChild(controls);
    controls->enableToolTips();
    controls->setupTabIndexes();
    // The order is play, pause, full screen, volume, close. Play and pause have numbers of their
    // own although they replace each other on screen.
    EXPECT_EQ(controls->playButton()->tabIndex(), 1);
    EXPECT_EQ(controls->pauseButton()->tabIndex(), 2);
    EXPECT_EQ(controls->fullscreenButton()->tabIndex(), 3);
    EXPECT_EQ(controls->volumeControl()->tabIndex(), 4);
    EXPECT_EQ(controls->closeButton()->tabIndex(), 5);
    // Drops the stage's reference, so that the bar goes with the local pointer while its player
    // and the context still exist.
    platform.stage().removeChild(controls.get());
}
