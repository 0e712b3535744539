/*
 * Drives a whole KorMultiPlayer against a fake media backend and a simulated stage and clock. A
 * test builds the player, plays the server's part through the fake connection and stream, and then
 * reads back the player's events, its state, the calls that reached the stream or the rendered
 * pixels. The fixture records the player's events in order, so most expectations are about
 * sequence as well as content. The later tests cover advertising mode, teardown by close(),
 * deinit() or destruction, and plug-in modules, which are registered before the player is
 * constructed because the constructor loads them.
 */
#include "player/KorMultiPlayer.h"
#include "view/ViewFixture.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/VideoPlayerEvent.h"
#include "platform/media/VideoPlayerModules.h"
#include "platform/media/VideoPlayerPlugin.h"
#include "platform/text/TextField.h"
#include "player/advertising/AdManager.h"
#include "player/ui/ControlbarView.h"
#include "player/view/BackgroundView.h"
#include "player/view/BufferingView.h"
#include "player/view/ErrorDisplayView.h"
#include "player/view/VideoView.h"
#include "toolkit/components/buttons/PTFButton.h"
#include "toolkit/control/AppContext.h"

#include <cmath>
#include <limits>

using fenmark::player::KorMultiPlayer;
using fenmark::player::Model;

namespace {

// The player splits this address: the tests expect a connection to "cdn.example/vod" and a stream
// played under the name "clip", without the extension.
const QString CLIP = QStringLiteral("rtmp://cdn.example/vod/clip.flv");

QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// The player as the video manager makes it: the app's size, overlay mode, on the stage.
struct PlayerTest : playertest::ViewTest {
    // Declared before the player, so it is constructed first and destroyed after the fixture's
    // reference to the player has gone.
    fenmark::AppContext context{platform};
    std::shared_ptr<KorMultiPlayer> player;
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();
    QStringList events; // the player's events, "statechange" with its state
    QVariantList volumes; // the data of each "volumechange"

    PlayerTest() { platform.stage().setSize(762, 437); }

