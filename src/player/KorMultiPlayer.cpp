/*
 * Connects outside callers, the model and the views. Calls on the player mostly become calls on
 * the model; the model answers with events, which the handlers turn into events and states of the
 * player. Construction subscribes first, then sends the size, then either starts the model or
 * loads plug-ins and leaves the start to the last of them. The views appear only when the model
 * asks, so code that touches them checks for null. Where several events go out in a row, a hold
 * keeps the player alive between them.
 */
#include "player/KorMultiPlayer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/media/VideoPlayerEvent.h"
#include "platform/media/VideoPlayerModules.h"
#include "platform/media/VideoPlayerPlugin.h"
#include "platform/time/Timer.h"
#include "player/advertising/AdManager.h"
#include "player/model/Model.h"
#include "player/model/ModelEvent.h"
#include "player/ui/ControlbarView.h"
#include "player/view/BackgroundView.h"
#include "player/view/BufferingView.h"
#include "player/view/ErrorDisplayView.h"
#include "player/view/VideoView.h"

#include <cmath>
#include <limits>

namespace fenmark::player {

namespace {

// Sizes reported as whole numbers: a missing or negative size is none at all.
int wholeSize(double v) {
    // Converting a double beyond the range of int is undefined in C++, so large values are held at
    // the maximum. A fraction is cut: 12.9 gives 12 and 0.5 gives 0.
    if (!std::isfinite(v) || v <= 0)
        return 0;
    return v >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(v);
}

// A size asked for from outside: anything but a finite, non-negative number is taken as 0.
double usableSize(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

} // namespace

// The listeners must be in place before resize() and start(), because the model raises its events
// inside those calls and an earlier one would be lost.
KorMultiPlayer::KorMultiPlayer(double width, double height, const QVariantMap &params) : _params(params) {
    _model = std::make_shared<Model>(_params);
    _model->addEventListener(Model::EVENT_LOAD_UI, this, &KorMultiPlayer::onLoadUI);
    _model->addEventListener(Model::EVENT_TOGGLE_FULLSCREEN, this, &KorMultiPlayer::onToggleFullscreen);
    _model->addEventListener(Model::EVENT_RESIZE, this, &KorMultiPlayer::onResize);
    _model->addEventListener(Model::EVENT_PLAY_START, this, &KorMultiPlayer::onPlayStart);
    _model->addEventListener(Model::EVENT_VOLUME_CHANGE, this, &KorMultiPlayer::onVolumeChange);
    _model->addEventListener(Model::EVENT_END_OF_ITEM, this, &KorMultiPlayer::onEndOfItem);
    _model->addEventListener(Model::EVENT_BUFFER_FULL, this, &KorMultiPlayer::onBufferFull);
    _model->addEventListener(Model::EVENT_PAUSE, this, &KorMultiPlayer::onPause);
    _model->addEventListener(Model::EVENT_PLAY, this, &KorMultiPlayer::onPlay);
    _model->addEventListener(Model::EVENT_STOP_PLAYBACK, this, &KorMultiPlayer::onStopPlayback);
    _model->addEventListener(Model::EVENT_CONNECTION_CREATED, this, &KorMultiPlayer::onConnectionCreated);
    _model->addEventListener(Model::EVENT_STREAM_CREATED, this, &KorMultiPlayer::onStreamCreated);
    // These share one handler, which keeps the type of the event it received.
    for (const QString &t : {Model::CUEPOINT, Model::SWITCH_REQUESTED, Model::SWITCH_ACKNOWLEDGED,
                             Model::SWITCH_COMPLETE})
        _model->addEventListener(t, this, &KorMultiPlayer::onStreamNotice);
    _model->addEventListener(Model::EVENT_CLOSE, this, &KorMultiPlayer::onClose);

    // Nothing ever asks the model to hide the bar, so in overlay mode it stays shown.
    addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &KorMultiPlayer::onPointerMove);

    // Kept because the same size is sent to the model again when the views are built and when
    // playback starts.
    _lastWidth = usableSize(width);
    _lastHeight = usableSize(height);
    _timer = std::make_unique<rt::Timer>(TIMER_MS, 1); // never started
    _pluginsStr = _params.value(PLUGINS).toString();

