#include "platform/media/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace rt {

// Samples between the decoding thread and the sink; what the sink has read counts as played.
class QtAudioOutput::Ring : public QIODevice {
public:
    explicit Ring(int bytesPerSecond) : bytesPerSecond_(bytesPerSecond) {}
    // Called from the decoding thread. A sink that found the ring empty waits for readyRead before
    // it pulls again; the signal goes out on the ring's own thread, and not at all once it is gone.
    int write(const int16_t* s, int frames, int channels) {
        bool wasEmpty = false;
        {
            std::lock_guard lock(m_);
            wasEmpty = qint64(data_.size()) == pos_;
            const char* b = reinterpret_cast<const char*>(s);
            data_.insert(data_.end(), b, b + size_t(frames) * size_t(channels) * 2);
        }
        if (wasEmpty && frames > 0)
            QMetaObject::invokeMethod(this, [this] { emit readyRead(); }, Qt::QueuedConnection);
        return frames;
    }
    qint64 queued() const {
        std::lock_guard lock(m_);
        return qint64(data_.size()) - pos_;
    }
    qint64 consumed() const {
        std::lock_guard lock(m_);
        return consumed_;
    }
    void flush() {
        std::lock_guard lock(m_);
        data_.clear();
        pos_ = 0;
        consumed_ = 0;
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return queued() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* out, qint64 max) override {
        std::lock_guard lock(m_);
        qint64 n = std::min<qint64>(max, qint64(data_.size()) - pos_);
        if (n > 0) {
            std::memcpy(out, data_.data() + pos_, size_t(n));
            pos_ += n;
            consumed_ += n;
            if (pos_ > bytesPerSecond_) { // keep the ring small
                data_.erase(data_.begin(), data_.begin() + pos_);
                pos_ = 0;
            }
        }
        return std::max<qint64>(0, n);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    mutable std::mutex m_;
    std::vector<char> data_;
    qint64 pos_ = 0, consumed_ = 0;
    qint64 bytesPerSecond_;
};

QtAudioOutput::QtAudioOutput() = default;

QtAudioOutput::~QtAudioOutput() { close(); }

bool QtAudioOutput::open(int sampleRate, int channels) {
    close();
    QAudioDevice dev = QMediaDevices::defaultAudioOutput();
    if (dev.isNull())
        return false;
    device_ = dev.description();
    QAudioFormat f;
    f.setSampleRate(sampleRate);
    f.setChannelCount(channels);
    f.setSampleFormat(QAudioFormat::Int16);
    if (!dev.isFormatSupported(f))
        return false;
    rate_ = sampleRate;
    channels_ = channels;
    ring_ = std::make_unique<Ring>(sampleRate * channels * 2);
    ring_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(dev, f);
    sink_->setBufferSize(sampleRate * channels * 2 / 5); // 200 ms
    sink_->start(ring_.get());
    sinkBytes_ = sink_->bufferSize();
    if (sink_->error() != QAudio::NoError) {
        close();
        return false;
    }
    return true;
}

void QtAudioOutput::close() {
    if (sink_) {
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
    }
    ring_.reset();
}

int QtAudioOutput::write(const int16_t* samples, int frames) {
    return ring_ ? ring_->write(samples, frames, channels_) : 0;
}

qint64 QtAudioOutput::bufferedUs() const {
    if (!ring_ || rate_ <= 0)
        return 0;
    qint64 inSink = std::min(ring_->consumed(), sinkBytes_.load());
    return (ring_->queued() + inSink) * 1000000 / (qint64(rate_) * channels_ * 2);
}

qint64 QtAudioOutput::playedUs() const {
    if (!ring_ || rate_ <= 0)
        return 0;
    // What the sink took, less the most its own buffer can hold (asking the sink itself is for the
    // app thread only; this runs on the decoder's).
    qint64 taken = ring_->consumed();
    return std::max<qint64>(0, taken - sinkBytes_.load()) * 1000000 / (qint64(rate_) * channels_ * 2);
}

void QtAudioOutput::flush() {
    if (ring_)
        ring_->flush();
}

void QtAudioOutput::setVolume(double volume) {
    if (sink_)
        sink_->setVolume(std::clamp(volume, 0.0, 1.0));
}

void QtAudioOutput::setPaused(bool paused) {
    if (!sink_)
        return;
    if (paused)
        sink_->suspend();
    else
        sink_->resume();
}

} // namespace rt
