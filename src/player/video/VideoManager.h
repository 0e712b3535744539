#pragma once
#include "platform/core/Object.h"
#include "platform/display/MovieClip.h"
#include "platform/time/Scheduler.h"
#include "player/video/VideoDocument.h"

#include <QString>
#include <memory>
#include <vector>

namespace rt {
class Event;
class MouseEvent;
class Stage;
} // namespace rt

namespace fenmark {

namespace player {
class AMSPlayer;
class KorMultiPlayer;
} // namespace player

// The one launcher of videos, live streams and the live radio: a landscape overlay over the whole
// app, a header strip with the title and Done beside one player chosen by a type keyword. The app
// stays in portrait coordinates; every overlay element is turned a quarter clockwise about its own
// top-left corner, so the overlay reads upright with the phone's right edge up.
class VideoManager : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    struct Launch {
        QString url;
        QString title;
        QString type;
    };

    static constexpr double HEADER_THICKNESS = 43;
    static constexpr double _DEFAULT_PLAYER_WIDTH = 640;
    static constexpr double _DEFAULT_PLAYER_HEIGHT = 360;
    static inline const QString CLOSE_VIDEO = QStringLiteral("RiziDidu/Video/CloseVideo");
    static inline const QString CLOSE_RADIO = QStringLiteral("RiziDidu/Radio/CloseVideo");
    static inline const QString MUTE_BUTTON = QStringLiteral("RiziDidu/VideoPlayer/MuteButton");
    static inline const QString PAUSE_BUTTON = QStringLiteral("RiziDidu/VideoPlayer/PauseButton");

    explicit VideoManager(SingletonKey);
    VideoManager(); // refused: the single instance comes from getInstance()
    ~VideoManager() override;
    static std::shared_ptr<VideoManager> getInstance();

    // The document object; the caller sets it before every launch.
    VideoDocument* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<VideoDocument>& d) { _docClass = d; }

    // Player types: "kamp" (multi-bitrate), "ams" (live stream with picture), "radio" (without); any
    // other keyword opens the header alone. False when the launch was refused (an overlay is shown,
    // or there is no document object).
    virtual bool launchVideo(const QString& url, const QString& title = QStringLiteral("Live Video"),
                             const QString& type = QStringLiteral("kamp"));
    // The blue full-screen background, under the header; every close removes it.
    void addBlueBG();
    // Tear the overlay down now (the multi-bitrate player's, the live player's).
    void removeVideo();
    void removeAMS();
    // Switches the stage between normal and full-screen display; nothing in the app attaches it.
    void managePlayerToggleFullscreen();

    // An overlay is shown; launches are refused while true.
    bool videoAdded = false;
    // A close was asked for from inside an event handler; the overlay goes on the next turn.
    bool closing() const { return closeTask_ != 0; }
    // The overlays opened, oldest first.
    const std::vector<Launch>& launches() const { return launches_; }

    std::shared_ptr<rt::MovieClip> header;
    std::shared_ptr<rt::MovieClip> blueBG;
    // The multi-bitrate player of the overlay shown.
    const std::shared_ptr<player::KorMultiPlayer>& kamp() const { return _kamp; }
    // The live stream or radio player of the overlay shown.
    const std::shared_ptr<player::AMSPlayer>& ams() const { return _ams; }
    // The name the overlay's player has in the display tree, whichever kind it is.
    static inline const QString PLAYER_NAME = QStringLiteral("videoPlayer");

protected:
    void addKampPlayer(const QString& url, const QString& title = {});
    void addAmsPlayer(bool withPicture, const QString& url, const QString& title = {});
    void killKamp();
    void killAms();

    void mouseHandler(rt::MouseEvent& e);
    void managePlayerClose(rt::Event& e);
    void managePlayerCloseAms(rt::Event& e);
    void manageMute(rt::Event& e);
    void managePause(rt::Event& e);
    void manageFullScreen(rt::Event& e);
    void manageResize(rt::Event& e);

    std::weak_ptr<VideoDocument> _docClass;
    double _playerWidth = _DEFAULT_PLAYER_WIDTH;
    double _playerHeight = _DEFAULT_PLAYER_HEIGHT;
    std::shared_ptr<player::KorMultiPlayer> _kamp;
    std::shared_ptr<player::AMSPlayer> _ams;

private:
    void addHeader(const QString& title);
    // Every close, wherever it is asked for: one analytics event, the teardown on the next turn.
    void requestClose();
    void finishClose();
    void cancelPendingClose();
    void endOverlay();
    void removeBlueBG();
    // The header and the player, where shown.
    std::vector<const rt::DisplayObject*> overlayParts() const;
    void track(const QString& label);
    rt::Stage* stage() const;
    void place(rt::DisplayObject& o, double x) const;

    QString type_; // the type of the overlay shown
    std::weak_ptr<rt::Stage> fullScreenStage_;
    rt::Scheduler::TaskId closeTask_ = 0;
    std::vector<Launch> launches_;
};

} // namespace fenmark
