/*
 * Presses the control bar's buttons through the stage and checks what reaches a local livestream
 * service. Each test calls make(), which writes the key to the settings, builds a player on the
 * shared service, puts it on the stage and moves the clock until the service's player is ready. A
 * press then goes from the button through the bar to the player and on to the service, whose
 * playing state and volume are read back. The service outlives the players, so a player must let
 * it go before the next one is made.
 */
#include "player/livestream/KorLivestreamPlayer.h"
#include "player/livestream/LivestreamControlsBar.h"

#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/media/LocalLivestreamService.h"
#include "platform/text/TextField.h"
#include "toolkit/components/buttons/PTFButtonIcon.h"
#include "toolkit/control/AppContext.h"

#include <gtest/gtest.h>

using fenmark::PTFButton;
using fenmark::player::KorLivestreamPlayer;
using fenmark::player::LivestreamControlsBar;

namespace {

// A key of the service's form, made here: no real key is ever in the repository.
QString sampleKey() {
    // 99 letters and 29 further characters make 128, covering digits, a hyphen, an underscore and
    // both letter cases.
    return QString(99, QLatin1Char('k')) + QStringLiteral("0123456789-_ABCDEFGHIJKLMNOPQ");
}

struct LivestreamTest : ::testing::Test {
    rt::Platform platform{rt::Scheduler::Virtual, 800, 480};
    std::shared_ptr<rt::DebugLog> log = std::make_shared<rt::DebugLog>(true);
    fenmark::AppContext context{platform};
    std::shared_ptr<rt::LocalLivestreamService> service = std::make_shared<rt::LocalLivestreamService>();
    std::shared_ptr<KorLivestreamPlayer> player;
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();
    QStringList sent;

    LivestreamTest() { platform.setLog(log); }

    void make(const QString &key = sampleKey()) {
        // The constructor is not handed the key, so the setting has to be in place before the
        // player is built.
        platform.settings().set(rt::LivestreamServicePlayer::DEVELOPER_KEY_SETTING, key);
        player.reset(); // the one before lets the service go first
        // The empty channel makes the player take the one in the settings, or its own default when
        // the settings have none.
        player = std::make_shared<KorLivestreamPlayer>(platform.stagePtr(), QString(), "Round 4", service);
        player->addEventListener(KorLivestreamPlayer::EVENT_CLOSE, owner.get(), "close",
                                 [this](rt::Event &e) { sent << e.type(); });
        platform.stage().addChild(player);
        platform.scheduler().advance(1); // the service's player gets ready
    }
    LivestreamControlsBar &bar() const { return *player->controlsBar(); }
    // Returns nothing because ASSERT_TRUE needs a void function; a missing button ends only this
    // call, not the test.
    void click(const std::shared_ptr<PTFButton> &b) {
        ASSERT_TRUE(b);
        // 15 is half of a button's 30 px width. Converting to stage coordinates lets the press
        // follow the bar wherever it has slid to.
        const QPointF p = b->localToGlobal(QPointF(15, 15));
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    }
    // Read from the icon itself, so it shows what the user sees: frame 1 with sound, frame 2
    // muted.
    int muteIcon() const { return bar().muteButton()->child<rt::MovieClip>("icon")->currentFrame(); }
};

} // namespace

TEST_F(LivestreamTest, WithoutADeveloperKeyTheServiceRefusesAndSaysSo) {
    // No key, one that is too short, and one with the full 128 characters that is refused for what
    // it contains and not for its length.
    for (const QString &key : {QString(), QStringLiteral("short"), QString(128, QLatin1Char('!'))}) {
        SCOPED_TRACE(key.toStdString());
        log->clear();
        make(key);
        EXPECT_FALSE(player->hasServicePlayer());
        EXPECT_FALSE(bar().visible()) << "the bar waits for the service's player";
        EXPECT_FALSE(player->refusal().isEmpty());
        EXPECT_TRUE(log->contains("the player does not start"));
        // Presses reach no service player.
        bar().show(false);
        // Without a service player the bar is hidden, so it is brought up by hand for the press to
        // land on its button.
        bar().setVisible(true);
        click(bar().muteButton());
        // The player still flips its own mute state, while the service's volume stays at 1.
        EXPECT_TRUE(player->muted());
        EXPECT_DOUBLE_EQ(service->volume(), 1);
        platform.stage().removeChild(player.get());
    }
    // The log is cleared at the start of each round, so what is searched here is the last round,
    // the one that used this key.
    EXPECT_FALSE(log->contains(QString(128, QLatin1Char('!')))) << "the key is never logged";
}

