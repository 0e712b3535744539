/*
 * Keeps time with an elapsed-time clock and a count of frames in place of a device. Opening and
 * flushing restart both, writing raises the count, and the played position is worked out on demand
 * from the two. The methods here take mutex_, except playedUsLocked, whose callers must already
 * hold it because the mutex is not recursive.
 */
#include "platform/media/RecordingAudioOutput.h"

#include <algorithm>

namespace rt {

bool RecordingAudioOutput::open(int sampleRate, int channels) {
    std::lock_guard lock(mutex_);
    if (!available_ || sampleRate <= 0 || channels <= 0)
        return false;
    rate_ = sampleRate;
    channels_ = channels;
    open_ = true;
    paused_ = false;
    ++opens_;
    // Only the count for this stream restarts; totalWritten_, first_ and volumes_ carry on across
    // reopening.
    written_ = 0;
    pausedAccumUs_ = 0;
    clock_.start();
    return true;
}

void RecordingAudioOutput::close() {
    std::lock_guard lock(mutex_);
    open_ = false;
}

bool RecordingAudioOutput::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

int RecordingAudioOutput::write(const int16_t* samples, int frames) {
    std::lock_guard lock(mutex_);
    if (!open_ || frames <= 0)
        return 0;
    // One second over all channels: 48000 Hz stereo keeps 96000 values, and the last block is cut
    // to the room left.
    size_t want = size_t(rate_) * size_t(channels_);
    if (first_.size() < want)
        first_.insert(first_.end(), samples, samples + std::min(want - first_.size(), size_t(frames) * size_t(channels_)));
    written_ += frames;
    totalWritten_ += frames;
    return frames;
}

qint64 RecordingAudioOutput::playedUsLocked() const {
    if (!open_ || rate_ <= 0)
        return 0;
    qint64 now = clock_.nsecsElapsed() / 1000;
    // Paused at 2 s and resumed at 5 s, the clock's 6 s count as 3 s; with 48000 frames written at
    // 48000 Hz the result is capped at 1 s.
    qint64 running = (paused_ ? pausedAtUs_ : now) - pausedAccumUs_;
    return std::min(running, written_ * 1000000 / rate_);
}

qint64 RecordingAudioOutput::playedUs() const {
    std::lock_guard lock(mutex_);
    return playedUsLocked();
}

qint64 RecordingAudioOutput::bufferedUs() const {
    std::lock_guard lock(mutex_);
    if (!open_ || rate_ <= 0)
        return 0;
    return written_ * 1000000 / rate_ - playedUsLocked();
}

void RecordingAudioOutput::flush() {
    std::lock_guard lock(mutex_);
    written_ = 0;
    pausedAccumUs_ = 0;
    clock_.start();
    // The old pause mark belongs to the previous clock; zero holds the position at zero until
    // resuming discounts the whole pause.
    if (paused_)
        pausedAtUs_ = 0;
}

void RecordingAudioOutput::setVolume(double volume) {
    std::lock_guard lock(mutex_);
    volumes_ << volume;
}

void RecordingAudioOutput::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    if (paused == paused_ || !open_)
        return;
    qint64 now = clock_.nsecsElapsed() / 1000;
    if (paused)
        pausedAtUs_ = now;
    else
        pausedAccumUs_ += now - pausedAtUs_;
    paused_ = paused;
}

qint64 RecordingAudioOutput::framesWritten() const {
    std::lock_guard lock(mutex_);
    return totalWritten_;
}

std::vector<int16_t> RecordingAudioOutput::firstSamples() const {
    std::lock_guard lock(mutex_);
    return first_;
}

QList<double> RecordingAudioOutput::volumes() const {
    std::lock_guard lock(mutex_);
    return volumes_;
}

bool RecordingAudioOutput::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

} // namespace rt