    // Builds the player, attaches the recorders and then puts it on the stage. Overlay mode is
    // filled in only when the test gave no mode of its own.
    void make(QVariantMap params = {}, double w = 762, double h = 437) {
        if (!params.contains(QStringLiteral("mode")))
            params.insert(QStringLiteral("mode"), QStringLiteral("overlay"));
        player = std::make_shared<KorMultiPlayer>(w, h, params);
        // The recorders attach after the constructor has returned, so whatever the player sends
        // while it is being constructed is absent from events.
        listen();
        platform.stage().addChild(player);
    }
    // Subscribes one handler to each listed type, using the type as the listener's name. RESIZE is
    // not in the list, so tests that care about it add their own listener and it does not show up
    // in events.
    void listen() {
        for (const QString &t :
             {KorMultiPlayer::EVENT_CLOSE, KorMultiPlayer::EVENT_MUTE, KorMultiPlayer::EVENT_PAUSE,
              KorMultiPlayer::VOLUME_CHANGED, KorMultiPlayer::VOLUME_CHANGE, KorMultiPlayer::PLAY_START,
              KorMultiPlayer::END_OF_ITEM, KorMultiPlayer::TOGGLE_FULLSCREEN, KorMultiPlayer::STATE_CHANGE,
              QStringLiteral("cuepoint"), QStringLiteral("switchComplete"), QStringLiteral("connectionCreated"),
              QStringLiteral("netStreamCreated")})
            player->addEventListener(t, owner.get(), t.toUtf8(), [this](rt::Event &e) {
                // The cast is unchecked, so a type may join the list only if the player sends it
                // as a VideoPlayerEvent.
                auto &pe = static_cast<rt::VideoPlayerEvent &>(e);
                if (e.type() == KorMultiPlayer::STATE_CHANGE)
                    events << e.type() + QLatin1Char(' ') + pe.value.toString();
                else
                    events << e.type();
                if (e.type() == KorMultiPlayer::VOLUME_CHANGE)
                    volumes << pe.value;
            });
    }
    // Connected and playing the clip.
    std::shared_ptr<rt::FakeStream> play() {
        make({{"src", CLIP}});
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one. Callers check the returned stream themselves with
        // ASSERT_TRUE.
        EXPECT_TRUE(conn());
        conn()->succeed();
        auto s = stream();
        EXPECT_TRUE(s);
        // The full buffer is what takes the player to the playing state; it accounts for the first
        // "statechange playing" in the recorded events.
        if (s)
            s->sendStatus(rt::NetStatusEvent::BUFFER_FULL);
        return s;
    }
    // The filter matches by substring, which catches each entry of the form "statechange paused".
    QStringList states() const { return events.filter(KorMultiPlayer::STATE_CHANGE); }
    // Advances the simulated clock and counts the model's progress events meanwhile. It reads the
    // fixture's model, not the player's, so a test must first assign model; that also lets it run
    // after the player has been destroyed.
    int progressEventsDuring(qint64 ms) {
        int n = 0;
        auto counter = std::make_shared<rt::Object>();
        model->addEventListener(Model::EVENT_PROGRESS, counter.get(), "count", [&n](rt::Event &) { ++n; });
        platform.scheduler().advance(ms);
        return n;
    }
    // Renders the whole stage at each call; a test that needs several pixels of one moment can
    // render once and keep the image.
    QColor pixel(int x, int y) { return QColor(platform.stage().render().pixel(x, y)); }
};

// A plug-in module built into the app, as a test registers one.
struct ProbePlugin : rt::Sprite, rt::VideoPlayerPlugin {
    // Matches the framework by default, so a probe is accepted unless the test overwrites this
    // before returning it from the factory.
    QString version = rt::VideoPlayerInterface::FRAMEWORK_VERSION;
    bool tracing = false;
    // Set by initPlugin() and not owning; a null value means that the player has not initialised
    // the plug-in.
    rt::VideoPlayerInterface *player = nullptr;
    QString frameworkVersion() const override { return version; }
    void setTracing(bool on) override { tracing = on; }
    void initPlugin(rt::VideoPlayerInterface &p) override { player = &p; }
};

// Registers modules for one test and takes them away after it.
struct ModuleRegistration {
    QStringList names;
    void add(const QString &name, rt::VideoPlayerModules::Factory f) {
        rt::VideoPlayerModules::instance().add(name, std::move(f));
        names << name;
    }
    // The registry is reached through instance() and is not part of the fixture, so a module left
    // in it could be found by a later test. Doing this in the destructor also covers a test that
    // leaves early through a failed ASSERT.
    ~ModuleRegistration() {
        for (const QString &n : names)
            rt::VideoPlayerModules::instance().remove(n);
    }
};

} // namespace

