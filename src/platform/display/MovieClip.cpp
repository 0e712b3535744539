/*
 * Moves a playhead over the frames and keeps the child list in step with it. Jumps, steps and
 * playing ticks all go through enterFrame, which clamps the frame, syncs the timeline children
 * and, only if the frame changed, calls the hook and the frame's script. Playing relies on a
 * FrameRegistry subscription that enterFrame listeners share. Set the frame count first: labels
 * are clamped to it, and play() does nothing on a single frame.
 */
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace rt {

MovieClip::MovieClip() = default;
MovieClip::~MovieClip() = default;

void MovieClip::setTotalFrames(int n) {
    total_ = std::max(1, n);
    if (frame_ > total_)
        frame_ = total_;
}

void MovieClip::addFrameLabel(const QString& name, int frame) {
    labels_.push_back({name, std::clamp(frame, 1, total_)});
    // The sort is stable, so labels on one frame keep the order they were added: currentLabel
    // gives the last of them, currentFrameLabel the first.
    std::stable_sort(labels_.begin(), labels_.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
}

QString MovieClip::currentLabel() const {
    QString l;
    for (const auto& f : labels_)
        if (f.frame <= frame_)
            l = f.name;
    return l;
}

QString MovieClip::currentFrameLabel() const {
    for (const auto& f : labels_)
        if (f.frame == frame_)
            return f.name;
    return {};
}

int MovieClip::frameOfLabel(const QString& label) const {
    for (const auto& f : labels_)
        if (f.name == label)
            return f.frame;
    return 0;
}

void MovieClip::gotoAndStop(int frame) {
    // Stopping first lets a script on the target frame call play() and have it last.
    stop();
    enterFrame(frame);
}

void MovieClip::gotoAndStop(const QString& label) {
    if (int f = frameOfLabel(label))
        gotoAndStop(f);
}

void MovieClip::gotoAndPlay(int frame) {
    enterFrame(frame);
    play();
}

void MovieClip::gotoAndPlay(const QString& label) {
    if (int f = frameOfLabel(label))
        gotoAndPlay(f);
}

void MovieClip::play() {
    if (total_ <= 1 || playing_)
        return;
    playing_ = true;
    FrameRegistry::subscribe(this);
}

void MovieClip::stop() {
    if (!playing_)
        return;
    playing_ = false;
    // An enterFrame listener still needs the subscription.
    if (!hasEventListener(Event::ENTER_FRAME))
        FrameRegistry::unsubscribe(this);
}

void MovieClip::listenersChanged(const QString& type) {
    // A playing clip keeps its frame subscription when its last "enterFrame" listener goes.
    if (playing_ && type == Event::ENTER_FRAME)
        return;
    Sprite::listenersChanged(type);
}

void MovieClip::nextFrame() { gotoAndStop(std::min(frame_ + 1, total_)); }
void MovieClip::prevFrame() { gotoAndStop(std::max(frame_ - 1, 1)); }

void MovieClip::advanceFrame() {
    // The broadcast also reaches clips that are subscribed only for their listeners.
    if (!playing_)
        return;
    enterFrame(frame_ >= total_ ? 1 : frame_ + 1);
}

void MovieClip::addTimelineChild(DisplayObjectPtr child, int from, int to) {
    if (!child)
        return;
    // An end of 0 or less becomes 1 << 30, so the span still holds if the frame count grows later.
    timeline_.push_back({child, std::max(1, from), to <= 0 ? 1 << 30 : to});
    syncTimeline();
}

// Replaces an earlier script of that frame; adding one for the current frame does not run it.
void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    scripts_[frame] = std::move(script);
}

void MovieClip::enterFrame(int frame) {
    frame = std::clamp(frame, 1, total_);
    bool changed = frame != frame_;
    frame_ = frame;
    syncTimeline();
    if (changed) {
        frameEntered(frame_);
        auto it = scripts_.find(frame_);
        if (it != scripts_.end()) {
            // A copy runs, since the script may replace its own entry in scripts_.
            auto script = it->second;
            script();
        }
    }
}

void MovieClip::syncTimeline() {
    // Children of the timeline keep their timeline order among themselves.
    int insertAt = 0;
    // insertAt is the place just after the last present timeline child. With A and C at 0 and 1
    // and B listed between them, B enters at 1 and C moves to 2.
    for (auto& s : timeline_) {
        bool present = frame_ >= s.from && frame_ <= s.to;
        bool isChild = getChildIndex(s.child.get()) >= 0;
        if (present && !isChild)
            addChildAt(s.child, std::min(insertAt, numChildren()));
        else if (!present && isChild)
            removeChild(s.child.get());
        if (present) {
            int idx = getChildIndex(s.child.get());
            insertAt = idx >= 0 ? idx + 1 : insertAt;
        }
    }
}

QString MovieClip::describe() const {
    QString l = currentFrameLabel();
    return l.isEmpty() ? QStringLiteral("frame=%1/%2").arg(frame_).arg(total_)
                       : QStringLiteral("frame=%1 \"%2\"").arg(frame_).arg(l);
}

} // namespace rt
