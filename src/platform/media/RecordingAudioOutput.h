#pragma once
#include "platform/media/AudioOutput.h"

#include <QElapsedTimer>
#include <QList>
#include <mutex>
#include <vector>

namespace rt {

// An audio output that plays nowhere and records what it was given. Its clock runs in real time
// from open (less the time paused), never ahead of what was written, as a device's would. With
// setAvailable(false) it behaves as a machine without a sound device.
class RecordingAudioOutput : public AudioOutput {
public:
    bool open(int sampleRate, int channels) override;
    void close() override;
    bool isOpen() const override;
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    int write(const int16_t* samples, int frames) override;
    qint64 bufferedUs() const override;
    qint64 playedUs() const override;
    void flush() override;
    void setVolume(double volume) override;
    void setPaused(bool paused) override;
    QString describe() const override { return QStringLiteral("recording output"); }

    void setAvailable(bool a) { available_ = a; }
    qint64 framesWritten() const;
    std::vector<int16_t> firstSamples() const; // up to the first second written
    QList<double> volumes() const;
    bool paused() const;
    int opens() const { return opens_; }

private:
    qint64 playedUsLocked() const;
    mutable std::mutex mutex_;
    bool available_ = true, open_ = false, paused_ = false;
    int rate_ = 0, channels_ = 0, opens_ = 0;
    qint64 written_ = 0;     // frames since open or flush
    qint64 totalWritten_ = 0;
    qint64 pausedAccumUs_ = 0;
    qint64 pausedAtUs_ = 0;
    QElapsedTimer clock_;
    std::vector<int16_t> first_;
    QList<double> volumes_;
};

} // namespace rt
