/*
 * Presents one video player both as a clip in the display list and as a playback interface.
 * Commands go to a shared model, whose events return through the private handlers and leave as the
 * events named by the constants. Most view pointers stay null until the model asks for the user
 * interface, so callers must expect null from their accessors. Closing stops the views' work,
 * while deinit() is a separate step that only detaches listeners.
 */
#pragma once
#include "platform/media/VideoPlayerInterface.h"
#include "toolkit/components/BaseMovieClip.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace rt {
class Shape;
class Sprite;
class Timer;
class VideoPlayerEvent;
} // namespace rt

namespace fenmark::player {

class AdManager;
class BackgroundView;
class BufferingView;
class ControlbarView;
class ErrorDisplayView;
class Model;
class VideoView;

// The self-contained multi-bitrate video player: it makes its model from the parameter object,
// builds its views when the model asks for them, relays the model's events as its own and keeps
// a player state. Every model event is handled inside the call that caused it.
class KorMultiPlayer : public BaseMovieClip, public rt::VideoPlayerInterface {
public:
    static inline const QString EVENT_CLOSE = QStringLiteral("eventClose");
    static inline const QString EVENT_MUTE = QStringLiteral("eventMute");
    static inline const QString EVENT_PAUSE = QStringLiteral("eventPause");
    // The other events it sends.
    static inline const QString VOLUME_CHANGED = QStringLiteral("volumeChanged");
    // Differs from "volumeChanged" in more than spelling: this event carries the volume as its
    // value, the other carries none, and a change of volume sends both.
    static inline const QString VOLUME_CHANGE = QStringLiteral("volumechange");
    // Sent only when the model is set to start by itself.
    static inline const QString PLAY_START = QStringLiteral("playStart");
    static inline const QString END_OF_ITEM = QStringLiteral("endOfItem");
    static inline const QString RESIZE = QStringLiteral("resize");
    static inline const QString TOGGLE_FULLSCREEN = QStringLiteral("toggleFullscreen");
    // Sent only when the state really changes, with the new state as its value.
    static inline const QString STATE_CHANGE = QStringLiteral("statechange");

    // Player states, the data of "statechange".
    static inline const QString STATE_WAITING = QStringLiteral("waiting");
    // Entered together with "playStart", and so only with autostart.
    static inline const QString STATE_START_NEW_ITEM = QStringLiteral("startnewitem");
    static inline const QString STATE_PLAYING = QStringLiteral("playing");
    // A full buffer does not lead out of this state; the model's play event does.
    static inline const QString STATE_PAUSED = QStringLiteral("paused");
    // Entered when the model stops playback. The end of an item is relayed as an event and does
    // not set this by itself.
    static inline const QString STATE_COMPLETE = QStringLiteral("complete");

    static constexpr double DEFAULT_WIDTH = 774;
    static constexpr double DEFAULT_HEIGHT = 473;
    static constexpr int TIMER_MS = 5000;
    // The parameter holding the comma list of plug-in module names.
    static inline const QString PLUGINS = QStringLiteral("plugins");

    // Parameters: the model's keys ("src", "mode", "autostart", "title", "scaleMode", ...) and
    // "plugins".
    KorMultiPlayer(double width = DEFAULT_WIDTH, double height = DEFAULT_HEIGHT, const QVariantMap &params = {});
    // Defined in the source file, where rt::Timer is a complete type, as destroying the unique_ptr
    // member requires.
    ~KorMultiPlayer() override;
    QString className() const override { return QStringLiteral("KorMultiPlayer"); }

    // rt::VideoPlayerInterface
    void enableControls() override;
    void disableControls() override;
    // Null until the views are built, as is video().
    std::shared_ptr<rt::MovieClip> adMC() const override { return _adMC; }
    double volume() const override;
    QRectF getAdRectangle() const override;
    std::shared_ptr<rt::DisplayObject> video() const override;
    double duration() const override;
    // The model's time without its fraction, held within the range of int; 0 when the time is not
    // finite.
    int position() const override;
    void setNewSource(const QString &url) override;
    void startPlayback() override;
    void stopPlayback() override;
    // Asks the model to close. The player shuts down and sends "eventClose" when the model's own
    // close event arrives.
    void close() override;
    void pausePlayback() override;
    void resumePlayback() override;
    void debug(const QVariantList &args) override;
    // Negative or non-finite sizes count as 0. The size is remembered and applied again by
    // startPlayback().
    void resizeTo(double width, double height) override;
    // A copy of the list. It includes modules that are not plug-ins and plug-ins refused for their
    // framework version.
    std::vector<std::shared_ptr<rt::DisplayObject>> plugins() const override { return _plugins; }
    QVariantMap parameters() const override { return _params; }
    double currentBitrate() const override;
    bool fullScreen() const override { return false; }
    bool captionsActive() const override { return false; }
    bool hasCaptions() const override { return false; }
    bool hasVideo() const override { return true; }
    bool hasAudio() const override { return true; }
    int itemCount() const override { return 1; }
    int itemsPlayed() const override { return 0; }
    int playerWidth() const override;
    int playerHeight() const override;
    int contentWidth() const override;
    int contentHeight() const override;
    QString contentTitle() const override { return {}; }
    QString contentURL() const override { return _filename; }
    bool advertisingMode() const override { return _advertisingMode; }
    void setAdvertisingMode(bool on) override;
    // Not a plain query: a successful lookup also makes the clip visible.
    std::shared_ptr<rt::DisplayObject> getSpriteById(const QString &id) override;
    void addCuePoint(const QVariantMap &cuePoint) override;
    // This and the next three are second names for the playback calls above, so both sets behave
    // alike.
    void pausePlayer() override { pausePlayback(); }
    void resumePlayer() override { resumePlayback(); }
    void startPlayer() override { startPlayback(); }
    void stopPlayer() override { stopPlayback(); }

