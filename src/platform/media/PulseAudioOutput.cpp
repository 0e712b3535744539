#include "platform/media/PulseAudioOutput.h"

#include <pulse/pulseaudio.h>

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace rt {

namespace {

// How long a server gets to accept the context and then the stream.
constexpr int READY_WAIT_MS = 3000;

class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

void dropOperation(pa_operation* op) {
    if (op)
        pa_operation_unref(op);
}

} // namespace

PulseAudioOutput::PulseAudioOutput() = default;

PulseAudioOutput::~PulseAudioOutput() { close(); }

void PulseAudioOutput::onWritable(pa_stream*, size_t, void* self) { static_cast<PulseAudioOutput*>(self)->pushLocked(); }

// The server played all it was sent: from now on nothing is held there.
void PulseAudioOutput::onUnderflow(pa_stream*, void* self) {
    auto* out = static_cast<PulseAudioOutput*>(self);
    if (out->queuePos_ == out->queue_.size())
        out->sentAtDry_ = out->sentBytes_;
}

// Waits, polling, for the context or the stream to be ready or to fail: the loop's own wait has
// no time limit, and a server that accepts and then says nothing must not hang the app.
bool PulseAudioOutput::waitReady(bool forStream) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < READY_WAIT_MS) {
        {
            LoopLock lock(loop_);
            if (forStream) {
                pa_stream_state_t st = pa_stream_get_state(stream_);
                if (st == PA_STREAM_READY)
                    return true;
                if (!PA_STREAM_IS_GOOD(st))
                    return false;
            } else {
                pa_context_state_t st = pa_context_get_state(context_);
                if (st == PA_CONTEXT_READY)
                    return true;
                if (!PA_CONTEXT_IS_GOOD(st))
                    return false;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool PulseAudioOutput::open(int sampleRate, int channels) {
    close();
    if (sampleRate <= 0 || channels <= 0 || channels > int(PA_CHANNELS_MAX))
        return false;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_)
        return false;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "fenmark");
    if (!context_) {
        close();
        return false;
    }
    // No daemon is started on the app's behalf: without a running server the app plays the picture only.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 || pa_threaded_mainloop_start(loop_) < 0 ||
        !waitReady(false)) {
        close();
        return false;
    }
    rate_ = sampleRate;
    channels_ = channels;
    {
        LoopLock lock(loop_);
        pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(sampleRate), uint8_t(channels)};
        stream_ = pa_stream_new(context_, "playback", &spec, nullptr);
        if (stream_) {
            pa_stream_set_write_callback(stream_, &PulseAudioOutput::onWritable, this);
            pa_stream_set_underflow_callback(stream_, &PulseAudioOutput::onUnderflow, this);
            const uint32_t second = uint32_t(sampleRate) * uint32_t(channels) * 2;
            pa_buffer_attr attr;
            attr.maxlength = uint32_t(-1);
            attr.tlength = second / 5; // 200 ms in the server
            // After running dry, start again on any sound, so that a last short piece is played
            // rather than held back for more (the first start is held by the cork instead).
            attr.prebuf = uint32_t(channels) * 2;
            attr.minreq = uint32_t(-1);
            attr.fragsize = uint32_t(-1);
            // Held until there is sound, so that it starts on what it was given, not on nothing.
            const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
            if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
                pa_stream_unref(stream_);
                stream_ = nullptr;
            }
        }
    }
    if (!stream_ || !waitReady(true)) {
        close();
        return false;
    }
    LoopLock lock(loop_);
    if (const char* name = pa_stream_get_device_name(stream_))
        device_ = QString::fromUtf8(name);
    const pa_buffer_attr* got = pa_stream_get_buffer_attr(stream_);
    heldBytes_ = got && got->tlength != uint32_t(-1) ? qint64(got->tlength) : qint64(sampleRate) * channels * 2 / 5;
    return true;
}

