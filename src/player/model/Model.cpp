/*
 * Implements the player's shared state and turns each command into an event for the listeners.
 * Most commands change a field first and then go through sendEvent, which recalculates the video
 * area for a resize, writes a debug line and dispatches, so a handler reads the new value from the
 * getters. Events that carry data are built as ModelEvent and skip that debug line. A source is
 * parsed up to twice: start() asks for the UI to be loaded, and UIready() parses again and
 * announces the source itself. The volume is read from a cookie at construction and written back
 * by setVolume.
 */
#include "player/model/Model.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/store/MemoryStore.h"
#include "player/advertising/CuePointManager.h"
#include "player/model/SourceRecognizer.h"
#include "toolkit/cookie/Cookie.h"

#include <QHash>
#include <algorithm>

namespace fenmark::player {

namespace {

// A parameter counts as missing when absent or holding no value.
QString param(const QVariantMap& params, const char* key, const QString& fallback, bool* present = nullptr) {
    auto it = params.find(QLatin1String(key));
    const bool has = it != params.end() && it->isValid() && !it->isNull();
    // Tells the caller a missing key from one whose value is an empty string, which the returned
    // text alone cannot do when the fallback is empty too.
    if (present)
        *present = has;
    return has ? it->toString() : fallback;
}

// The fallback applies only when the key is missing. A value that is there must read "true" in any
// letter case, so "TRUE" turns a flag on, while "1", "yes" and an empty string turn it off.
bool flagParam(const QVariantMap& params, const char* key, bool fallback) {
    bool present = false;
    const QString v = param(params, key, {}, &present);
    return present ? v.toLower() == QLatin1String("true") : fallback;
}

// A stored volume is outside input: a number outside 0-1 is clamped, anything unreadable is 1.
double storedVolume(const QJsonValue& v) {
    // Full volume is the starting value, so a missing entry or one of another JSON type, such as
    // an object, falls through to 1.
    double d = 1;
    if (v.isDouble())
        d = v.toDouble();
    else if (v.isString()) {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        // A failed conversion yields 0, which would start the player silent, so it is put back to
        // 1.
        if (!ok)
            d = 1;
    }
    // Tested before the clamp because std::clamp passes NaN through unchanged, and because an
    // infinite value counts as unreadable here, not as out of range.
    if (!std::isfinite(d))
        return 1;
    return std::clamp(d, 0.0, 1.0);
}

// Used when no platform exists. The static store is shared by all models built that way and lives
// until the process ends, so the returned reference stays valid.
rt::LocalStore& fallbackStore() {
    static rt::MemoryStore store;
    return store;
}

} // namespace

// The table is built on the first call. Because an unknown code is returned as it came, showError
// can also be given finished text.
QString Model::errorMessage(const QString& code) {
    static const QHash<QString, QString> messages = {
        {ERROR_INVALID_PROTOCOL, QStringLiteral("Only the following protocols are supported: http, rtmp, rtmpt, "
                                                "rtmpe, rtmpte or none. Please check the src parameter.")},
        {ERROR_MISSING_SRC, QStringLiteral("The 'src' parameter is missing or is empty")},
        {ERROR_UNKNOWN_TYPE, QStringLiteral("The src type cannot be indentified")},
        {ERROR_FILE_NOT_FOUND, QStringLiteral("The file could not be found on the server")},
        {ERROR_UNRECOGNIZED_MEDIA_ITEM_TYPE,
         QStringLiteral("The playlist has supplied a media item with an unrecognized mime-type")},
        {ERROR_FULLSCREEN_NOT_ALLOWED, QStringLiteral("Sorry - Fullscreen mode is not currently allowed for this player")},
        {ERROR_HTTP_LOAD_FAILED, QStringLiteral("The HTTP loading operation failed")},
        {ERROR_BAD_XML, QStringLiteral("The XML returned was invalid and could not be parsed")},
        {ERROR_XML_NOT_BOSS, QStringLiteral("The XML returned did not represent a recognized BOSS metafile")},
        {ERROR_XML_NOT_RSS, QStringLiteral("The XML returned does not conform to the Media RSS standard")},
        {ERROR_LOAD_TIME_OUT, QStringLiteral("Timed-out while trying to load an asset")},
        {ERROR_LIVE_STREAM_TIMEOUT, QStringLiteral("Timed out trying to subscribe to the live stream")},
        {ERROR_CONNECTION_REJECTED, QStringLiteral("The connection attempt was rejected by the server")},
        {ERROR_CONNECTION_FAILED, QStringLiteral("The underlying NetConnection failed. Playback cannot continue")},
        {ERROR_NETSTREAM_FAILED, QStringLiteral("The underlying NetStream failed. Playback cannot continue")},
        {ERROR_TIME_OUT_CONNECTING, QStringLiteral("Timed-out trying to establish a connection to the server")},
    };
    auto it = messages.find(code);
    return it == messages.end() ? code : *it;
}

// Only the eight numbers listed have a code. Test the result for empty before passing it to
// showError, since errorMessage would turn an empty code into an empty message.
QString Model::errorCodeOfMediaError(int number) {
    static const QHash<int, QString> codes = {
        {rt::MediaErrorEvent::INVALID_PROTOCOL, ERROR_INVALID_PROTOCOL},
        {rt::MediaErrorEvent::UNKNOWN_SOURCE_TYPE, ERROR_UNKNOWN_TYPE},
        {rt::MediaErrorEvent::TIME_OUT_CONNECTING, ERROR_TIME_OUT_CONNECTING},
        {rt::MediaErrorEvent::FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
        {rt::MediaErrorEvent::LIVE_STREAM_TIMEOUT, ERROR_LIVE_STREAM_TIMEOUT},
        {rt::MediaErrorEvent::CONNECTION_REJECTED, ERROR_CONNECTION_REJECTED},
        {rt::MediaErrorEvent::NETSTREAM_FAILED, ERROR_NETSTREAM_FAILED},
        {rt::MediaErrorEvent::CONNECTION_FAILED, ERROR_CONNECTION_FAILED},
    };
    return codes.value(number);
}

// Reads the parameters and the stored volume but sends no event and does not look at the source.
// That leaves the creator time to add listeners before calling start().
Model::Model(const QVariantMap& params) {
    _src = param(params, "src", {});
    // Compared with exact case, unlike the flags and the scale mode, which are lowercased first.
    _isOverlay = param(params, "mode", {}) == QLatin1String("overlay");
    _frameColor = param(params, "frameColor", QStringLiteral("333333"));
    _controlbarFontColor = param(params, "fontColor", QStringLiteral("CCCCCC"));
    _themeColor = param(params, "themeColor", QStringLiteral("0395d3"));
    _autoStart = flagParam(params, "autostart", true);
    _loadImage = param(params, "loadImage", QStringLiteral("assets/defaultLoadImage.png"));
    _enableFullscreen = flagParam(params, "enableFullscreen", true);
    _link = param(params, "link", {});
    _embed = param(params, "embed", {});
    _hideControls = flagParam(params, "hideControls", false);
    _title = param(params, "title", {});
    const QString mode = param(params, "scaleMode", {}).toLower();
    // A missing or unknown mode ends in the last branch and means fit.
    if (mode == QLatin1String("stretch"))
        _scaleMode = SCALE_MODE_STRETCH;
    else if (mode == QLatin1String("native"))
        _scaleMode = SCALE_MODE_NATIVE;
    else if (mode == QLatin1String("nativeorsmaller"))
        _scaleMode = SCALE_MODE_NATIVE_OR_SMALLER;
    else
        _scaleMode = SCALE_MODE_FIT;

    // The platform may be absent, and then the volume lives only in the in-memory store.
    auto* p = rt::Platform::currentOrNull();
    _so = Cookie::GET_COOKIE(p ? p->store() : fallbackStore(), VOLUME_STORE);
    _volume = storedVolume(_so->getVar(VOLUME_KEY));
    // Must follow the reading of "hideControls" above, or the bar would count as visible with the
    // default value.
    _controlBarVisible = !_hideControls;
}

Model::~Model() = default;

// A stage that was never set or is already gone counts as not full screen. The prefix test accepts
// longer state names too, such as "fullScreenInteractive".
bool Model::displayIsFullScreen() const {
    auto stage = _stage.lock();
    return stage && stage->displayState().startsWith(QLatin1String("fullScreen"));
}

void Model::debug(const QString& text) {
    if (text.isEmpty())
        return;
    auto* p = rt::Platform::currentOrNull();
    // Without a platform there is no clock, and the line is stamped 0.
    const qint64 ms = p ? p->scheduler().now() : 0;
    // The text is inserted last, so a "%1" inside it is not taken for a placeholder.
    _debugTrace.push_front(QStringLiteral("[%1] %2\n").arg(ms).arg(text));
    while (_debugTrace.size() > size_t(DEBUG_TRACE_LINES))
        _debugTrace.pop_back();
    if (p)
        p->log().write(QStringLiteral("[Player] ") + text);
    // Dispatched directly, after the trace is trimmed, so a handler that reads debugTrace() finds
    // the new line on top.
    rt::Event e(EVENT_UPDATE_DEBUG);
    dispatchEvent(e);
}

// Each stored line already ends in a line break, so joining them is enough. An empty trace gives
// an empty string.
QString Model::debugTrace() const {
    QString out;
    for (const QString& line : _debugTrace)
        out += line;
    return out;
}

void Model::clearDebugTrace() {
    _debugTrace.clear();
    sendEvent(EVENT_UPDATE_DEBUG);
}

void Model::sendEvent(const QString& type) {
    // The sizes are set before the dispatch so that handlers can lay out from them. With 900 x
    // 600, no overlay and the playlist showing, the side takes 290 + 6 = 296, leaving 900 - 296 -
    // 6 = 598 by 600 - 60 - 6 = 534. In overlay mode the same area leaves 894 by 594.
    if (type == EVENT_RESIZE) {
        const double side = _isOverlay ? 0 : (_hasPlaylist && _playlistVisible ? playlistWidth() + 6 : 0);
        _availableVideoWidth = _width - side - 6;
        _availableVideoHeight = _height - (_isOverlay ? 0 : controlbarHeight()) - 6;
    }
    // Progress would soon push everything else out of the bounded trace, and logging
    // EVENT_UPDATE_DEBUG would put a line back into the trace that clearDebugTrace has just
    // emptied.
    if (type != EVENT_PROGRESS && type != EVENT_UPDATE_DEBUG && type != EVENT_TOGGLE_DEBUG)
        debug(type);
    rt::Event e(type);
    dispatchEvent(e);
}

void Model::dispatchData(ModelEvent& e) { dispatchEvent(e); }

// In full screen the available sizes keep their last windowed values and no resize event goes out.
void Model::resizeUnlessFullScreen() {
    if (!displayIsFullScreen())
        sendEvent(EVENT_RESIZE);
}

// The new size is stored even in full screen, so the next resize event sent in a window uses it.
void Model::resize(double width, double height) {
    _width = width;
    _height = height;
    resizeUnlessFullScreen();
}

void Model::start() {
    debug(QStringLiteral("Startup"));
    parseSource();
}

void Model::adStarted() { sendEvent(EVENT_AD_START); }
void Model::adEnded() { sendEvent(EVENT_AD_END); }

void Model::resend(const QString& type, const QVariantMap& data) {
    ModelEvent e(type);
    e.data = data;
    dispatchData(e);
}

void Model::cuePointReached(const QVariantMap& data) { resend(CUEPOINT, data); }
void Model::switchRequested(const QVariantMap& data) { resend(SWITCH_REQUESTED, data); }
void Model::switchAcknowledged(const QVariantMap& data) { resend(SWITCH_ACKNOWLEDGED, data); }
void Model::switchComplete(const QVariantMap& data) { resend(SWITCH_COMPLETE, data); }

void Model::netStreamCreated(const std::shared_ptr<rt::Object>& stream, const QString& name, double start,
                             double length, const std::shared_ptr<const rt::StreamSet>& item) {
    ModelEvent e(EVENT_STREAM_CREATED);
    e.object = stream;
    e.item = item;
    e.name = name;
    e.start = start;
    e.length = length;
    dispatchData(e);
}

void Model::connectionCreated(const std::shared_ptr<rt::Object>& connection, const QString& address,
                              const QVariantList& args) {
    ModelEvent e(EVENT_CONNECTION_CREATED);
    e.object = connection;
    e.address = address;
    e.args = args;
    dispatchData(e);
}

void Model::UIready() {
    debug(QStringLiteral("UI initialized"));
    // Set before parsing: with the flag still false, parseSource would ask for the UI to be loaded
    // a second time.
    _UIready = true;
    parseSource();
}

void Model::switchUp() { sendEvent(EVENT_SWITCH_UP); }
void Model::switchDown() { sendEvent(EVENT_SWITCH_DOWN); }
void Model::playStart() { sendEvent(EVENT_PLAY_START); }
void Model::streamNotFound() { sendEvent(EVENT_STREAM_NOT_FOUND); }

void Model::seek(double seconds) {
    _seekTarget = seconds;
    sendEvent(EVENT_SEEK);
}

void Model::close() { sendEvent(EVENT_CLOSE); }
void Model::stopPlayback() { sendEvent(EVENT_STOP_PLAYBACK); }

void Model::togglePlaylist() {
    // The toggle event goes first, so a handler that changes playlistVisible during it is already
    // counted in the resize that follows. This method does not flip the flag itself.
    sendEvent(EVENT_TOGGLE_PLAYLIST);
    resizeUnlessFullScreen();
}

void Model::progress() { sendEvent(EVENT_PROGRESS); }

void Model::play() {
    // From here on autoStart() is true, even if the parameter said false.
    _autoStart = true;
    sendEvent(EVENT_PLAY);
}

void Model::pause() { sendEvent(EVENT_PAUSE); }
void Model::stop() { sendEvent(EVENT_STOP); }
void Model::enableControls() { sendEvent(EVENT_ENABLE_CONTROLS); }
void Model::disableControls() { sendEvent(EVENT_DISABLE_CONTROLS); }
void Model::showPauseButton() { sendEvent(EVENT_SHOW_PAUSE); }

void Model::bufferFull() {
    _autoStart = true;
    _isBuffering = false;
    sendEvent(EVENT_BUFFER_FULL);
}

void Model::endOfItem() { sendEvent(EVENT_END_OF_ITEM); }

void Model::playlistNotAvailable() {
    showError(ERROR_FULLSCREEN_NOT_ALLOWED);
    sendEvent(EVENT_HIDE_FULLSCREEN);
}

void Model::toggleFullscreen() { sendEvent(EVENT_TOGGLE_FULLSCREEN); }

void Model::toggleClosedCaption() {
    // Flipped before the event, so handlers read the new state.
    _closedCaptionsVisible = !_closedCaptionsVisible;
    sendEvent(EVENT_TOGGLE_CLOSEDCAPTION);
}

void Model::toggleDebugPanel() { sendEvent(EVENT_TOGGLE_DEBUG); }

void Model::toggleShare() {
    sendEvent(EVENT_TOGGLE_LINK);
    resizeUnlessFullScreen();
}

void Model::closeAfterPreview() { sendEvent(EVENT_CLOSE_AFTER_PREVIEW); }

void Model::showControlBar(bool show) {
    // Outside overlay mode the bar is not shown or hidden on request, and hidden controls stay
    // hidden. The branches below send an event only on a real change, so repeated calls are
    // harmless.
    if (!_isOverlay || _hideControls)
        return;
    if (show && !_controlBarVisible) {
        _controlBarVisible = true;
        sendEvent(EVENT_SHOW_CONTROLS);
    } else if (!show && _controlBarVisible) {
        _controlBarVisible = false;
        sendEvent(EVENT_HIDE_CONTROLS);
    }
}

void Model::showError(const QString& code) {
    // Stored before the event, which carries no text of its own.
    _errorMessage = errorMessage(code);
    debug(QStringLiteral("Error: ") + _errorMessage);
    sendEvent(EVENT_SHOW_ERROR);
}

void Model::parseSource() {
    // An empty source is skipped silently: no error is shown and no event is sent.
    if (_src.isEmpty())
        return;
    const SourceRecognizer::Result r = SourceRecognizer::fromSettings().recognize(_src);
    // An unrecognised source leaves the previous type in place.
    if (!r.type.isEmpty())
        _srcType = r.type;
    if (!r.error.isEmpty()) {
        showError(r.error);
        return;
    }
    if (_UIready) {
        debug(QStringLiteral("Src type: ") + _srcType);
        sendEvent(EVENT_NEW_SOURCE);
    } else {
        // Decided only before the UI is loaded; a later source leaves it as it is.
        _hasPlaylist = _srcType == TYPE_MEDIA_RSS;
        sendEvent(EVENT_LOAD_UI);
    }
}

void Model::setCuePointManager(const std::shared_ptr<CuePointManager>& mgr) {
    _cuePointMgr = mgr;
    sendEvent(EVENT_SET_CUEPOINT_MGR);
}

void Model::setIsOverlay(bool v) {
    _isOverlay = v;
    // Outside overlay mode showControlBar does nothing, so a bar hidden earlier has to be brought
    // back here.
    if (!v)
        sendEvent(EVENT_SHOW_CONTROLS);
}

void Model::setIsMultiBitrate(bool v) {
    _isMultiBitrate = v;
    resizeUnlessFullScreen();
}

void Model::setUseAutoDynamicSwitching(bool v) {
    _autoDynamicSwitching = v;
    sendEvent(EVENT_TOGGLE_AUTO_SWITCH);
}

void Model::setTime(double v) {
    _time = std::isnan(v) ? 0 : v;
    sendEvent(EVENT_PROGRESS);
}

void Model::setVolume(double v) {
    // Only a level the phone can play is kept, so the store never holds one the next player must mend.
    _volume = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0;
    _so->setVar(VOLUME_KEY, _volume);
    sendEvent(EVENT_VOLUME_CHANGE);
}

void Model::previewVolume(double v) {
    _volume = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0;
    sendEvent(EVENT_VOLUME_PREVIEW);
}

void Model::setBufferPercentage(double v) {
    if (std::isnan(v)) {
        _bufferPercentage = 0;
        return;
    }
    // Rounds to a whole percent and caps it: 41.5 gives 42, and 130 gives 100. No event is sent,
    // so views pick the value up on a later one.
    _bufferPercentage = std::min(std::floor(v + 0.5), 100.0);
}

void Model::setSrc(const QString& v) {
    _src = v;
    parseSource();
}

void Model::setClosedCaption(const QString& v) {
    _closedCaption = v;
    sendEvent(EVENT_UPDATE_CLOSEDCAPTIONS);
}

void Model::setPlaylistItems(const QVariantList& items) {
    _itemArray = items;
    sendEvent(EVENT_PLAYLIST_ITEMS);
}

rt::TextFormat Model::defaultTextFormat() const {
    rt::TextFormat f(QStringLiteral("PlayerLCD"), std::nullopt, 0xFFFFFFu);
    f.align = rt::TextFormatAlign::CENTER;
    return f;
}

QString Model::timeCode(double seconds) {
    // An unknown length is NaN and shows as "00:00".
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const double h = std::floor(seconds / 3600);
    // For 3725.9 s: h is 1, the rest is 125.9, m is 2 and s is 5, which gives "01:02:05".
    const double rest = std::fmod(seconds, 3600);
    const double m = std::floor(rest / 60);
    const double s = std::floor(std::fmod(rest, 60));
    // Two digits are a minimum, so 100 hours print as "100".
    auto two = [](double v) { return QStringLiteral("%1").arg(qint64(v), 2, 10, QLatin1Char('0')); };
    QString out;
    if (h > 0)
        out = two(h) + QLatin1Char(':');
    return out + two(m) + QLatin1Char(':') + two(s);
}

} // namespace fenmark::player
