/*
 * Declares the state the player's parts share, the names of the events that announce changes to
 * it, and the commands that cause them. Most inline setters only store a value, while those
 * defined in the source file may also correct it, send an event or parse the source. Numbers that
 * are not known yet start as NaN. Construct the model, add listeners, give it a stage and a size,
 * then call start(), and call UIready() once the UI can take a source. Handlers should read
 * details from the getters, as most events carry only their type.
 */
#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/text/TextFormat.h"
#include "player/model/ModelEvent.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <deque>
#include <memory>

namespace rt {
// Stage and StreamSet appear here only behind smart pointers, so a declaration is enough.
class Stage;
struct StreamSet;
}

namespace fenmark {
class Cookie;
}

namespace fenmark::player {

class CuePointManager;

// The multi-bitrate player's state and event hub. Views, controls and the stream controller never
// call each other: they call the model, and the model sends a named event.
class Model : public rt::EventDispatcher {
public:
    // Event types: each equals its constant's name, except the two with data and the captions.
    static inline const QString EVENT_LOAD_UI = QStringLiteral("EVENT_LOAD_UI");
    // Sent by parseSource once UIready() has been called; before that the same parse sends
    // EVENT_LOAD_UI instead.
    static inline const QString EVENT_NEW_SOURCE = QStringLiteral("EVENT_NEW_SOURCE");
    // The available video sizes are recalculated just before this goes out, so handlers can use
    // them at once.
    static inline const QString EVENT_RESIZE = QStringLiteral("EVENT_RESIZE");
    static inline const QString EVENT_PARSE_SRC = QStringLiteral("EVENT_PARSE_SRC");
    // Carries no code or text; handlers read errorMessage().
    static inline const QString EVENT_SHOW_ERROR = QStringLiteral("EVENT_SHOW_ERROR");
    // Sent after the level has been clamped and stored.
    static inline const QString EVENT_VOLUME_CHANGE = QStringLiteral("EVENT_VOLUME_CHANGE");
    // A volume heard while the user still drags it: neither stored nor reported.
    static inline const QString EVENT_VOLUME_PREVIEW = QStringLiteral("EVENT_VOLUME_PREVIEW");
    // Sent by progress() and by each setTime() call, and left out of the debug trace.
    static inline const QString EVENT_PROGRESS = QStringLiteral("EVENT_PROGRESS");
    static inline const QString EVENT_PLAY = QStringLiteral("EVENT_PLAY");
    static inline const QString EVENT_PAUSE = QStringLiteral("EVENT_PAUSE");
    static inline const QString EVENT_STOP = QStringLiteral("EVENT_STOP");
    // The position is not in the event; handlers read seekTarget().
    static inline const QString EVENT_SEEK = QStringLiteral("EVENT_SEEK");
    static inline const QString EVENT_CLOSE = QStringLiteral("EVENT_CLOSE");
    static inline const QString EVENT_BUFFER_FULL = QStringLiteral("EVENT_BUFFER_FULL");
    static inline const QString EVENT_END_OF_ITEM = QStringLiteral("EVENT_END_OF_ITEM");
    // Handlers fetch the new list through playlistItems().
    static inline const QString EVENT_PLAYLIST_ITEMS = QStringLiteral("EVENT_PLAYLIST_ITEMS");
    static inline const QString EVENT_TOGGLE_PLAYLIST = QStringLiteral("EVENT_TOGGLE_PLAYLIST");
    // Sent when an overlay bar reappears, and also each time overlay mode is set to false.
    static inline const QString EVENT_SHOW_CONTROLS = QStringLiteral("EVENT_SHOW_CONTROLS");
    static inline const QString EVENT_HIDE_CONTROLS = QStringLiteral("EVENT_HIDE_CONTROLS");
    static inline const QString EVENT_ENABLE_CONTROLS = QStringLiteral("EVENT_ENABLE_CONTROLS");
    static inline const QString EVENT_DISABLE_CONTROLS = QStringLiteral("EVENT_DISABLE_CONTROLS");
    static inline const QString EVENT_TOGGLE_FULLSCREEN = QStringLiteral("EVENT_TOGGLE_FULLSCREEN");
    static inline const QString EVENT_TOGGLE_LINK = QStringLiteral("EVENT_TOGGLE_LINK");
    static inline const QString EVENT_HIDE_FULLSCREEN = QStringLiteral("EVENT_HIDE_FULLSCREEN");
    static inline const QString EVENT_SHOW_PAUSE = QStringLiteral("EVENT_SHOW_PAUSE");
    static inline const QString EVENT_TOGGLE_DEBUG = QStringLiteral("EVENT_TOGGLE_DEBUG");
    // Sent for each non-empty debug line. A handler must not call debug(), or a command that logs
    // its event, because that would raise this event again without end.
    static inline const QString EVENT_UPDATE_DEBUG = QStringLiteral("EVENT_UPDATE_DEBUG");
    static inline const QString EVENT_CLOSE_AFTER_PREVIEW = QStringLiteral("EVENT_CLOSE_AFTER_PREVIEW");
    static inline const QString EVENT_STOP_PLAYBACK = QStringLiteral("EVENT_STOP_PLAYBACK");
    static inline const QString EVENT_SWITCH_UP = QStringLiteral("EVENT_SWITCH_UP");
    static inline const QString EVENT_SWITCH_DOWN = QStringLiteral("EVENT_SWITCH_DOWN");
    static inline const QString EVENT_TOGGLE_AUTO_SWITCH = QStringLiteral("EVENT_TOGGLE_AUTO_SWITCH");
    static inline const QString EVENT_PLAY_START = QStringLiteral("EVENT_PLAY_START");
    static inline const QString EVENT_AD_START = QStringLiteral("EVENT_AD_START");
    static inline const QString EVENT_AD_END = QStringLiteral("EVENT_AD_END");
    static inline const QString EVENT_SET_CUEPOINT_MGR = QStringLiteral("EVENT_SET_CUEPOINT_MGR");
    static inline const QString EVENT_STREAM_NOT_FOUND = QStringLiteral("EVENT_STREAM_NOT_FOUND");
    // This event and the next travel as ModelEvent, with the connection or stream in its object
    // field.
    static inline const QString EVENT_CONNECTION_CREATED = QStringLiteral("connectionCreated");
    static inline const QString EVENT_STREAM_CREATED = QStringLiteral("netStreamCreated");
    static inline const QString EVENT_TOGGLE_CLOSEDCAPTION = QStringLiteral("TOGGLE_CLOSEDCAPTION");
    // The text differs from the constant's name in more than the prefix, as it ends in the
    // singular. Compare with the constant, not with a typed-out string.
    static inline const QString EVENT_UPDATE_CLOSEDCAPTIONS = QStringLiteral("UPDATE_CLOSEDCAPTION");
    // The stream notifications re-sent under the player framework's own types.
    static inline const QString CUEPOINT = QStringLiteral("cuepoint");
    static inline const QString SWITCH_REQUESTED = QStringLiteral("switchRequested");
    static inline const QString SWITCH_ACKNOWLEDGED = QStringLiteral("switchAcknowledged");
    static inline const QString SWITCH_COMPLETE = QStringLiteral("switchComplete");

