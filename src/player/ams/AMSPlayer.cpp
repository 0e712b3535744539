/*
 * Plays a live stream, with or without a picture, and holds the play state that the control bar
 * shows. The constructor builds the parts, loading puts them on the stage, unloading takes them
 * off, and kill() ends playback. Once the media component reports a loaded stream, the analytics
 * and the status listener are attached to it. Stream status, errors and the bar's clicks then set
 * the two play flags, and the bar is refreshed from them. The stored width and height drive the
 * layout of the media, mask, bar and error panel.
 */
#include "player/ams/AMSPlayer.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/media/CdnConnection.h"
#include "platform/media/CdnMediaComponent.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "player/ams/AMSControls.h"
#include "player/liveHoles/StreamAnalytics.h"
#include "player/model/Model.h"
#include "player/view/ErrorDisplayView.h"
#include "toolkit/components/image/ImageUtils.h"

#include <algorithm>
#include <cmath>

namespace fenmark::player {

namespace {

// Negative sizes become 0 as well as NaN and the infinities, which the control bar's helper of the
// same name does not do.
double finiteOrZero(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

std::shared_ptr<rt::Shape> rectangle(double w, double h, quint32 colour) {
    auto s = std::make_shared<rt::Shape>();
    s->graphics().beginFill(colour);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

} // namespace

AMSPlayer::AMSPlayer(double width, double height, const QString &title, bool withPicture, const QString &source,
                     std::shared_ptr<rt::MediaBackend> media)
    : _media(std::move(media)) {
    _playerSource = source;
    _currentWidth = finiteOrZero(width);
    _currentHeight = finiteOrZero(height);

    _ams = getView(_currentWidth, _currentHeight);
    _ams->setAutoStart(false);
    _ams->addEventListener(rt::CdnMediaComponent::LOADED, this, &AMSPlayer::manageAmsLoaded);
    _ams->addEventListener(rt::MediaErrorEvent::MEDIA_ERROR, this, &AMSPlayer::manageAmsError);

    _bgVisible = withPicture;
    if (withPicture) {
        _bg = rectangle(_currentWidth, _currentHeight, 0x000000);
    } else {
        auto blue = Library::instance().create(QStringLiteral("blueBackground"));
        // Without the library art a 1 by 1 rectangle stands in, and the two size calls below
        // stretch it to the player's area.
        _bg = blue ? std::static_pointer_cast<rt::DisplayObject>(blue) : rectangle(1, 1, 0x1E4FA0);
        _bg->setWidth(_currentWidth);
        _bg->setHeight(_currentHeight);
        _ams->setVisible(false);
    }
    _bg->setName(QStringLiteral("_bg"));

    _controlsMask = std::make_shared<rt::Shape>();
    _controlsMask->setName(QStringLiteral("_controlsMask"));
    drawMask();

    // The failures of the stream are shown on the player's error panel, in the player's words.
    _errorModel = std::make_shared<Model>(QVariantMap{{QStringLiteral("mode"), QStringLiteral("overlay")}});
    _errorDisplay = std::make_shared<ErrorDisplayView>(_errorModel);
    _errorModel->resize(_currentWidth, _currentHeight);

    _title = title;
    // The bar keeps this player as a raw pointer, which the destructor takes back through
    // detach().
    _controls = std::make_shared<AMSControls>(this);
    _controls->setName(QStringLiteral("_controls"));
    _controls->setY(_currentHeight);
    _controls->resize(_currentWidth);
}

// The bar is shared and may outlive the player, so it has to lose its pointer here or a later
// click would reach a destroyed object.
AMSPlayer::~AMSPlayer() {
    kill();
    stopListeningToStage();
    if (_controls)
        _controls->detach();
}

std::shared_ptr<rt::CdnMediaComponent> AMSPlayer::getView(double width, double height) {
    auto c = std::make_shared<rt::CdnMediaComponent>(width, height, _media);
    c->setName(QStringLiteral("_ams"));
    return c;
}

void AMSPlayer::runOnLoad() {
    BaseMovieClip::runOnLoad();
    addChild(_bg);
    addChild(_ams);
    addChild(_errorDisplay);
    addChild(_controls);
    addChild(_controlsMask);
    _controls->setMask(_controlsMask);
    _controls->show(false);
    // Loading the bar sets its shown position to 0, so the layout has to be repeated after it has
    // been added. For a height of 360 this moves the bar to 300.
    _controls->setY(_currentHeight);
    if (rt::Stage *s = stage()) {
        // The stage is remembered weakly, so the listener can be removed later even if stage() no
        // longer returns it, and without keeping the stage alive.
        _listeningStage = s->sharedDisplay();
        s->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &AMSPlayer::manageMouseMove);
    }
}

void AMSPlayer::runOnUnload() {
    BaseMovieClip::runOnUnload();
    // A part that now has another parent is left there. The members still own the removed parts,
    // so the next load can add them again.
    for (const rt::DisplayObjectPtr &c : std::initializer_list<rt::DisplayObjectPtr>{
             _bg, _ams, _errorDisplay, _controls, _controlsMask})
        if (c->parentPtr() == this)
            removeChild(c.get());
    _controls->setMask(nullptr);
    stopListeningToStage();
}

// Does nothing if the stage is already gone or the listening has ended, so unload and the
// destructor can both call it.
void AMSPlayer::stopListeningToStage() {
    if (auto s = _listeningStage.lock())
        s->removeListenersOf(this);
    _listeningStage.reset();
}

void AMSPlayer::manageAmsLoaded(rt::Event &) {
    const auto &stream = _ams->stream();
    if (!stream)
        return;
    // Our analytics read their beacon configuration as data; no module is fetched for any kind.
    if (!_analytics)
        _analytics = StreamAnalytics::fromSettings();
    _analytics->setStream(_ams->connection(), stream, _playerSource);
    _analytics->setData(QStringLiteral("site"), QStringLiteral("Android Application"));
    _analytics->setData(QStringLiteral("eventName"), QStringLiteral("TheFenmark2011"));
    stream->addEventListener(rt::NetStatusEvent::NET_STATUS, this, &AMSPlayer::manageNetStatus);
    // What the player reports is what plays: the stream starts at the player's volume.
    stream->setSoundLevel(_vol);
}

void AMSPlayer::manageAmsError(rt::MediaErrorEvent &e) {
    // An error number without a code of ours is ignored and leaves the play state as it was.
    const QString code = Model::errorCodeOfMediaError(e.number);
    if (code.isEmpty())
        return;
    _errorModel->showError(code);
    // Nothing plays any more: neither button stands for a stream.
    _playing = false;
    _paused = false;
    _controls->updateControls();
}

// A full buffer counts as playing, just like a start. A stop counts as paused, so that the play
// button appears. Other codes leave both flags alone.
void AMSPlayer::manageNetStatus(rt::NetStatusEvent &e) {
    if (e.code == rt::NetStatusEvent::PLAY_START || e.code == rt::NetStatusEvent::BUFFER_FULL) {
        _playing = true;
        _paused = false;
    } else if (e.code == rt::NetStatusEvent::PLAY_STOP) {
        _playing = false;
        _paused = true;
    }
    _controls->updateControls();
}

void AMSPlayer::manageMouseMove(rt::MouseEvent &e) {
    rt::Stage *s = stage();
    if (!s)
        return;
    // The background is measured, not the whole player, because the bar may reach below the area.
    // The bounds are in stage coordinates to match the event, and the edges count as inside. The
    // bar does not move here; show and hide only switch its input.
    const QRectF r = _bg->getBounds(s);
    const bool inside = e.stageX >= r.left() && e.stageX <= r.right() && e.stageY >= r.top() && e.stageY <= r.bottom();
    if (inside)
        _controls->show();
    else
        _controls->hide();
}

void AMSPlayer::setWidth(double w) {
    // The size is stored first because fitMedia and drawMask read the fields.
    _currentWidth = finiteOrZero(w);
    fitMedia();
    _controls->resize(_currentWidth);
    drawMask();
    _errorModel->resize(_currentWidth, _currentHeight);
}

void AMSPlayer::setHeight(double h) {
    _currentHeight = finiteOrZero(h);
    // This also turns the bar's input back on, until the pointer next moves outside the
    // background.
    _controls->setY(_currentHeight);
    fitMedia();
    drawMask();
    _errorModel->resize(_currentWidth, _currentHeight);
}

void AMSPlayer::fitMedia() {
    ImageUtils::fitImageToFrame(*_ams, _currentWidth, _currentHeight, ImageUtils::METHOD_FIT_SCALEUP);
}

// The mask is the player's area, so a bar placed at its hidden position, y equal to the height, is
// clipped away. Without the clear an old, larger rectangle would remain and the mask could not
// shrink.
void AMSPlayer::drawMask() {
    auto &g = _controlsMask->graphics();
    g.clear();
    g.beginFill(0x000000);
    g.drawRect(0, 0, _currentWidth, _currentHeight);
    g.endFill();
}

void AMSPlayer::setTitle(const QString &title) {
    _title = title;
}

// playVid and pauseVid set the flags even without a stream, so the stream is tested here too.
// After playVid() alone, playing() is still false.
bool AMSPlayer::paused() const {
    return _ams->stream() && _paused;
}

bool AMSPlayer::playing() const {
    return _ams->stream() && _playing;
}

void AMSPlayer::playVid() {
    if (_ams->stream())
        _ams->play();
    _playing = true;
    _paused = false;
}

void AMSPlayer::pauseVid() {
    if (_ams->stream())
        _ams->pause();
    _playing = false;
    _paused = true;
}

void AMSPlayer::setVolume(double volume) {
    // NaN would pass through clamp unchanged, so it is refused first. Other values are limited:
    // 1.5 becomes 1 and -1 becomes 0. Without a stream the level is only stored, and
    // manageAmsLoaded applies it.
    if (std::isnan(volume))
        return;
    _vol = std::clamp(volume, 0.0, 1.0);
    if (const auto &stream = _ams->stream())
        stream->setSoundLevel(_vol);
}

void AMSPlayer::close() {
    // A handler of the event may drop the last reference to this player. The hold keeps it alive
    // until the dispatch has returned.
    auto hold = keepAlive();
    rt::Event e(EVENT_CLOSE);
    dispatchEvent(e);
}

void AMSPlayer::kill() {
    if (_analytics)
        _analytics->close();
    if (!_ams)
        return;
    // Listeners are removed before the component is closed, so that closing cannot call back into
    // this player.
    if (const auto &stream = _ams->stream())
        stream->removeListenersOf(this);
    _ams->removeListenersOf(this);
    _ams->close();
}

} // namespace fenmark::player