TEST_F(PlayerTest, RecognisedSourceHasEveryViewBuiltBeforeTheConstructorReturns) {
    make({{"src", CLIP}});
    model = player->model();
    ASSERT_TRUE(player->videoView() && player->controlbar() && player->bufferingView());
    // Bottom to top, the error panel last.
    const std::vector<rt::DisplayObject *> order = {
        player->background().get(),  player->videoView().get(),     player->adMC().get(),
        player->controlbar().get(),  player->videoHolder().get(),   player->bufferingView().get(),
        player->errorDisplay().get()};
    // The count is asserted before the loop, so a missing view ends the test here and not in a
    // null child below.
    ASSERT_EQ(player->numChildren(), int(order.size()));
    for (int i = 0; i < int(order.size()); ++i)
        EXPECT_EQ(player->getChildAt(i).get(), order[size_t(i)]) << i;
    EXPECT_EQ(player->linearAdMC()->name(), "linearAdMC");
    EXPECT_EQ(player->linearAdMC()->parentPtr(), player->videoHolder().get());
    EXPECT_EQ(player->video(), player->videoView()->video());
    EXPECT_FALSE(player->errorDisplay()->visible());

    // The model reported the views ready, and the stream controller is connecting.
    EXPECT_TRUE(model->UIreadyFlag());
    ASSERT_EQ(media->connections().size(), 1u);
    EXPECT_EQ(conn()->connectedTo(), "cdn.example/vod");
    conn()->succeed();
    ASSERT_TRUE(stream());
    EXPECT_EQ(stream()->playedName(), "clip");
    // The one recorded event comes from the successful connection. The connection itself was
    // opened during construction, before the recorders were attached.
    EXPECT_EQ(events, QStringList{"netStreamCreated"});

    // The picture fills the player above the bar, which shows Pause while it autostarts.
    stream()->sendMetadata(762, 437);
    stream()->sendFrame(solid(762, 437, Qt::red));
    EXPECT_EQ(pixel(100, 100), QColor(Qt::red));
    // The bar lies along the bottom of the 437-pixel player, so a point at y = 420 falls on it.
    EXPECT_NE(pixel(381, 420), QColor(Qt::red)) << "the bar lies over the picture";
    EXPECT_TRUE(player->controlbar()->pauseButton()->visible());
    EXPECT_FALSE(player->controlbar()->playButton()->visible());
}

TEST_F(PlayerTest, RefusedSourceShowsOnlyTheErrorPanel) {
    // The scheme is the reason for the refusal: the panel text expected below is the one for an
    // invalid protocol.
    make({{"src", "https://cdn.example/clip.mp4"}});
    ASSERT_EQ(player->numChildren(), 1);
    EXPECT_EQ(player->getChildAt(0), player->errorDisplay());
    EXPECT_FALSE(player->videoView());
    EXPECT_TRUE(media->connections().empty());
    EXPECT_TRUE(player->errorDisplay()->visible());
    EXPECT_EQ(player->errorDisplay()->message()->text(),
              "ERROR\n\n" + Model::errorMessage(Model::ERROR_INVALID_PROTOCOL));

    // On screen: the panel's dark red edge, centred above the bar's place; nothing else drawn.
    const QImage shot = platform.stage().render();
    // The panel is 250 wide, so x is (762 - 250) / 2 = 256, and the pixel probed below lies at
    // 257, just inside its left edge.
    const double x = (762 - 250) / 2.0;
    EXPECT_EQ(player->errorDisplay()->x(), x);
    EXPECT_EQ(QColor(shot.pixel(int(x) + 1, int(player->errorDisplay()->y()) + 50)), QColor(0x99, 0x00, 0x00));
    // One point is near the top left, the other where the bar would be. Equal colours mean that
    // both show the bare stage.
    EXPECT_EQ(QColor(shot.pixel(20, 20)), QColor(shot.pixel(740, 420))) << "no background or bar";
}

TEST_F(PlayerTest, VolumeChangeSendsMuteThenBothVolumeEvents) {
    make({{"src", CLIP}});
    player->model()->setVolume(0.3);
    // The order is part of the contract, and the mute event is sent even though 0.3 is not
    // silence. "volumeChanged" and "volumechange" are two separate events; the fixture keeps the
    // data of the second.
    EXPECT_EQ(events, (QStringList{"eventMute", "volumeChanged", "volumechange"}));
    EXPECT_EQ(volumes, QVariantList{0.3});
    EXPECT_DOUBLE_EQ(player->volume(), 0.3);
}

