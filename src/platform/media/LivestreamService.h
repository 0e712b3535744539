#pragma once
#include <QString>
#include <functional>

namespace rt {

// What the live streaming service's player is given: its own controls and overlays, the busy
// spinner, loading, size, the channel and the developer key.
struct LivestreamOptions {
    bool interference = true;
    bool textOverlay = true;
    bool powerButton = true;
    bool volumeOverlay = true;
    bool thumbnail = true;
    bool playButton = true;
    bool pauseButton = true;
    bool muteButton = true;
    bool fullscreenButton = true;
    bool spinner = true;
    int spinnerSize = 40;
    bool autoLoad = false;
    int loadDelayMs = 0;
    bool autoPlay = false;
    double width = 320;
    double height = 240;
    QString channel;
    QString developerKey; // a secret: never logged
};

// The engine behind a LivestreamServicePlayer: it starts the service's player for a channel,
// reports when it is ready (or why it is not), and plays, pauses and sets the volume.
class LivestreamService {
public:
    virtual ~LivestreamService() = default;

    // Calls ready once the player has applied the options, loaded the channel and, with auto-play,
    // started it; calls refused with the reason when it will not start. Neither is called inside
    // start(), nor after close().
    virtual void start(const LivestreamOptions& options, std::function<void()> ready,
                       std::function<void(const QString& why)> refused) = 0;
    virtual bool started() const = 0; // ready and not closed
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool playing() const = 0;
    virtual void setVolume(double volume) = 0; // 0 to 1
    virtual double volume() const = 0;
    virtual void close() = 0;
};

} // namespace rt
