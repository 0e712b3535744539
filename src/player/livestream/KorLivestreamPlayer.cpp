/*
 * Joins the service's player to the controls bar and translates between them. The constructor sets
 * the options and waits for the stage; manageAdded then runs runOnLoad, which wires the bar's
 * events, the hide timer and the stage's mouse moves, and manageRemoved undoes this through
 * runOnUnload. A click travels from the bar as an event to a manageBar method, which changes
 * _playing or _muted, drives the inherited player and sets the bar's buttons to match.
 */
#include "player/livestream/KorLivestreamPlayer.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/time/Timer.h"
#include "player/livestream/LivestreamControlsBar.h"

namespace fenmark::player {

namespace {

// The first non-blank source wins: the argument, then the setting, then the default. The argument
// is returned untrimmed, the setting trimmed.
QString channelFor(const QString &given) {
    if (!given.trimmed().isEmpty())
        return given;
    auto *p = rt::Platform::currentOrNull();
    const QString set = p ? p->settings().value(rt::LivestreamServicePlayer::CHANNEL_SETTING).trimmed() : QString();
    return set.isEmpty() ? KorLivestreamPlayer::DEFAULT_CHANNEL : set;
}

QString developerKey() {
    auto *p = rt::Platform::currentOrNull();
    return p ? p->settings().value(rt::LivestreamServicePlayer::DEVELOPER_KEY_SETTING).trimmed() : QString();
}

} // namespace

KorLivestreamPlayer::KorLivestreamPlayer(const std::shared_ptr<rt::DisplayObject> &root, const QString &channel,
                                         const QString &title, std::shared_ptr<rt::LivestreamService> service)
    : rt::LivestreamServicePlayer(root, std::move(service)) {
    Library::instance().build(QStringLiteral("KorLivestreamPlayer"), *this);
    controlsBar_ = std::make_shared<LivestreamControlsBar>();
    Library::fillSlot(*this, QStringLiteral("controlsBar"), controlsBar_);
    // Shown once the service's player is ready.
    controlsBar_->setVisible(false);

    rt::LivestreamOptions o;
    o.interference = false;
    o.textOverlay = false;
    o.powerButton = false;
    o.volumeOverlay = false;
    o.thumbnail = false;
    o.playButton = false;
    o.pauseButton = false;
    o.muteButton = false;
    o.fullscreenButton = false;
    o.spinner = true;
    o.spinnerSize = 40;
    o.autoLoad = true;
    o.loadDelayMs = 0;
    o.autoPlay = true;
    o.width = WIDTH;
    o.height = HEIGHT;
    o.channel = channelFor(channel);
    o.developerKey = developerKey();
    setOptions(o);

    _title = title;
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &KorLivestreamPlayer::manageAdded);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &KorLivestreamPlayer::manageRemoved);
}

KorLivestreamPlayer::~KorLivestreamPlayer() {
    // The stage can outlive a player that was destroyed without being removed from it, and would
    // keep listeners to a dead object.
    if (auto s = _listeningStage.lock())
        s->removeListenersOf(this);
}

bool KorLivestreamPlayer::timerRunning() const {
    return _timer && _timer->running();
}

void KorLivestreamPlayer::manageAdded(rt::Event &e) {
    // Only the player's own arrival counts, not a child's. The listener is then removed, so adding
    // the player a second time does not run runOnLoad again.
    if (e.target() != this)
        return;
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &KorLivestreamPlayer::manageAdded);
    runOnLoad();
}

void KorLivestreamPlayer::manageRemoved(rt::Event &e) {
    if (e.target() != this)
        return;
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &KorLivestreamPlayer::manageRemoved);
    runOnUnload();
}

