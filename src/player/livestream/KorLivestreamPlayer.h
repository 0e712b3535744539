#pragma once
#include "platform/media/LivestreamServicePlayer.h"

#include <memory>

namespace rt {
class MouseEvent;
class Timer;
} // namespace rt

namespace fenmark::player {

class LivestreamControlsBar;

// The live streaming service's player with the app's options, channel and developer key, and the
// app's own bar over its bottom edge, which hides 5 s after the player arrives and shows while the
// pointer is over the player. Sends EVENT_CLOSE from the bar's close button. Nothing in the app
// makes one: the live streams play in the live stream player.
class KorLivestreamPlayer : public rt::LivestreamServicePlayer {
public:
    static inline const QString EVENT_CLOSE = QStringLiteral("eventClose");
    static inline const QString DEFAULT_CHANNEL = QStringLiteral("THEFENMARKCHAMPIONSHIP");
    static constexpr double WIDTH = 450;
    static constexpr double HEIGHT = 248;
    static constexpr int HIDE_MS = 5000;

    // An empty channel means the channel setting, and without one the championship's channel. The
    // developer key comes from the settings. The service engine defaults to the local stand-in.
    KorLivestreamPlayer(const std::shared_ptr<rt::DisplayObject> &root, const QString &channel = {},
                        const QString &title = {}, std::shared_ptr<rt::LivestreamService> service = nullptr);
    ~KorLivestreamPlayer() override;
    QString className() const override { return QStringLiteral("KorLivestreamPlayer"); }

    const std::shared_ptr<LivestreamControlsBar> &controlsBar() const { return controlsBar_; }
    const QString &title() const { return _title; }
    bool muted() const { return _muted; }
    bool isPlaying() const { return _playing; }
    bool timerRunning() const;

protected:
    virtual void runOnLoad();
    virtual void runOnUnload();
    void onPlayerReady() override;
    void manageBarClose(rt::Event &);
    void manageBarFullscreen(rt::Event &);
    void manageBarMute(rt::Event &);
    void manageBarPause(rt::Event &);
    void manageBarPlay(rt::Event &);
    void manageMouseMove(rt::MouseEvent &e);
    void manageTimer(rt::Event &);

private:
    void manageAdded(rt::Event &);
    void manageRemoved(rt::Event &);
    void stopListeningToBar();

    std::shared_ptr<LivestreamControlsBar> controlsBar_;
    std::unique_ptr<rt::Timer> _timer;
    QString _title;
    bool _muted = false;
    bool _playing = true;
    std::weak_ptr<rt::DisplayObject> _listeningStage;
};

} // namespace fenmark::player