TEST_F(PlayerTest, StatesFollowPlaybackAndAPauseOutlastsBufferFull) {
    auto s = play();
    ASSERT_TRUE(s);
    s->sendStatus(rt::NetStatusEvent::PLAY_RESET); // the stream's start: the model's play start
    EXPECT_EQ(player->state(), KorMultiPlayer::STATE_START_NEW_ITEM);
    const int start = int(events.indexOf("statechange startnewitem"));
    // indexOf() gives -1 when the state was not sent, and the lookup at start + 1 would then read
    // the first event. Past the end, value() returns an empty string, so a missing successor fails
    // the comparison without an invalid access.
    ASSERT_GE(start, 0);
    EXPECT_EQ(events.value(start + 1), "playStart") << "after the state";

    s->sendStatus(rt::NetStatusEvent::BUFFER_FULL);
    player->pausePlayback();
    EXPECT_EQ(s->calls().last(), "pause");
    // A stream can report a full buffer after it was paused. That report must not turn the state
    // back to playing, or the bar would disagree with the stream.
    s->sendStatus(rt::NetStatusEvent::BUFFER_FULL);
    EXPECT_EQ(player->state(), KorMultiPlayer::STATE_PAUSED);
    player->resumePlayback();
    EXPECT_EQ(s->calls().last(), "resume");
    player->resumePlayback(); // the same state again sends nothing
    // In order: the buffer filled in play(), the reset, the second full buffer, the pause and the
    // resume. The full buffer during the pause and the repeated resume add no entry.
    EXPECT_EQ(states(), (QStringList{"statechange playing", "statechange startnewitem", "statechange playing",
                                     "statechange paused", "statechange playing"}));
    // The pause event goes out before the state change that belongs to it.
    const int pause = int(events.indexOf("eventPause"));
    EXPECT_EQ(events.value(pause + 1), "statechange paused");
}

TEST_F(PlayerTest, NoPlayStartWithoutAutostart) {
    // The parameter is passed as the string "false", not as a boolean, and still has to switch
    // autostart off.
    make({{"src", CLIP}, {"autostart", "false"}});
    player->model()->playStart();
    EXPECT_EQ(events, QStringList{});
    // Without autostart even a play start reported by the model leaves the state at its initial
    // empty string.
    EXPECT_EQ(player->state(), "");
}

TEST_F(PlayerTest, PositionIsTheTimeCutToWholeSeconds) {
    make({{"src", CLIP}});
    EXPECT_EQ(player->position(), 0) << "no time yet";
    struct Case {
        double time;
        int position;
    } cases[] = {{12.7, 12}, {0.99, 0}, {59.0, 59}, {1e12, std::numeric_limits<int>::max()}};
    // The fraction is dropped, not rounded, so 12.7 gives 12 and 0.99 gives 0. A time of 1e12 does
    // not fit an int and is held at the largest int, since converting it directly would be
    // undefined behaviour.
    for (const auto &c : cases) {
        player->model()->setTime(c.time);
        EXPECT_EQ(player->position(), c.position) << c.time;
    }
    player->model()->setStreamLength(200);
    EXPECT_EQ(player->duration(), 200);
}

TEST_F(PlayerTest, StopPlaybackPausesThenCompletesWithPlayShowing) {
    auto s = play();
    ASSERT_TRUE(s);
    // Drops what connecting and starting recorded, so that the list below holds the effect of
    // stopPlayback() alone.
    events.clear();
    player->stopPlayback();
    // Stopping passes through the paused state first; a listener sees "paused" before "complete".
    EXPECT_EQ(events, (QStringList{"eventPause", "statechange paused", "statechange complete"}));
    EXPECT_TRUE(s->paused());
    EXPECT_TRUE(player->controlbar()->playButton()->visible());
    EXPECT_FALSE(player->controlbar()->pauseButton()->visible());
}

