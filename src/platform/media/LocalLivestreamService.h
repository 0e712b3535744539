#pragma once
#include "platform/media/LivestreamService.h"

#include <QString>
#include <memory>

namespace rt {

// The stand-in for the live streaming service's player: nothing is fetched and nothing streams.
// It checks what the service would check (a developer key of 128 letters, digits, underscores and
// hyphens, a channel), then, on the scheduler after the load delay, is ready, playing when
// auto-play is on. Without a usable key it refuses to start and says so in the log.
class LocalLivestreamService : public LivestreamService {
public:
    static constexpr int KEY_LENGTH = 128;

    LocalLivestreamService();
    ~LocalLivestreamService() override;

    static bool validKey(const QString& key);

    void start(const LivestreamOptions& options, std::function<void()> ready,
               std::function<void(const QString& why)> refused) override;
    bool started() const override { return started_; }
    void play() override;
    void pause() override;
    bool playing() const override { return playing_; }
    void setVolume(double volume) override;
    double volume() const override { return volume_; }
    void close() override;

    const LivestreamOptions& options() const { return options_; }

private:
    LivestreamOptions options_;
    bool started_ = false;
    bool playing_ = false;
    double volume_ = 1;
    quint64 task_ = 0;
    // Calls waiting on the scheduler see this go when the service does.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace rt