void KorLivestreamPlayer::runOnLoad() {
    controlsBar_->addEventListener(LivestreamControlsBar::EVENT_CLOSE, this, &KorLivestreamPlayer::manageBarClose);
    controlsBar_->addEventListener(LivestreamControlsBar::EVENT_FULLSCREEN, this,
                                   &KorLivestreamPlayer::manageBarFullscreen);
    controlsBar_->addEventListener(LivestreamControlsBar::EVENT_MUTE, this, &KorLivestreamPlayer::manageBarMute);
    controlsBar_->addEventListener(LivestreamControlsBar::EVENT_PAUSE, this, &KorLivestreamPlayer::manageBarPause);
    controlsBar_->addEventListener(LivestreamControlsBar::EVENT_PLAY, this, &KorLivestreamPlayer::manageBarPlay);
    _timer = std::make_unique<rt::Timer>(HIDE_MS, 1);
    _timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &KorLivestreamPlayer::manageTimer);
    _timer->start();
    // The bar's setters only store the size, so both must come before resize, which lays the bar
    // out from them.
    controlsBar_->setWidth(WIDTH);
    controlsBar_->setHeight(HEIGHT);
    controlsBar_->setPlaying(_playing);
    controlsBar_->setMuted(_muted);
    controlsBar_->resize();
    if (rt::Stage *s = stage()) {
        // Remembered so that unloading and the destructor detach from this same stage, whatever
        // stage() returns by then.
        _listeningStage = s->sharedDisplay();
        s->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &KorLivestreamPlayer::manageMouseMove);
    }
}

void KorLivestreamPlayer::runOnUnload() {
    stopListeningToBar();
    if (_timer) {
        _timer->removeListenersOf(this);
        _timer->stop();
        _timer.reset();
    }
    if (auto s = _listeningStage.lock())
        s->removeListenersOf(this);
    _listeningStage.reset();
}

void KorLivestreamPlayer::stopListeningToBar() {
    controlsBar_->removeListenersOf(this);
}

void KorLivestreamPlayer::onPlayerReady() {
    // Changes visibility alone; whether the bar is slid in or out stays as show and hide left it.
    controlsBar_->setVisible(true);
}

void KorLivestreamPlayer::manageBarClose(rt::Event &) {
    // One close per showing: after this no bar button is answered any more, not just the close
    // button.
    stopListeningToBar();
    // A listener to EVENT_CLOSE may drop the last reference to the player, which must last until
    // the dispatch returns.
    auto hold = keepAlive();
    rt::Event e(EVENT_CLOSE);
    dispatchEvent(e);
}

void KorLivestreamPlayer::manageBarFullscreen(rt::Event &) {
    // Full screen is not offered.
}

void KorLivestreamPlayer::manageBarMute(rt::Event &) {
    _muted = !_muted;
    setVolume(_muted ? 0 : 1);
    controlsBar_->setMuted(_muted);
}

void KorLivestreamPlayer::manageBarPause(rt::Event &) {
    _playing = false;
    pause();
    controlsBar_->setPlaying(false);
}

void KorLivestreamPlayer::manageBarPlay(rt::Event &) {
    _playing = true;
    play();
    controlsBar_->setPlaying(true);
}

void KorLivestreamPlayer::manageMouseMove(rt::MouseEvent &e) {
    const QPointF p = globalToLocal(QPointF(e.stageX, e.stageY));
    // Edges count as inside: x = 450 shows the bar, x = 451 hides it. Listening on the stage, not
    // the player, lets a move outside be noticed.
    if (p.x() >= 0 && p.y() >= 0 && p.x() <= WIDTH && p.y() <= HEIGHT)
        controlsBar_->show();
    else
        controlsBar_->hide();
    const rt::Stage *s = stage();
    // Outside the "normal" display state each move restarts the full HIDE_MS, so the bar goes once
    // the pointer rests. In the normal state the timer runs only once, from loading.
    if (s && s->displayState() != QLatin1String("normal") && _timer) {
        _timer->reset();
        _timer->start();
    }
}

void KorLivestreamPlayer::manageTimer(rt::Event &) {
    controlsBar_->hide();
}

} // namespace fenmark::player