TEST_F(PlayerTest, CloseLeavesNothingRunning) {
    auto s = play();
    ASSERT_TRUE(s);
    model = player->model();
    // Proves that the counter works and the poll was running; without this the zero expected after
    // close() would mean nothing.
    ASSERT_GT(progressEventsDuring(500), 0) << "the poll runs while playing";
    // The connection and stream are held in locals, so their state can still be read while and
    // after the player lets go of them.
    auto c = conn();

    // The overlay hears the close with the player already quiet.
    bool quietWhenTold = false;
    player->addEventListener(KorMultiPlayer::EVENT_CLOSE, owner.get(), "quiet",
                             [&](rt::Event &) { quietWhenTold = s->closed() && c->closed(); });
    player->close();
    EXPECT_EQ(events.count("eventClose"), 1);
    EXPECT_TRUE(quietWhenTold);
    EXPECT_TRUE(s->closed());
    EXPECT_TRUE(c->closed());
    EXPECT_FALSE(player->bufferingView()->isPlaying());
    EXPECT_EQ(progressEventsDuring(1000), 0) << "the poll stopped";

    // Later commands reach no stream and make no connection.
    model->play();
    model->seek(10);
    model->setSrc("rtmp://cdn.example/vod/other.flv");
    EXPECT_EQ(media->connections().size(), 1u);
}

TEST_F(PlayerTest, CloseDuringConnectAndDroppingThePlayerInItsOwnHandler) {
    make({{"src", CLIP}});
    auto c = conn();
    ASSERT_TRUE(c);
    // The listener drops the player from inside its close, as the overlay does.
    player->addEventListener(KorMultiPlayer::EVENT_CLOSE, owner.get(), "drop", [this](rt::Event &) {
        // The stage and the fixture each hold a reference, so both must be dropped before the
        // player can die.
        platform.stage().removeChild(player.get());
        player.reset();
    });
    std::weak_ptr<KorMultiPlayer> weak = player;
    // The temporary from lock() keeps the player alive until close() has returned, although the
    // handler drops the other references in the middle of it. At the end of the statement it goes
    // too, so the weak pointer must have expired on the next line. A stray reference kept
    // elsewhere would show up there.
    weak.lock()->close();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(c->closed());
    c->succeed(); // a late answer finds nobody
    EXPECT_TRUE(c->streams().empty());
}

TEST_F(PlayerTest, DestroyingAPlayingPlayerClosesItsStream) {
    auto s = play();
    ASSERT_TRUE(s);
    // Taken before the player goes, because the progress count at the end listens on the model.
    model = player->model();
    platform.stage().removeChild(player.get());
    player.reset();
    EXPECT_TRUE(s->closed());
    EXPECT_TRUE(conn()->closed());
    EXPECT_EQ(progressEventsDuring(1000), 0);
}

TEST_F(PlayerTest, GeometryStaysFiniteForUnusableSizes) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, not-a-number, a negative width with a usable height, and an infinite width with a
    // usable height. Every width here is unusable, so contentWidth() must be 0 in each round,
    // while the height may be positive and is only required not to be negative.
    const std::pair<double, double> sizes[] = {{0, 0}, {nan, nan}, {-5, 10}, {inf, 437}};
    for (const auto &[w, h] : sizes) {
        make({{"src", CLIP}}, w, h);
        const QString which = QStringLiteral("%1 x %2").arg(w).arg(h);
        EXPECT_EQ(player->contentWidth(), 0) << which.toStdString();
        EXPECT_GE(player->contentHeight(), 0) << which.toStdString();
        const QRectF ad = player->getAdRectangle();
        EXPECT_TRUE(std::isfinite(ad.width()) && ad.width() >= 0 && ad.height() >= 0) << which.toStdString();
        for (int i = 0; i < player->numChildren(); ++i) {
            auto c = player->getChildAt(i);
            EXPECT_TRUE(std::isfinite(c->x()) && std::isfinite(c->y()))
                << which.toStdString() << " " << c->className().toStdString();
        }
        EXPECT_TRUE(std::isfinite(player->video()->x()) && std::isfinite(player->video()->width()));
        // Rendering must also get through with these sizes; there is no expectation on the
        // picture.
        platform.stage().render();
        // The next round's make() adds another player, so this one must leave the stage first.
        platform.stage().removeChild(player.get());
    }
}