    // Source kinds.
    static inline const QString TYPE_AMD_ONDEMAND = QStringLiteral("TYPE_AMD_ONDEMAND");
    static inline const QString TYPE_AMD_LIVE = QStringLiteral("TYPE_AMD_LIVE");
    static inline const QString TYPE_AMD_PROGRESSIVE = QStringLiteral("TYPE_AMD_PROGRESSIVE");
    static inline const QString TYPE_BOSS_STREAM = QStringLiteral("TYPE_BOSS_STREAM");
    static inline const QString TYPE_BOSS_PROGRESSIVE = QStringLiteral("TYPE_BOSS_PROGRESSIVE");
    // The one kind the model itself treats differently: found before the UI is loaded, it sets
    // hasPlaylist(), and a visible playlist then narrows the video area.
    static inline const QString TYPE_MEDIA_RSS = QStringLiteral("TYPE_MEDIA_RSS");
    static inline const QString TYPE_MBR_SMIL = QStringLiteral("TYPE_MBR_SMIL");
    static inline const QString TYPE_UNRECOGNIZED = QStringLiteral("TYPE_UNRECOGNIZED");

    // Scale modes.
    static inline const QString SCALE_MODE_FIT = QStringLiteral("SCALE_MODE_FIT");
    // Chosen by the parameter text "stretch", as the next two are by "native" and
    // "nativeorsmaller". The model only keeps the mode and computes no video size from it.
    static inline const QString SCALE_MODE_STRETCH = QStringLiteral("SCALE_MODE_STRETCH");
    static inline const QString SCALE_MODE_NATIVE = QStringLiteral("SCALE_MODE_NATIVE");
    static inline const QString SCALE_MODE_NATIVE_OR_SMALLER = QStringLiteral("SCALE_MODE_NATIVE_OR_SMALLER");

