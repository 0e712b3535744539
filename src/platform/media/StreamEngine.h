#pragma once
#include "platform/media/RtmpSession.h"

#include <QImage>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace rt {

class AudioOutput;

// The working part of one stream: a reader thread (librtmp or HTTP into libavformat, packets into a
// buffer) and a decoder thread (libavcodec, pictures converted, sound resampled into the audio
// output, both paced by the clock). Callbacks run on those threads; the owner posts them on.
class StreamEngine {
public:
    struct Source {
        bool rtmp = false;
        RtmpSession::Target target; // rtmp: the session, playpath included
        QString url;                // http
        bool live = false;
    };
    struct Callbacks {
        std::function<void(const QString& code, const QString& level, const QString& description)> status;
        std::function<void(int number, const QString& text)> error;
        std::function<void(const QVariantMap& metadata)> metadata;
        std::function<void(const QImage& frame, double time, int generation)> frame;
        std::function<void()> end;
        std::function<void(const QString& text)> debug;
        std::function<void()> resubscribe; // a live stream broke off and is asked for again
    };
    struct Timing {
        int connectTimeoutMs = 8000; // opening the source
        int readTimeoutMs = 10000;   // longest silence once open
        int liveTimeoutMs = 10000;   // a live stream's first picture or sound
    };

    StreamEngine(Callbacks callbacks, AudioOutput* audio, Timing timing);
    ~StreamEngine();
    StreamEngine(const StreamEngine&) = delete;
    StreamEngine& operator=(const StreamEngine&) = delete;

    void start(const Source& source, double startSeconds);
    void stop(); // joins both threads
    void setPaused(bool paused);
    void seek(double seconds);
    // Goes on from the current time with another source (a multi-bitrate switch); the generation
    // given comes back with the frames of the new source.
    void switchTo(const Source& source, int generation);
    void setMaxBuffer(double seconds);
    void setStartBuffer(double seconds);

    double time() const { return time_.load(); }
    double bufferLength() const { return bufferLength_.load(); }
    double bufferTime() const { return bufferTime_.load(); }
    double bytesLoaded() const { return double(bytesLoaded_.load()); }
    double bytesTotal() const { return double(bytesTotal_.load()); }
    double maxBytesPerSecond() const { return maxBps_.load(); }
    double playbackBytesPerSecond() const { return playBps_.load(); }
    qint64 framesDecoded() const { return framesDecoded_.load(); }
    qint64 audioFrames() const { return audioFrames_.load(); }
    bool bufferFull() const { return bufferFullFlag_.load(); }
    qint64 firstSoundMs() const { return firstSoundMs_.load(); } // from start(); -1 before any

    struct Item; // a packet or a marker in the buffer

private:
    void readerMain();
    void decoderMain();
    void push(std::unique_ptr<Item> item);
    double queuedSeconds() const; // under mutex_

    Callbacks cb_;
    AudioOutput* audio_;
    Timing timing_;
    std::atomic<bool> stop_{false};
    std::thread reader_, decoder_;

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::unique_ptr<Item>> queue_;
    Source source_;
    double startAt_ = 0;
    bool paused_ = false;
    bool seekPending_ = false;
    double seekTarget_ = 0;
    bool switchPending_ = false;
    Source switchSource_;
    int switchGeneration_ = 0;
    double maxBuffer_ = 5;
    double startBuffer_ = 0.5;
    RtmpSession* activeSession_ = nullptr; // for interrupting a blocked read

    std::atomic<double> time_{0}, bufferLength_{0}, bufferTime_{0.5}, maxBps_{0}, playBps_{0};
    std::atomic<qint64> bytesLoaded_{0}, bytesTotal_{0}, framesDecoded_{0}, audioFrames_{0};
    std::atomic<bool> bufferFullFlag_{false};
    std::atomic<qint64> firstSoundMs_{-1};
    qint64 startedUs_ = 0;
};

} // namespace rt