TEST_F(PlayerTest, OtherModelEventsAreRelayed) {
    make({{"src", CLIP}});
    model = player->model();
    model->endOfItem();
    model->toggleFullscreen();
    int resizes = 0;
    player->addEventListener(KorMultiPlayer::RESIZE, owner.get(), "resize", [&](rt::Event &) { ++resizes; });
    player->resizeTo(640, 360);
    EXPECT_EQ(resizes, 1);
    // The content area is 6 smaller than the player each way: 640 by 360 leaves 634 by 354. The
    // bar's height is not taken off.
    EXPECT_EQ(player->contentWidth(), 640 - 6);
    EXPECT_EQ(player->contentHeight(), 360 - 6);
    QVariantMap cue;
    player->addEventListener(QStringLiteral("cuepoint"), owner.get(), "cue", [&](rt::Event &e) {
        // A cue point carries its map in data, whereas states and volumes travel in value.
        cue = static_cast<rt::VideoPlayerEvent &>(e).data;
    });
    model->cuePointReached({{"name", "ad1"}});
    model->switchComplete({{"index", 2}});
    EXPECT_EQ(events, (QStringList{"endOfItem", "toggleFullscreen", "cuepoint", "switchComplete"}));
    EXPECT_EQ(cue.value("name"), "ad1");
}

TEST_F(PlayerTest, StageReachesTheModelOnFirstAddition) {
    // Constructed directly instead of through make(), which would add the player to the stage at
    // once and leave no moment off it to observe.
    player = std::make_shared<KorMultiPlayer>(762, 437, QVariantMap{{"src", CLIP}, {"mode", "overlay"}});
    platform.stage().setDisplayState(QStringLiteral("fullScreen"));
    EXPECT_FALSE(player->model()->displayIsFullScreen()) << "off the stage the model knows no stage";
    platform.stage().addChild(player);
    EXPECT_TRUE(player->model()->displayIsFullScreen());
    int resizes = 0;
    player->addEventListener(KorMultiPlayer::RESIZE, owner.get(), "resize", [&](rt::Event &) { ++resizes; });
    player->resizeTo(640, 360);
    EXPECT_EQ(resizes, 0) << "no resize while the display is full screen";
}

TEST_F(PlayerTest, AdvertisingModeHandsThePlayerToTheAdAndBack) {
    auto s = play();
    ASSERT_TRUE(s);
    QStringList modelEvents;
    for (const QString &t : {Model::EVENT_AD_START, Model::EVENT_AD_END, Model::EVENT_DISABLE_CONTROLS,
                             Model::EVENT_ENABLE_CONTROLS})
        player->model()->addEventListener(t, owner.get(), t.toUtf8(), [&](rt::Event &e) { modelEvents << e.type(); });
    events.clear();
    player->setAdvertisingMode(true);
    EXPECT_TRUE(player->advertisingMode());
    EXPECT_FALSE(player->video()->visible());
    EXPECT_TRUE(player->linearAdMC()->visible());
    // Entering the mode pauses the stream and silences the player, but of the volume events only
    // "volumechange" appears, unlike after a plain setVolume().
    EXPECT_EQ(events, (QStringList{"eventPause", "statechange paused", "volumechange"}));
    EXPECT_EQ(s->calls().last(), "pause");

    player->setAdvertisingMode(false);
    // Leaving the mode undoes both parts: the picture is visible again in place of the ad's layer,
    // and the stream is resumed.
    EXPECT_TRUE(player->video()->visible());
    EXPECT_FALSE(player->linearAdMC()->visible());
    EXPECT_EQ(s->calls().last(), "resume");
    EXPECT_EQ(modelEvents, (QStringList{Model::EVENT_AD_START, Model::EVENT_DISABLE_CONTROLS, Model::EVENT_AD_END,
                                        Model::EVENT_ENABLE_CONTROLS}));

    // The lookup has a side effect: the ad's layer was hidden a moment ago and is visible after
    // it. An id that it does not know, such as "video", gives null.
    EXPECT_EQ(player->getSpriteById("LinearAdMC"), player->linearAdMC());
    EXPECT_TRUE(player->linearAdMC()->visible());
    EXPECT_EQ(player->getSpriteById("video"), nullptr);

    // The hook's own events reach the model.
    auto hook = std::make_shared<fenmark::player::AdManager>();
    player->setAdManager(hook);
    modelEvents.clear();
    rt::Event start(fenmark::player::AdManager::AD_START), end(fenmark::player::AdManager::AD_END);
    hook->dispatchEvent(start);
    hook->dispatchEvent(end);
    // The hook's events give the start and end alone; the disabling and enabling of the controls
    // seen above belongs to setAdvertisingMode().
    EXPECT_EQ(modelEvents, (QStringList{Model::EVENT_AD_START, Model::EVENT_AD_END}));
}