    // Error codes; showError stores the message of each.
    static inline const QString ERROR_INVALID_PROTOCOL = QStringLiteral("ERROR_INVALID_PROTOCOL");
    static inline const QString ERROR_MISSING_SRC = QStringLiteral("ERROR_MISSING_SRC");
    static inline const QString ERROR_UNKNOWN_TYPE = QStringLiteral("ERROR_UNKNOWN_TYPE");
    static inline const QString ERROR_FILE_NOT_FOUND = QStringLiteral("ERROR_FILE_NOT_FOUND");
    static inline const QString ERROR_UNRECOGNIZED_MEDIA_ITEM_TYPE = QStringLiteral("ERROR_UNRECOGNIZED_MEDIA_ITEM_TYPE");
    static inline const QString ERROR_FULLSCREEN_NOT_ALLOWED = QStringLiteral("ERROR_FULLSCREEN_NOT_ALLOWED");
    static inline const QString ERROR_HTTP_LOAD_FAILED = QStringLiteral("ERROR_HTTP_LOAD_FAILED");
    static inline const QString ERROR_BAD_XML = QStringLiteral("ERROR_BAD_XML");
    static inline const QString ERROR_XML_NOT_BOSS = QStringLiteral("ERROR_XML_NOT_BOSS");
    static inline const QString ERROR_XML_NOT_RSS = QStringLiteral("ERROR_XML_NOT_RSS");
    static inline const QString ERROR_LOAD_TIME_OUT = QStringLiteral("ERROR_LOAD_TIME_OUT");
    static inline const QString ERROR_LIVE_STREAM_TIMEOUT = QStringLiteral("ERROR_LIVE_STREAM_TIMEOUT");
    static inline const QString ERROR_CONNECTION_REJECTED = QStringLiteral("ERROR_CONNECTION_REJECTED");
    static inline const QString ERROR_CONNECTION_FAILED = QStringLiteral("ERROR_CONNECTION_FAILED");
    static inline const QString ERROR_NETSTREAM_FAILED = QStringLiteral("ERROR_NETSTREAM_FAILED");
    static inline const QString ERROR_TIME_OUT_CONNECTING = QStringLiteral("ERROR_TIME_OUT_CONNECTING");
    // The message for an error code; any other text is its own message.
    static QString errorMessage(const QString& code);
    // The error code of a media error number (rt::MediaErrorEvent); empty for numbers the player
    // does not show.
    static QString errorCodeOfMediaError(int number);

    // The player volume store.
    static inline const QString VOLUME_STORE = QStringLiteral("cdnmediaplayer");
    // The store name and this key together locate the saved volume; changing either makes players
    // start from the default again.
    static inline const QString VOLUME_KEY = QStringLiteral("volume");
    // Diagnostic lines kept in the trace; older ones drop off.
    static constexpr int DEBUG_TRACE_LINES = 500;

    // The parameter object: a key counts as missing when absent or holding no value.
    explicit Model(const QVariantMap& params = {});
    ~Model() override;

    // The available video sizes stay NaN until a size has been given here and a resize event has
    // gone out.
    void resize(double width, double height);
    // Listeners must be in place first, since a recognised source sends EVENT_LOAD_UI from within
    // this call.
    void start();
    void adStarted();
    void adEnded();
    void cuePointReached(const QVariantMap& data);
    void switchRequested(const QVariantMap& data);
    void switchAcknowledged(const QVariantMap& data);
    void switchComplete(const QVariantMap& data);
    // A start or length of NaN means not given, because 0 would be a real value.
    void netStreamCreated(const std::shared_ptr<rt::Object>& stream, const QString& name = {},
                          double start = std::nan(""), double length = std::nan(""),
                          const std::shared_ptr<const rt::StreamSet>& item = nullptr);
    void connectionCreated(const std::shared_ptr<rt::Object>& connection, const QString& address,
                           const QVariantList& args = {});
    // Parses the source again, this time to announce it for playback.
    void UIready();
    void switchUp();
    void switchDown();
    void playStart();
    void streamNotFound();
    // Empty text is ignored. Other text goes to the trace with a time stamp and, when a platform
    // exists, to its log.
    void debug(const QString& text);
    void seek(double seconds);
    void close();
    void playClickSound() {}
    void clearDebugTrace();
    void stopPlayback();
    void togglePlaylist();
    void progress();
    void play();
    void pause();
    void stop();
    void enableControls();
    void disableControls();
    void showPauseButton();
    void bufferFull();
    void endOfItem();
    void playlistNotAvailable();
    void toggleFullscreen();
    void toggleClosedCaption();
    void toggleDebugPanel();
    void toggleShare();
    void closeAfterPreview();
    // Has an effect only in overlay mode with controls not hidden by parameter.
    void showControlBar(bool show);
    // Takes an error code or ready-made text, and adds the message to the debug trace as well.
    void showError(const QString& code);
    void parseSource();