TEST_F(LivestreamTest, WithAKeyTheServicePlaysTheChannelWithTheAppsOptions) {
    make();
    EXPECT_TRUE(player->hasServicePlayer());
    EXPECT_TRUE(bar().visible());
    EXPECT_TRUE(service->playing()) << "auto-play";
    const rt::LivestreamOptions &o = service->options();
    EXPECT_EQ(o.channel, "THEFENMARKCHAMPIONSHIP");
    EXPECT_EQ(o.developerKey, sampleKey());
    EXPECT_EQ(o.width, 450);
    EXPECT_EQ(o.height, 248);
    EXPECT_TRUE(o.autoLoad && o.autoPlay && o.spinner);
    EXPECT_EQ(o.spinnerSize, 40);
    EXPECT_EQ(o.loadDelayMs, 0);
    EXPECT_FALSE(o.interference || o.textOverlay || o.powerButton || o.volumeOverlay || o.thumbnail ||
                 o.playButton || o.pauseButton || o.muteButton || o.fullscreenButton);
    EXPECT_EQ(player->title(), "Round 4");
    EXPECT_EQ(bar().titleTxt()->text(), "Live@TheFenmark");
    EXPECT_FALSE(log->contains(sampleKey()));

    // A channel of the settings counts when none is given.
    platform.settings().set(rt::LivestreamServicePlayer::CHANNEL_SETTING, "PRACTICE");
    // make() lets go of the old player but does not take it off the stage, so that is done first.
    platform.stage().removeChild(player.get());
    make();
    EXPECT_EQ(service->options().channel, "PRACTICE");
}

TEST_F(LivestreamTest, MuteTwiceSetsTheVolumeToZeroAndBackWithTheIcon) {
    make();
    EXPECT_EQ(muteIcon(), 1);
    click(bar().muteButton());
    EXPECT_DOUBLE_EQ(service->volume(), 0);
    EXPECT_EQ(muteIcon(), 2);
    click(bar().muteButton());
    EXPECT_DOUBLE_EQ(service->volume(), 1);
    EXPECT_EQ(muteIcon(), 1);
}

TEST_F(LivestreamTest, PauseShowsPlayAndPlayShowsPause) {
    make();
    EXPECT_TRUE(bar().pauseButton()->visible());
    EXPECT_FALSE(bar().playButton()->visible());
    click(bar().pauseButton());
    EXPECT_FALSE(service->playing());
    EXPECT_TRUE(bar().playButton()->visible());
    EXPECT_FALSE(bar().pauseButton()->visible());
    click(bar().playButton());
    EXPECT_TRUE(service->playing());
    EXPECT_TRUE(bar().pauseButton()->visible());
    EXPECT_FALSE(bar().playButton()->visible());
}

TEST_F(LivestreamTest, PointerOutsideSlidesTheBarDownInAQuarterSecond) {
    make();
    // 212 is the shown position and 248 the hidden one, at the player's bottom edge, so the slide
    // covers 36 px.
    EXPECT_DOUBLE_EQ(bar().y(), 212);
    platform.stage().pointerMove(600, 300); // outside 450 by 248
    platform.scheduler().advance(120);
    EXPECT_GT(bar().y(), 212);
    EXPECT_LT(bar().y(), 248) << "on its way";
    // 120 and 140 ms add up to 260, just past the 250 ms slide.
    platform.scheduler().advance(140);
    EXPECT_DOUBLE_EQ(bar().y(), 248);
    EXPECT_FALSE(bar().mouseEnabled());
    platform.stage().pointerMove(450, 248); // the edge is inside
    platform.scheduler().advance(260);
    EXPECT_DOUBLE_EQ(bar().y(), 212);
    EXPECT_TRUE(bar().mouseEnabled());
}

