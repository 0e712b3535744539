#pragma once
#include "platform/media/AudioOutput.h"

#include <atomic>
#include <cstddef>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace rt {

// Sound straight to the sound server: one playback stream on a threaded main loop of its own.
// Every call into the server's library holds that loop's lock, whichever thread makes it; samples
// that the server has no room for yet wait in a queue and go out on its next request. The clock
// counts what the server took.
class PulseAudioOutput : public AudioOutput {
public:
    PulseAudioOutput();
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    bool open(int sampleRate, int channels) override;
    void close() override;
    bool isOpen() const override { return stream_ != nullptr; }
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    int write(const int16_t* samples, int frames) override;
    qint64 bufferedUs() const override;
    qint64 playedUs() const override;
    void flush() override;
    void setVolume(double volume) override;
    void setPaused(bool paused) override;
    QString describe() const override { return device_; }

private:
    static void onWritable(pa_stream* s, size_t bytes, void* self);
    static void onUnderflow(pa_stream* s, void* self);
    bool waitReady(bool forStream);
    void pushLocked();
    qint64 playedLocked() const;
    qint64 bytesToUs(qint64 bytes) const;

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int rate_ = 0, channels_ = 0;
    // Below, all under the loop's lock.
    std::vector<int16_t> queue_;
    size_t queuePos_ = 0;     // samples of the queue already sent
    qint64 sentBytes_ = 0;    // handed to the server since open or the last flush
    qint64 heldBytes_ = 0;    // the server's target buffer
    qint64 sentAtDry_ = 0;    // sent when the server last played all it had
    bool waitingForSound_ = true; // corked since the start, until the first sound goes out
    bool paused_ = false;
    std::atomic<double> volume_{1.0};
    QString device_ = QStringLiteral("default output");
};

} // namespace rt