    // Accessors.
    void setStage(const std::shared_ptr<rt::Stage>& stage) { _stage = stage; }
    // Asks the stage itself. Resizing depends on this answer, not on the flag behind
    // isFullScreen().
    bool displayIsFullScreen() const;
    const QString& title() const { return _title; }
    const std::shared_ptr<CuePointManager>& cuePointManager() const { return _cuePointMgr; }
    void setCuePointManager(const std::shared_ptr<CuePointManager>& mgr);
    bool isOverlay() const { return _isOverlay; }
    void setIsOverlay(bool v);
    bool isMultiBitrate() const { return _isMultiBitrate; }
    void setIsMultiBitrate(bool v);
    qint32 currentIndex() const { return _currentIndex; }
    // Neither checked against maxIndex nor announced; callers keep the index in range.
    void setCurrentIndex(qint32 v) { _currentIndex = v; }
    qint32 maxIndex() const { return _maxIndex; }
    void setMaxIndex(qint32 v) { _maxIndex = v; }
    static constexpr int controlMarginLeft() { return 6; }
    static constexpr int controlMarginRight() { return 6; }
    static constexpr int controlSpacing() { return 4; }
    bool useAutoDynamicSwitching() const { return _autoDynamicSwitching; }
    void setUseAutoDynamicSwitching(bool v);
    double seekTarget() const { return _seekTarget; }
    // Only stores the target. Use seek() to store it and tell the listeners.
    void setSeekTarget(double v) { _seekTarget = v; }
    double time() const { return _time; }
    // NaN becomes 0, and each call sends a progress event.
    void setTime(double v);
    bool hideControls() const { return _hideControls; }
    // Newest line first.
    QString debugTrace() const;
    bool isFullScreen() const { return _isFullScreen; }
    // Stores what the caller reports; it neither switches the display nor sends an event.
    void setIsFullScreen(bool v) { _isFullScreen = v; }
    bool isLive() const { return _isLive; }
    void setIsLive(bool v) { _isLive = v; }
    QString timeAsTimeCode() const { return timeCode(_time); }
    // A length still unknown reads "00:00".
    QString streamLengthAsTimeCode() const { return timeCode(_streamLength); }
    double streamLength() const { return _streamLength; }
    void setStreamLength(double v) { _streamLength = v; }
    double volume() const { return _volume; }
    void setVolume(double v);
    // The volume during a drag: applied, not stored; setVolume at the drag's end stores it once.
    void previewVolume(double v);
    bool isBuffering() const { return _isBuffering; }
    void setIsBuffering(bool v) { _isBuffering = v; }
    const QString& share() const { return _link; }
    const QString& embed() const { return _embed; }
    // True when at least one of the two texts is there.
    bool hasShareOrEmbed() const { return !_link.isEmpty() || !_embed.isEmpty(); }
    double bufferPercentage() const { return _bufferPercentage; }
    // Rounded to whole percent and capped at 100; NaN becomes 0.
    void setBufferPercentage(double v);
    double bufferLength() const { return _bufferLength; }
    void setBufferLength(double v) { _bufferLength = v; }
    // The colour is kept as hex text without a prefix and parsed on each read: "0395d3" gives
    // 0x0395D3. Text that is not hex gives 0, which is black.
    quint32 frameColor() const { return _frameColor.toUInt(nullptr, 16); }
    quint32 themeColor() const { return _themeColor.toUInt(nullptr, 16); }
    static constexpr quint32 backgroundColor() { return 0x000000; }
    double width() const { return _width; }
    double height() const { return _height; }
    double availableVideoWidth() const { return _availableVideoWidth; }
    double availableVideoHeight() const { return _availableVideoHeight; }
    const QString& scaleMode() const { return _scaleMode; }
    // Takes the value unchecked and sends no event, so pass one of the SCALE_MODE constants.
    void setScaleMode(const QString& v) { _scaleMode = v; }
    // A visible playlist takes this width plus a gap of 6, so 296 in all, from the video outside
    // overlay mode.
    static constexpr int playlistWidth() { return 290; }
    static constexpr int controlbarHeight() { return 60; }
    const QString& src() const { return _src; }
    // Parses at once, even when the value is unchanged. An empty value is stored but announces
    // nothing.
    void setSrc(const QString& v);
    bool playlistVisible() const { return _playlistVisible; }
    // Does not send a resize; the video area follows at the next one, such as the one
    // togglePlaylist() ends with.
    void setPlaylistVisible(bool v) { _playlistVisible = v; }
    // The last message shown, kept until another error replaces it. The static overload looks a
    // code up instead.
    const QString& errorMessage() const { return _errorMessage; }
    static constexpr quint32 videoBackgroundColor() { return 0x242424; }
    static constexpr quint32 controlbarOverlayColor() { return 0x0E0E0E; }
    rt::TextFormat defaultTextFormat() const;
    double maxBandwidth() const { return _maxBandwidth; }
    void setMaxBandwidth(double v) { _maxBandwidth = v; }
    double bytesLoaded() const { return _bytesLoaded; }
    void setBytesLoaded(double v) { _bytesLoaded = v; }
    double bytesTotal() const { return _bytesTotal; }
    void setBytesTotal(double v) { _bytesTotal = v; }
    double currentStreamBitrate() const { return _currentStreamBitrate; }
    void setCurrentStreamBitrate(double v) { _currentStreamBitrate = v; }
    const QString& closedCaption() const { return _closedCaption; }
    void setClosedCaption(const QString& v);
    // Starts from the "autostart" parameter but turns true for good after play() or bufferFull().
    bool autoStart() const { return _autoStart; }
    const QString& loadImage() const { return _loadImage; }
    bool enableFullscreen() const { return _enableFullscreen; }
    // The fixed control-bar font colour; the "fontColor" parameter is kept beside it.
    static constexpr quint32 fontColor() { return 0xCCCCCC; }
    const QString& controlbarFontColor() const { return _controlbarFontColor; }
    bool hasPlaylist() const { return _hasPlaylist; }
    const QString& srcType() const { return _srcType; }
    bool closedCaptionsVisible() const { return _closedCaptionsVisible; }
    const QVariantList& playlistItems() const { return _itemArray; }
    void setPlaylistItems(const QVariantList& items);
    // Named apart from UIready(), which is the command that sets this flag.
    bool UIreadyFlag() const { return _UIready; }
    bool controlBarVisible() const { return _controlBarVisible; }

