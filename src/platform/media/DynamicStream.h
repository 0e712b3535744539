#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/media/StreamSet.h"

#include <QImage>
#include <QString>
#include <memory>

namespace rt {

class CdnConnection;
class VideoSink;

// Counters for tests, benches and the debug log.
struct StreamStats {
    qint64 framesDecoded = 0;
    qint64 framesShown = 0;        // delivered to the video sink
    qint64 audioFrames = 0;        // sample frames given to the audio output
    qint64 firstFrameMs = -1;      // from play() to the first picture (or first sound without picture)
    int videoWidth = 0;            // of the decoded pictures
    int videoHeight = 0;
    bool hasAudioOutput = false;   // sound reaches a device
};

// A stream on a CdnConnection: one stream by name, or a multi-bitrate set that switches between its
// renditions. Decoding runs off the app thread; pictures reach the attached VideoSink on the app
// thread.
//
// Sends NetStatusEvent::NET_STATUS (codes listed there), NetStatusEvent::PLAY_STATUS
// ("NetStream.Play.TransitionComplete", "NetStream.Play.Complete"), and StreamDataEvent's METADATA,
// END, STREAM_LENGTH, CUE_POINT, SUBSCRIBE_ATTEMPT, SWITCH_REQUESTED, SWITCH_ACKNOWLEDGED,
// SWITCH_COMPLETE and DEBUG.
class DynamicStream : public EventDispatcher {
public:
    ~DynamicStream() override = default;

    // name: stream name on the connection's application, with "?auth" if any; in progressive mode,
    // the file's http address.
    virtual void play(const QString& name) = 0;
    virtual void playSet(const StreamSet& set) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void seek(double seconds) = 0;
    // Stops and joins everything the stream started; no event follows. Safe to call twice.
    virtual void close() = 0;

    // Gain = volume x sound level, each 0 to 1.
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    virtual void setSoundLevel(double level) = 0;
    virtual double soundLevel() const = 0;

    // Seconds buffered before play starts or resumes after the buffer ran empty.
    virtual void setMaxBufferLength(double seconds) = 0;
    virtual double maxBufferLength() const = 0;
    // On: start after a short buffer, then grow it to the maximum.
    virtual void setUseFastStartBuffer(bool on) = 0;
    virtual bool useFastStartBuffer() const = 0;
    // Query text added to live stream names ("token=abc"); present but empty by default.
    virtual bool hasLiveStreamAuthParams() const = 0;
    virtual void setLiveStreamAuthParams(const QString& params) = 0;
    virtual QString liveStreamAuthParams() const = 0;
    // On: pause and resume send "NetStream.Pause.Notify"/"NetStream.Unpause.Notify" for progressive too.
    virtual void setReportPausesForProgressive(bool on) = 0;
    virtual bool reportPausesForProgressive() const = 0;

    // Multi-bitrate switching.
    virtual void switchUp() = 0;
    virtual void switchDown() = 0;
    virtual void setManualSwitchMode(bool manual) = 0;
    virtual bool manualSwitchMode() const = 0;
    virtual int renderingIndex() const = 0; // -1 before a set plays
    virtual double bandwidth() const = 0;   // kbit/s, measured

    // Single streams: bytes per second, measured maximum and at playback.
    virtual double maxBytesPerSecond() const = 0;
    virtual double playbackBytesPerSecond() const = 0;

    virtual double time() const = 0;         // seconds
    virtual double bufferLength() const = 0; // seconds buffered ahead of time()
    virtual double bufferTime() const = 0;   // seconds the buffer aims at
    virtual double bytesLoaded() const = 0;
    virtual double bytesTotal() const = 0;
    virtual bool isProgressive() const = 0;
    virtual std::shared_ptr<CdnConnection> connection() const = 0;

    // The picture goes to the sink (held weakly); nullptr detaches. The last picture stays readable.
    virtual void attachVideo(const std::shared_ptr<VideoSink>& sink) = 0;
    virtual QImage lastFrame() const = 0;
    virtual StreamStats stats() const = 0;
};

using DynamicStreamPtr = std::shared_ptr<DynamicStream>;

} // namespace rt