TEST_F(PlayerTest, PointerMovesShowTheBarUntilDeinit) {
    make({{"src", CLIP}});
    model = player->model();
    int shows = 0;
    model->addEventListener(Model::EVENT_SHOW_CONTROLS, owner.get(), "show", [&](rt::Event &) { ++shows; });
    // The bar is hidden first, so that the pointer's move has something to bring back.
    model->showControlBar(false);
    platform.stage().pointerMove(300, 200);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(model->controlBarVisible());

    player->deinit();
    model->showControlBar(false);
    platform.stage().pointerMove(310, 210);
    // The count stays at 1, which shows that deinit() removed the player's pointer listener from a
    // stage that still holds the player.
    EXPECT_EQ(shows, 1);
}

TEST_F(PlayerTest, DeinitReleasesTheModelsEvents) {
    make({{"src", CLIP}});
    player->deinit();
    // The model still accepts changes after deinit(), but the player no longer passes them on.
    // Even its own close() sends no close event.
    player->model()->setVolume(0.5);
    player->model()->pause();
    player->close();
    EXPECT_EQ(events, QStringList{});
}

TEST_F(PlayerTest, BuiltInPluginsLoadByNameAndStartThePlayer) {
    ModuleRegistration modules;
    std::shared_ptr<ProbePlugin> probe;
    // The factory stores the instance in probe as well as returning it, which gives the test a
    // handle on the very object the player loaded.
    modules.add("probe", [&] { return probe = std::make_shared<ProbePlugin>(); });
    modules.add("other.VPM", [] { return std::make_shared<rt::Sprite>(); }); // not a framework plug-in

    // Plug-ins are loaded while the constructor runs, so the modules must be registered before
    // this point. The checks below need no clock step and no stage.
    player = std::make_shared<KorMultiPlayer>(762, 437,
                                              QVariantMap{{"src", CLIP}, {"mode", "overlay"}, {"plugins", "probe"}});
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->player, static_cast<rt::VideoPlayerInterface *>(player.get()));
    EXPECT_TRUE(probe->tracing);
    // The parameter names the plug-in "probe"; the player lists it with the module suffix added.
    EXPECT_EQ(player->pluginFiles(), QStringList{"probe.vpm"});
    EXPECT_EQ(player->plugins().size(), 1u);
    EXPECT_EQ(probe->parentPtr(), player->pluginContainer().get());
    EXPECT_FALSE(player->pluginContainer()->visible());
    EXPECT_EQ(player->state(), KorMultiPlayer::STATE_WAITING);
    EXPECT_TRUE(player->model()->debugTrace().contains("1 plug-ins loaded."));
    EXPECT_TRUE(player->videoView()) << "the model started";
    EXPECT_EQ(media->connections().size(), 1u);

    // A plug-in's diagnostic lines reach the model's log.
    rt::VideoPlayerEvent line(rt::VideoPlayerEvent::DEBUG, QStringLiteral("probe says hello"));
    player->dispatchEvent(line);
    EXPECT_TRUE(player->model()->debugTrace().contains("probe says hello"));
}