    // hh:mm:ss, the hours left out when 0; 65.9 s gives "01:05".
    static QString timeCode(double seconds);

private:
    // The common path for events without data: it updates the sizes on a resize, logs the type and
    // then dispatches.
    void sendEvent(const QString& type);
    void resizeUnlessFullScreen();
    void dispatchData(ModelEvent& e);
    // The stream notifications go out under their own types, without a debug line.
    void resend(const QString& type, const QVariantMap& data);

    // Weak, so the model does not keep the stage alive; lock it before each use.
    std::weak_ptr<rt::Stage> _stage;
    QString _src;
    bool _isOverlay = false;
    bool _hideControls = false;
    QString _frameColor;
    QString _themeColor;
    QString _controlbarFontColor;
    // NaN until the first resize(), and sizes derived from it are then NaN too.
    double _width = std::nan("");
    double _height = std::nan("");
    QString _errorMessage;
    // The last type recognised, which can outlast a later source that fails.
    QString _srcType;
    bool _hasPlaylist = false;
    double _volume = 1;
    // Opened once in the constructor and reused for each volume write, so setVolume relies on it
    // being set.
    std::shared_ptr<Cookie> _so;
    QString _scaleMode;
    bool _isLive = false;
    double _seekTarget = std::nan("");
    QVariantList _itemArray;
    bool _UIready = false;
    bool _autoStart = true;
    QString _loadImage;
    bool _enableFullscreen = true;
    // The last state requested of an overlay bar, which is how showControlBar drops repeated
    // requests.
    bool _controlBarVisible = true;
    bool _playlistVisible = false;
    QString _link, _embed;
    std::deque<QString> _debugTrace; // newest first, bounded
    double _time = std::nan("");
    double _streamLength = std::nan("");
    bool _isBuffering = false;
    double _bufferPercentage = 0;
    double _maxBandwidth = std::nan("");
    double _currentStreamBitrate = std::nan("");
    bool _isFullScreen = false;
    double _bytesLoaded = std::nan("");
    double _bytesTotal = std::nan("");
    bool _autoDynamicSwitching = true;
    bool _isMultiBitrate = false;
    qint32 _maxIndex = 0;
    qint32 _currentIndex = 0;
    double _bufferLength = std::nan("");
    double _availableVideoWidth = std::nan("");
    double _availableVideoHeight = std::nan("");
    // Shared ownership: the manager lives at least until another is set or the model is destroyed.
    std::shared_ptr<CuePointManager> _cuePointMgr;
    bool _closedCaptionsVisible = false;
    QString _closedCaption;
    QString _title;
};

} // namespace fenmark::player
