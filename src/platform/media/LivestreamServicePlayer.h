#pragma once
#include "platform/display/MovieClip.h"
#include "platform/media/LivestreamService.h"

#include <memory>

namespace rt {

// The live streaming service's player as a display object: given the app's top-level display
// object, options (channel and developer key among them), it starts the service's player and calls
// its ready hook once that plays. Play, pause and a volume from 0 to 1 reach the service's player
// once it exists.
class LivestreamServicePlayer : public MovieClip {
public:
    // Settings of the build: the service's developer key (a secret, empty by default: the player
    // then does not start) and the channel.
    static inline const QString DEVELOPER_KEY_SETTING = QStringLiteral("livestreamDeveloperKey");
    static inline const QString CHANNEL_SETTING = QStringLiteral("livestreamChannel");

    // The engine defaults to the local stand-in.
    explicit LivestreamServicePlayer(const std::shared_ptr<DisplayObject>& root,
                                     std::shared_ptr<LivestreamService> service = nullptr);
    ~LivestreamServicePlayer() override;
    QString className() const override { return QStringLiteral("LivestreamServicePlayer"); }

    // Applies the options; with auto-load on the service's player starts loading.
    void setOptions(const LivestreamOptions& options);
    const LivestreamOptions& options() const { return options_; }

    // The service's player exists (it is ready).
    bool hasServicePlayer() const { return service_ && service_->started(); }
    void play();
    void pause();
    void setVolume(double volume);
    double volume() const;
    bool playing() const;
    // Why the service's player did not start; empty while it has not refused.
    const QString& refusal() const { return refusal_; }
    std::shared_ptr<DisplayObject> root() const { return root_.lock(); }
    const std::shared_ptr<LivestreamService>& service() const { return service_; }

protected:
    // The service's player has applied the options, loaded the channel and, with auto-play, started.
    virtual void onPlayerReady() {}

private:
    void load();

    std::weak_ptr<DisplayObject> root_;
    std::shared_ptr<LivestreamService> service_;
    LivestreamOptions options_;
    QString refusal_;
};

} // namespace rt