TEST_F(LivestreamTest, TheBarHidesFiveSecondsAfterArrivalAndFullScreenPointerMovesRestartThat) {
    make();
    platform.scheduler().advance(4900);
    EXPECT_DOUBLE_EQ(bar().y(), 212);
    // 4900 and 400 ms make 5300, which covers the 5 s wait and the 250 ms slide after it.
    platform.scheduler().advance(400);
    EXPECT_DOUBLE_EQ(bar().y(), 248);
    // The timer runs once and is not started again by the hiding itself.
    EXPECT_FALSE(player->timerRunning());

    platform.stage().pointerMove(100, 100);
    platform.stage().setDisplayState("fullScreen");
    platform.stage().pointerMove(100, 101); // restarts the 5 s
    EXPECT_TRUE(player->timerRunning());
    // Counted from the move in full screen. The bar is back at 212 here, so the pointer has also
    // brought it up again.
    platform.scheduler().advance(4900);
    EXPECT_DOUBLE_EQ(bar().y(), 212);
    platform.scheduler().advance(400);
    EXPECT_DOUBLE_EQ(bar().y(), 248);
}

TEST_F(LivestreamTest, FullScreenPressesHaveNoEffectAndCloseSendsEventClose) {
    make();
    click(bar().fullscreenButton());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(service->playing());
    EXPECT_DOUBLE_EQ(service->volume(), 1);
    EXPECT_TRUE(bar().pauseButton()->visible());
    click(bar().closeButton());
    EXPECT_EQ(sent, QStringList{"eventClose"});
    // The bar is no longer listened to after a close.
    click(bar().closeButton());
    // The service is still playing afterwards, which shows two things: the pause press went
    // unheard, and closing did not itself stop the playback.
    click(bar().pauseButton());
    EXPECT_EQ(sent.size(), 1);
    EXPECT_TRUE(service->playing());
}

TEST_F(LivestreamTest, BarLayoutTabOrderAndItsOneShowing) {
    make();
    // 450 wide, the buttons 30 wide: close 4 from the right, full screen 4 left of it; play and
    // pause at 4, mute and the title 4 apart from the left.
    EXPECT_DOUBLE_EQ(bar().closeButton()->x(), 416);
    // 416 less the gap of 4 and the width of 30 gives 382.
    EXPECT_DOUBLE_EQ(bar().fullscreenButton()->x(), 382);
    EXPECT_DOUBLE_EQ(bar().playButton()->x(), 4);
    EXPECT_DOUBLE_EQ(bar().pauseButton()->x(), 4);
    // From the left: 4 + 30 + 4 is 38 for mute, and 38 + 30 + 4 is 72 for the title.
    EXPECT_DOUBLE_EQ(bar().muteButton()->x(), 38);
    EXPECT_DOUBLE_EQ(bar().titleTxt()->x(), 72);
    EXPECT_DOUBLE_EQ(bar().child<rt::MovieClip>("background")->width(), 450);
    EXPECT_EQ(bar().width(), 450);
    EXPECT_EQ(bar().height(), 248);
    // The tab order is not the order on screen: full screen comes before mute, although it sits
    // further right.
    EXPECT_EQ(bar().playButton()->tabIndex(), 1);
    EXPECT_EQ(bar().pauseButton()->tabIndex(), 2);
    EXPECT_EQ(bar().fullscreenButton()->tabIndex(), 3);
    EXPECT_EQ(bar().muteButton()->tabIndex(), 4);
    EXPECT_EQ(bar().closeButton()->tabIndex(), 5);

    // Unloaded, the bar's buttons send nothing again.
    auto b = player->controlsBar();
    QStringList fromBar;
    b->addEventListener(LivestreamControlsBar::EVENT_PAUSE, owner.get(), "pause",
                        [&](rt::Event &e) { fromBar << e.type(); });
    platform.stage().removeChild(player.get());
    // The bar goes back on the stage alone, so that the press can land on a button and the silence
    // comes from the unloading.
    platform.stage().addChild(b);
    b->show(false);
    click(b->pauseButton());
    EXPECT_TRUE(fromBar.isEmpty());
}