TEST_F(PlayerTest, APluginThatFailsLeavesTheModelUnstarted) {
    ModuleRegistration modules;
    modules.add("probe", [] { return std::make_shared<ProbePlugin>(); });
    modules.add("old", [] {
        auto p = std::make_shared<ProbePlugin>();
        p->version = "0.9.0";
        return p;
    });
    modules.add("short", [] {
        auto p = std::make_shared<ProbePlugin>();
        // A version with two parts instead of three must be rejected like an old one.
        p->version = "1.0";
        return p;
    });
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void, which does not fit the factory.
    modules.add("broken", []() -> std::shared_ptr<rt::DisplayObject> { throw std::runtime_error("no memory"); });
    struct Case {
        const char *plugins;
        const char *logLine; // expected in the model's log
    } cases[] = {
        {"probe, http://ads.example/tracker.swf", "Plug-in load failure: no player module is built in under the "
                                                  "name http://ads.example/tracker.swf.vpm"},
        {"broken", "Plug-in load failure: the player module broken.vpm failed: no memory"},
        {"old", "built for framework version 0.9.0"},
        {"short,probe", "built for framework version 1.0,"},
    };
    for (const auto &c : cases) {
        // A new backend for each round, so that the empty list of connections is about this player
        // alone.
        media = std::make_shared<rt::FakeMediaBackend>();
        platform.setMedia(media);
        player = std::make_shared<KorMultiPlayer>(
            762, 437, QVariantMap{{"src", CLIP}, {"mode", "overlay"}, {"plugins", c.plugins}});
        const QString trace = player->model()->debugTrace();
        // Two rows pair a usable probe with a bad entry, once before it and once after it: one
        // failure is enough to keep the model from starting. The comma after "1.0" in the last
        // expected line rules out a longer version number that merely begins the same way.
        EXPECT_TRUE(trace.contains(c.logLine)) << c.plugins << "\n" << trace.toStdString();
        EXPECT_FALSE(trace.contains("plug-ins loaded.")) << c.plugins;
        EXPECT_FALSE(trace.contains("Startup")) << c.plugins;
        EXPECT_FALSE(player->videoView()) << c.plugins;
        EXPECT_TRUE(media->connections().empty()) << c.plugins;
        // The state stays at its initial empty string; the waiting state is for the case where the
        // plug-ins loaded.
        EXPECT_EQ(player->state(), "") << c.plugins;
    }
}

// The holder lies above the bar and spans the video area, yet a tap on the bar's buttons reaches
// them through the stage.
TEST_F(PlayerTest, TapsOnTheBarReachItsButtonsThroughTheVideoHolder) {
    auto s = play();
    ASSERT_TRUE(s);
    EXPECT_EQ(player->videoHolder()->width(), player->contentWidth());
    EXPECT_EQ(player->videoHolder()->height(), player->contentHeight());
    // Presses and releases at the point 15, 15 of the button, converted to stage coordinates.
    // Sending it to the stage, and not to the button, makes the stage choose the target, which is
    // the point here.
    const auto tap = [&](const rt::DisplayObject &button) {
        const QPointF p = button.localToGlobal(QPointF(15, 15));
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    };
    auto bar = player->controlbar();
    ASSERT_TRUE(bar->pauseButton()->visible());
    tap(*bar->pauseButton());
    EXPECT_EQ(s->calls().last(), "pause");
    EXPECT_EQ(player->state(), KorMultiPlayer::STATE_PAUSED);
    ASSERT_TRUE(bar->playButton()->visible());
    tap(*bar->playButton());
    EXPECT_EQ(s->calls().last(), "resume");
    tap(*bar->closeButton());
    EXPECT_TRUE(events.contains(KorMultiPlayer::EVENT_CLOSE));
}