    // The advertising hook: its "adStart" and "adEnd" reach the model, its cue point manager too.
    void setAdManager(const std::shared_ptr<AdManager> &manager);
    const std::shared_ptr<AdManager> &adManager() const { return _adManager; }
    // Releases every listener that construction attached to the model and to the player.
    void deinit();

    // For tests and diagnostics.
    const std::shared_ptr<Model> &model() const { return _model; }
    const QString &state() const { return _state; }
    const std::shared_ptr<ControlbarView> &controlbar() const { return _controlbar; }
    const std::shared_ptr<BackgroundView> &background() const { return _background; }
    const std::shared_ptr<BufferingView> &bufferingView() const { return _bufferingView; }
    const std::shared_ptr<VideoView> &videoView() const { return _videoView; }
    const std::shared_ptr<ErrorDisplayView> &errorDisplay() const { return _errorDisplay; }
    const std::shared_ptr<rt::MovieClip> &linearAdMC() const { return _linearAdMC; }
    const std::shared_ptr<rt::Sprite> &videoHolder() const { return _videoHolder; }
    const std::shared_ptr<rt::Sprite> &pluginContainer() const { return _plugin_container; }
    const QVariantList &cuePoints() const { return _cuePoints; }
    const QStringList &pluginFiles() const { return _pluginFiles; }
    // Counts initialised plug-ins only, so it can be lower than the number of names in
    // pluginFiles().
    int pluginsLoaded() const { return _pluginsLoaded; }
    bool closed() const { return _closed; }

protected:
    // Passes the stage to the model the first time there is one.
    void runOnLoad() override;

private:
    // Sends the remembered size to the model; the work on the player's side follows in onResize().
    void resize();
    void setState(const QString &state);
    void relay(const QString &type);
    void buildViews();
    void placeVideoHolder();
    void loadPlugins();
    void loadPlugin(const QString &name);
    void pluginReady();
    // True only for two versions of three parts each, with all parts equal.
    static bool versionsMatch(const QString &plugin, const QString &framework);
    // Stops what a closed player would otherwise keep doing: the stream controller's poll,
    // stream and connection, and the buffering animation.
    void shutDown();

    // Model events.
    void onLoadUI(rt::Event &);
    void onToggleFullscreen(rt::Event &);
    void onResize(rt::Event &);
    void onPlayStart(rt::Event &);
    void onVolumeChange(rt::Event &);
    void onEndOfItem(rt::Event &);
    void onBufferFull(rt::Event &);
    void onPause(rt::Event &);
    void onPlay(rt::Event &);
    void onStopPlayback(rt::Event &);
    void onConnectionCreated(rt::Event &);
    void onStreamCreated(rt::Event &);
    void onStreamNotice(rt::Event &);
    void onClose(rt::Event &);
    // The player's own.
    void onPointerMove(rt::Event &);
    void onPluginDebug(rt::Event &);
    void onAdStart(rt::Event &);
    void onAdEnd(rt::Event &);

    // Made first in the constructor and never replaced, so it is used without null checks. The
    // views share it.
    std::shared_ptr<Model> _model;
    // This and the next four are null until buildViews(), which fills them together.
    std::shared_ptr<ControlbarView> _controlbar;
    std::shared_ptr<BackgroundView> _background;
    std::shared_ptr<BufferingView> _bufferingView;
    std::shared_ptr<VideoView> _videoView;
    std::shared_ptr<rt::DisplayObject> _video;
    // Made in the constructor, and raised above the other views once they are built.
    std::shared_ptr<ErrorDisplayView> _errorDisplay;
    std::shared_ptr<rt::MovieClip> _adMC;
    std::unique_ptr<rt::Timer> _timer;
    // Both sizes pass through usableSize() before they are stored, so they are finite and not
    // negative.
    double _lastWidth = DEFAULT_WIDTH;
    double _lastHeight = DEFAULT_HEIGHT;
    QVariantMap _params;
    // Null while no manager is set.
    std::shared_ptr<AdManager> _adManager;
    bool _advertisingMode = false;
    QVariantList _cuePoints;
    QString _filename;
    // A child of the video holder, hidden except during advertising or after getSpriteById()
    // returned it.
    std::shared_ptr<rt::MovieClip> _linearAdMC;
    QVariantMap _metadata;
    // Null when the parameters list no plug-ins. Otherwise a hidden parent for the loaded modules.
    std::shared_ptr<rt::Sprite> _plugin_container;
    // Trimmed names with their extension, complete before the first module is loaded.
    QStringList _pluginFiles;
    int _pluginsLoaded = 0;
    // Holds the modules alive along with the container, in the order they were loaded.
    std::vector<std::shared_ptr<rt::DisplayObject>> _plugins;
    QString _pluginsStr;
    // Empty until the first state is set.
    QString _state;
    std::shared_ptr<rt::Sprite> _videoHolder;
    std::shared_ptr<rt::Shape> _videoHolderExtent; // the holder's size, never drawn or hit
    bool _stageGiven = false;
    // Never set back to false, which is what limits shutDown() to a single run.
    bool _closed = false;
};

} // namespace fenmark::player