void PulseAudioOutput::close() {
    if (!loop_)
        return;
    {
        LoopLock lock(loop_);
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        queue_.clear();
        queuePos_ = 0;
        sentBytes_ = 0;
        waitingForSound_ = true;
        paused_ = false;
        sentAtDry_ = 0;
    }
    // Stopping joins the loop's thread, so it runs without the lock.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

// Sends what the server has room for, at the volume set now. Holds the loop's lock (the write
// callback runs on the loop's thread, which holds it).
void PulseAudioOutput::pushLocked() {
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;
    const size_t frameBytes = size_t(channels_) * 2;
    while (queuePos_ < queue_.size()) {
        size_t room = pa_stream_writable_size(stream_);
        if (room == size_t(-1) || room < frameBytes)
            break;
        void* buffer = nullptr;
        size_t bytes = std::min(room, (queue_.size() - queuePos_) * 2);
        if (pa_stream_begin_write(stream_, &buffer, &bytes) < 0 || !buffer)
            break;
        bytes = std::min(bytes, (queue_.size() - queuePos_) * 2) / frameBytes * frameBytes;
        if (bytes == 0) {
            pa_stream_cancel_write(stream_);
            break;
        }
        const int16_t* from = queue_.data() + queuePos_;
        const size_t count = bytes / 2;
        const double volume = volume_.load();
        if (volume >= 1.0) {
            std::memcpy(buffer, from, bytes);
        } else {
            auto* to = static_cast<int16_t*>(buffer);
            for (size_t i = 0; i < count; ++i)
                to[i] = int16_t(std::lround(from[i] * volume));
        }
        if (pa_stream_write(stream_, buffer, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            break;
        queuePos_ += count;
        sentBytes_ += qint64(bytes);
        if (waitingForSound_) {
            waitingForSound_ = false;
            if (!paused_)
                dropOperation(pa_stream_cork(stream_, 0, nullptr, nullptr));
        }
    }
    if (queuePos_ == queue_.size()) {
        queue_.clear();
        queuePos_ = 0;
    } else if (queuePos_ > size_t(rate_) * size_t(channels_)) { // keep the queue small
        queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(queuePos_));
        queuePos_ = 0;
    }
}

int PulseAudioOutput::write(const int16_t* samples, int frames) {
    if (!loop_ || !stream_ || frames <= 0)
        return 0;
    LoopLock lock(loop_);
    queue_.insert(queue_.end(), samples, samples + size_t(frames) * size_t(channels_));
    pushLocked();
    return frames;
}

// What was sent less what the server holds: its whole target buffer while sound keeps coming
// (it asks for more only as it plays), and nothing of what came before it last ran dry. Counting
// what went out keeps the clock still while paused, never going back, however the server reports
// its timing.
qint64 PulseAudioOutput::playedLocked() const {
    return bytesToUs(sentBytes_ - std::min(sentBytes_ - sentAtDry_, heldBytes_));
}

qint64 PulseAudioOutput::bytesToUs(qint64 bytes) const {
    return rate_ > 0 ? bytes * 1000000 / (qint64(rate_) * channels_ * 2) : 0;
}

qint64 PulseAudioOutput::playedUs() const {
    if (!loop_ || !stream_)
        return 0;
    LoopLock lock(loop_);
    return playedLocked();
}

qint64 PulseAudioOutput::bufferedUs() const {
    if (!loop_ || !stream_)
        return 0;
    LoopLock lock(loop_);
    return bytesToUs(qint64(queue_.size() - queuePos_) * 2 + sentBytes_) - playedLocked();
}

void PulseAudioOutput::flush() {
    if (!loop_ || !stream_)
        return;
    LoopLock lock(loop_);
    queue_.clear();
    queuePos_ = 0;
    dropOperation(pa_stream_flush(stream_, nullptr, nullptr));
    sentBytes_ = 0;
    sentAtDry_ = 0;
}

void PulseAudioOutput::setVolume(double volume) { volume_ = std::clamp(volume, 0.0, 1.0); }

void PulseAudioOutput::setPaused(bool paused) {
    if (!loop_ || !stream_)
        return;
    LoopLock lock(loop_);
    paused_ = paused;
    if (!waitingForSound_) // else it starts when sound comes, unless paused by then
        dropOperation(pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr));
}

} // namespace rt
