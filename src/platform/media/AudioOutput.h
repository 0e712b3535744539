#pragma once
#include <QString>
#include <cstdint>

namespace rt {

// A sound output for one stream: interleaved signed 16-bit samples. open, close, setVolume and
// setPaused are called on the app thread; write, bufferedUs and playedUs from the decoding thread
// too, so implementations make those three thread-safe.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // False when there is no device (the stream then plays its picture only).
    virtual bool open(int sampleRate, int channels) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;

    // Queues frames (one frame = `channels` samples); never blocks. Returns how many were taken.
    virtual int write(const int16_t* samples, int frames) = 0;
    virtual qint64 bufferedUs() const = 0; // queued, not yet played
    virtual qint64 playedUs() const = 0;   // played since open or the last flush: the audio clock
    virtual void flush() = 0;              // drops what is queued and restarts the clock at 0

    virtual void setVolume(double volume) = 0; // 0 to 1
    virtual void setPaused(bool paused) = 0;
    virtual QString describe() const = 0; // device name, for the log
};

} // namespace rt
