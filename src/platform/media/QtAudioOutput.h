#pragma once
#include "platform/media/AudioOutput.h"

#include <QIODevice>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QAudioSink;

namespace rt {

// Sound through Qt Multimedia: a QAudioSink on the app thread pulls from a ring that the decoding
// thread fills. The clock is what the sink reports as played.
class QtAudioOutput : public AudioOutput {
public:
    QtAudioOutput();
    ~QtAudioOutput() override;

    bool open(int sampleRate, int channels) override;
    void close() override;
    bool isOpen() const override { return sink_ != nullptr; }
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
    class Ring;
    std::unique_ptr<Ring> ring_;
    QAudioSink* sink_ = nullptr;
    int rate_ = 0, channels_ = 0;
    std::atomic<qint64> sinkBytes_{0};
    QString device_ = QStringLiteral("default output");
};

} // namespace rt