    // No hosting page here: nothing to register setNewSource with.
    _errorDisplay = std::make_shared<ErrorDisplayView>(_model);
    // Present from the start, unlike the other views, which wait for the model's request.
    addChild(_errorDisplay);
    resize();
    // With plug-ins listed, pluginReady() starts the model instead, so that they are initialised
    // before playback begins.
    if (!_pluginsStr.isEmpty())
        loadPlugins();
    else
        _model->start();
}

KorMultiPlayer::~KorMultiPlayer() {
    shutDown();
    // The model is shared and can outlive the player, for instance through a holder of model(); a
    // listener left behind would then call into a destroyed object.
    _model->removeListenersOf(this);
}

// Hands the stage to the model once. The flag is set before the call, so neither a nested call nor
// a later return to the stage repeats it.
void KorMultiPlayer::runOnLoad() {
    if (_stageGiven || !stage())
        return;
    _stageGiven = true;
    _model->setStage(std::static_pointer_cast<rt::Stage>(stage()->sharedDisplay()));
}

// ---- views ----

void KorMultiPlayer::onLoadUI(rt::Event &) {
    buildViews();
}

// The order of the addChild() calls is the stacking order: background, video, advertising clip,
// control bar, holder, buffering view and, topmost, the error display.
void KorMultiPlayer::buildViews() {
    if (_videoView)
        return; // built once; the model asks only while the views are missing
    _background = std::make_shared<BackgroundView>(_model);
    addChild(_background);
    _videoView = std::make_shared<VideoView>(_model);
    // The surface belongs to the video view; it is kept here for its position and for hiding it
    // during advertising.
    _video = _videoView->video();
    addChild(_videoView);
    _adMC = std::make_shared<rt::MovieClip>();
    addChild(_adMC);
    _controlbar = std::make_shared<ControlbarView>(_model);
    addChild(_controlbar);
    _videoHolder = std::make_shared<rt::Sprite>();
    _videoHolder->setName(QStringLiteral("_videoHolder"));
    _videoHolder->setMouseEnabled(false);
    _linearAdMC = std::make_shared<rt::MovieClip>();
    _linearAdMC->setName(QStringLiteral("linearAdMC"));
    _linearAdMC->setPosition(0, 0);
    _linearAdMC->setVisible(false); // shown for advertising only
    _videoHolder->addChild(_linearAdMC);
    // Sized and positioned before it joins the display list. The extent goes in at index 0,
    // beneath the advertising clip added just above.
    placeVideoHolder();
    addChild(_videoHolder);
    _bufferingView = std::make_shared<BufferingView>(_model);
    addChild(_bufferingView);
    addChild(_errorDisplay); // to the top

    // The new views did not exist when the size was last sent, so it is sent again before the
    // model hears that they are ready.
    resize();
    _model->UIready();
}

// The holder covers the area the video may use, at the surface's place, and lies above the
// control bar. Its extent is a hidden shape: it gives the holder its size without drawing anything
// the hit test would give the player, so taps on the bar reach its buttons; advertising content in
// the holder still takes them.
void KorMultiPlayer::placeVideoHolder() {
    // The model's resize event can arrive before the views are built, as during construction.
    if (!_videoHolder)
        return;
    // Made on the first call and redrawn on later ones, so repeated resizing adds no further
    // children.
    if (!_videoHolderExtent) {
        _videoHolderExtent = std::make_shared<rt::Shape>();
        _videoHolderExtent->setVisible(false);
        _videoHolder->addChildAt(_videoHolderExtent, 0);
    }
    auto &g = _videoHolderExtent->graphics();
    // Without this the old rectangle would remain, and the holder could grow but not shrink.
    g.clear();
    const int w = contentWidth();
    const int h = contentHeight();
    // With no area the shape stays empty and lends the holder no size.
    if (w > 0 && h > 0) {
        g.beginFill(0x000000, 0);
        g.drawRect(0, 0, w, h);
        g.endFill();
    }
    if (_video)
        _videoHolder->setPosition(_video->x(), _video->y());
}

// ---- operations ----

void KorMultiPlayer::resize() {
    // Sends the last requested size. The model's resize event then comes back to onResize(), which
    // places the holder and tells the player's own listeners.
    _model->resize(_lastWidth, _lastHeight);
}

void KorMultiPlayer::resizeTo(double width, double height) {
    _lastWidth = usableSize(width);
    _lastHeight = usableSize(height);
    resize();
}

void KorMultiPlayer::enableControls() {
    _model->enableControls();
}
void KorMultiPlayer::disableControls() {
    _model->disableControls();
}

double KorMultiPlayer::volume() const {
    return _model->volume();
}

// The origin is fixed; only the size follows the area that the model makes available to video.
QRectF KorMultiPlayer::getAdRectangle() const {
    return QRectF(3, 3, contentWidth(), contentHeight());
}

std::shared_ptr<rt::DisplayObject> KorMultiPlayer::video() const {
    return _video;
}

double KorMultiPlayer::duration() const {
    return _model->streamLength();
}

int KorMultiPlayer::position() const {
    const double t = _model->time();
    // Infinity counts as unknown and gives 0, not the largest value; only finite times reach the
    // limits below.
    if (!std::isfinite(t))
        return 0;
    // Cut towards zero, held within the range of a whole number.
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

void KorMultiPlayer::setNewSource(const QString &url) {
    _model->debug(QStringLiteral("Setting new source to ") + url);
    _model->setSrc(url);
}

void KorMultiPlayer::startPlayback() {
    resize();
    _model->start();
}

void KorMultiPlayer::stopPlayback() {
    // Both calls below can reach listeners that let go of the player. The hold keeps this object
    // valid for the second call.
    auto hold = keepAlive();
    _model->pause();
    _model->stopPlayback();
}

void KorMultiPlayer::close() {
    _model->close();
}

void KorMultiPlayer::pausePlayback() {
    _model->pause();
}

void KorMultiPlayer::resumePlayback() {
    _model->play();
}

void KorMultiPlayer::debug(const QVariantList &args) {
    // Only the first argument is logged; an empty list logs nothing.
    if (!args.isEmpty())
        _model->debug(args.first().toString());
}

double KorMultiPlayer::currentBitrate() const {
    bool ok = false;
    const double rate = _metadata.value(QStringLiteral("videodatarate")).toDouble(&ok);
    return ok && std::isfinite(rate) ? rate : 0;
}

// Taken from the display object itself, not from the size last asked for, so the two may differ.
int KorMultiPlayer::playerWidth() const {
    return wholeSize(width());
}
int KorMultiPlayer::playerHeight() const {
    return wholeSize(height());
}
// The area the model leaves for video, which may be smaller than the player.
int KorMultiPlayer::contentWidth() const {
    return wholeSize(_model->availableVideoWidth());
}
int KorMultiPlayer::contentHeight() const {
    return wholeSize(_model->availableVideoHeight());
}

// Swaps content and advertising: on marks the model, pauses it, locks the controls and shows the
// advertising clip in place of the video; off reverses each step. Before the views are built only
// the model is affected.
void KorMultiPlayer::setAdvertisingMode(bool on) {
    _advertisingMode = on;
    if (on) {
        _model->adStarted();
        _model->pause();
        _model->disableControls();
        if (_video)
            _video->setVisible(false);
        if (_linearAdMC)
            _linearAdMC->setVisible(true);
        // Sent although the volume has not changed, so that listeners know the level to use as
        // advertising begins.
        rt::VideoPlayerEvent e(VOLUME_CHANGE, _model->volume());
        dispatchEvent(e);
    } else {
        _model->adEnded();
        _model->enableControls();
        // Resumes whatever the state was before advertising began, even if the viewer had paused.
        resumePlayback();
        if (_video)
            _video->setVisible(true);
        if (_linearAdMC)
            _linearAdMC->setVisible(false);
    }
}

// Answers to one name, in any letter case, and gives null for others or before the views are
// built. Asking has an effect: the clip becomes visible.
std::shared_ptr<rt::DisplayObject> KorMultiPlayer::getSpriteById(const QString &id) {
    if (id.compare(QLatin1String("linearadmc"), Qt::CaseInsensitive) != 0 || !_linearAdMC)
        return nullptr;
    _linearAdMC->setVisible(true);
    return _linearAdMC;
}

void KorMultiPlayer::addCuePoint(const QVariantMap &cuePoint) {
    _cuePoints.append(cuePoint);
}

void KorMultiPlayer::setAdManager(const std::shared_ptr<AdManager> &manager) {
    // Detaching first means a replaced manager can no longer mark advertising on the model, and
    // setting the same manager again does not double its listeners. A null manager just detaches.
    if (_adManager)
        _adManager->removeListenersOf(this);
    _adManager = manager;
    if (!_adManager)
        return;
    _adManager->addEventListener(AdManager::AD_START, this, &KorMultiPlayer::onAdStart);
    _adManager->addEventListener(AdManager::AD_END, this, &KorMultiPlayer::onAdEnd);
    if (_adManager->cuePointManager())
        _model->setCuePointManager(_adManager->cuePointManager());
}

void KorMultiPlayer::deinit() {
    // From here on the model's events are neither relayed nor turned into states, though calls on
    // the player still reach the model.
    _model->removeListenersOf(this);
    // Only its own: the stage notices of the display base stay.
    removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &KorMultiPlayer::onPointerMove);
    removeEventListener(rt::VideoPlayerEvent::DEBUG, this, &KorMultiPlayer::onPluginDebug);
}

// ---- state and relays ----

void KorMultiPlayer::setState(const QString &state) {
    // A repeated state is silent: play followed by a full buffer sends "playing" once.
    if (state == _state)
        return;
    // Stored before the event goes out, so a listener that asks state() gets the new value.
    _state = state;
    rt::VideoPlayerEvent e(STATE_CHANGE, state);
    dispatchEvent(e);
}

void KorMultiPlayer::relay(const QString &type) {
    rt::VideoPlayerEvent e(type);
    dispatchEvent(e);
}

void KorMultiPlayer::onToggleFullscreen(rt::Event &) {
    relay(TOGGLE_FULLSCREEN);
}

void KorMultiPlayer::onResize(rt::Event &) {
    // The holder moves first, so listeners to the resize event find it in its new place.
    placeVideoHolder();
    relay(RESIZE);
}

void KorMultiPlayer::onPlayStart(rt::Event &) {
    // Without autostart the start of play is neither relayed nor made a state.
    if (!_model->autoStart())
        return;
    setState(STATE_START_NEW_ITEM);
    relay(PLAY_START);
}

// One change sends three events: two bare notices, then one that carries the volume. The hold is
// needed because a listener to the first may drop the player.
void KorMultiPlayer::onVolumeChange(rt::Event &) {
    auto hold = keepAlive();
    relay(EVENT_MUTE);
    relay(VOLUME_CHANGED);
    rt::VideoPlayerEvent e(VOLUME_CHANGE, _model->volume());
    dispatchEvent(e);
}

void KorMultiPlayer::onEndOfItem(rt::Event &) {
    relay(END_OF_ITEM);
}

void KorMultiPlayer::onBufferFull(rt::Event &) {
    // A buffer may fill while playback is paused; that must not report it as playing.
    if (_state != STATE_PAUSED)
        setState(STATE_PLAYING);
}

void KorMultiPlayer::onPause(rt::Event &) {
    auto hold = keepAlive();
    // Sent before the state changes, so its listeners still read the previous state().
    relay(EVENT_PAUSE);
    setState(STATE_PAUSED);
}

void KorMultiPlayer::onPlay(rt::Event &) {
    setState(STATE_PLAYING);
}

void KorMultiPlayer::onStopPlayback(rt::Event &) {
    setState(STATE_COMPLETE);
}

// Copies the fields into a new event of the player's own class under the same type. An event of
// another class has no such fields and is not passed on; onStreamCreated() works alike.
void KorMultiPlayer::onConnectionCreated(rt::Event &e) {
    auto *m = dynamic_cast<ModelEvent *>(&e);
    if (!m)
        return;
    rt::VideoPlayerEvent out(e.type());
    out.object = m->object;
    out.address = m->address;
    out.args = m->args;
    dispatchEvent(out);
}

void KorMultiPlayer::onStreamCreated(rt::Event &e) {
    auto *m = dynamic_cast<ModelEvent *>(&e);
    if (!m)
        return;
    rt::VideoPlayerEvent out(e.type());
    out.object = m->object;
    out.item = m->item;
    out.name = m->name;
    out.start = m->start;
    out.length = m->length;
    dispatchEvent(out);
}

void KorMultiPlayer::onStreamNotice(rt::Event &e) {
    auto *m = dynamic_cast<ModelEvent *>(&e);
    rt::VideoPlayerEvent out(e.type());
    // Unlike the two handlers above, this one sends the notice even when there is no data to copy.
    if (m)
        out.data = m->data;
    dispatchEvent(out);
}

void KorMultiPlayer::onClose(rt::Event &) {
    // Listeners may drop the player while it tells them; it stays until this call ends.
    auto hold = keepAlive();
    // Comes before the relay, so listeners to the close event find closed() true and the views
    // stopped.
    shutDown();
    relay(EVENT_CLOSE);
}

// Reached from the model's close event and from the destructor. The flag is set first, so a second
// or nested call does nothing.
void KorMultiPlayer::shutDown() {
    if (_closed)
        return;
    _closed = true;
    // A player closed or destroyed early may have no views yet.
    if (_videoView)
        _videoView->close();
    if (_bufferingView)
        _bufferingView->close();
    _timer->stop();
}

void KorMultiPlayer::onPointerMove(rt::Event &) {
    _model->showControlBar(true);
}

// Marks advertising on the model only; pausing and swapping what is visible belong to
// setAdvertisingMode().
void KorMultiPlayer::onAdStart(rt::Event &) {
    _model->adStarted();
}
void KorMultiPlayer::onAdEnd(rt::Event &) {
    _model->adEnded();
}

// ---- plug-ins ----

void KorMultiPlayer::loadPlugins() {
    // Blank entries are dropped after trimming: "a, ,b" gives two names, since the split itself
    // removes only parts with no characters at all.
    for (const QString &part : _pluginsStr.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            _pluginFiles << rt::VideoPlayerModules::withExtension(name);
    }
    _plugin_container = std::make_shared<rt::Sprite>();
    _plugin_container->setName(QStringLiteral("_plugin_container"));
    _plugin_container->setVisible(false);
    addChild(_plugin_container);
    // Loading begins only once the list is complete, because loadPlugin() compares its count with
    // the size of the list. Loading while collecting would take the first plug-in for the last.
    for (const QString &name : _pluginFiles)
        loadPlugin(name);
}

// Modules are built into the app and looked up by name: a name that none answers to fails as a
// load does, and nothing is fetched.
void KorMultiPlayer::loadPlugin(const QString &name) {
    const rt::VideoPlayerModules::Loaded loaded = rt::VideoPlayerModules::instance().load(name);
    if (!loaded.module) {
        _model->debug(QStringLiteral("Plug-in load failure: ") + loaded.error);
        return;
    }
    _plugin_container->addChild(loaded.module);
    // Kept before the checks below, so plugins() also lists modules that are not initialised.
    _plugins.push_back(loaded.module);
    auto *plugin = dynamic_cast<rt::VideoPlayerPlugin *>(loaded.module.get());
    if (!plugin)
        return; // some other module: kept, not initialised
    if (!versionsMatch(plugin->frameworkVersion(), FRAMEWORK_VERSION)) {
        _model->debug(QStringLiteral("Plug-in ") + name + QStringLiteral(" is built for framework version ") +
                      plugin->frameworkVersion() + QStringLiteral(", not ") + FRAMEWORK_VERSION);
        return;
    }
    plugin->setTracing(true);
    plugin->initPlugin(*this);
    // Counted only after initialisation. With two names, the second success makes 2 equal 2 and
    // starts the model from inside this call.
    ++_pluginsLoaded;
    if (_pluginsLoaded == _pluginFiles.size())
        pluginReady();
}

void KorMultiPlayer::pluginReady() {
    _model->debug(QString::number(_pluginsLoaded) + QStringLiteral(" plug-ins loaded."));
    // Attached after the plug-ins are initialised, so debug events they send during initPlugin()
    // do not reach the model's log.
    addEventListener(rt::VideoPlayerEvent::DEBUG, this, &KorMultiPlayer::onPluginDebug);
    // Set before the start, so that states caused by starting follow "waiting" and are not
    // overwritten by it.
    setState(STATE_WAITING);
    _model->start();
}

// Parts are compared as text and there must be exactly three: "1.2.0" matches only "1.2.0", not
// "1.2" or "1.2.00".
bool KorMultiPlayer::versionsMatch(const QString &plugin, const QString &framework) {
    const QStringList a = plugin.split(QLatin1Char('.'));
    const QStringList b = framework.split(QLatin1Char('.'));
    return a.size() == 3 && b.size() == 3 && a == b;
}

void KorMultiPlayer::onPluginDebug(rt::Event &e) {
    if (auto *d = dynamic_cast<rt::VideoPlayerEvent *>(&e))
        _model->debug(d->value.toString());
}

} // namespace fenmark::player
