/*
 * Moves a target clip by one frame per enter-frame event until it stands on the destination. run()
 * stores the destination and start() subscribes move(), which steps the clip or ends the run.
 * finish() and cancel() both stop the clip and unsubscribe, and differ only in the event they
 * send.
 */
#include "toolkit/components/buttons/PlayToFrame.h"
#include "toolkit/components/buttons/PlayToFrameEvent.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"

#include <cmath>
#include <stdexcept>

namespace fenmark {

PlayToFrame::PlayToFrame(rt::MovieClip* target) { setTarget(target); }

// The frame registration dies with the player by itself; the target may be half torn down here.
PlayToFrame::~PlayToFrame() = default;

// The raw pointer is used only while the life token holds, so a destroyed target reads as null.
rt::MovieClip* PlayToFrame::target() const { return _tgt && !_tgtLife.expired() ? _tgt : nullptr; }

void PlayToFrame::setTarget(rt::MovieClip* target) {
    // Must come before _tgt changes, since unsubscribe() reaches only the current target.
    unsubscribe();
    _tgt = target;
    _tgtLife = target ? target->lifeToken() : std::weak_ptr<const void>();
}

int PlayToFrame::direction() const {
    if (_destonation > 0)
        return 1;
    if (_destonation < 0)
        return -1;
    return 0;
}

void PlayToFrame::run(double destination) {
    _destonation = destination;
    try {
        start();
    } catch (const std::exception& e) {
        if (auto* p = rt::Platform::currentOrNull())
            p->log().write(QString::fromUtf8(e.what()));
        // A run that cannot start still reports its finish, so a listener waiting for the end is
        // not left hanging.
        finish();
    }
}

void PlayToFrame::hold() { cancel(); }

void PlayToFrame::start() {
    if (std::isnan(_destonation))
        throw std::runtime_error(NO_DESTINATION.toStdString());
    auto* tgt = target();
    if (!tgt)
        throw std::runtime_error(NO_TARGET.toStdString());
    // The registration belongs to this player: it ends when the player does.
    tgt->addEventListener(rt::Event::ENTER_FRAME, this, &PlayToFrame::move);
    _playing = true;
    dispatchType(PlayToFrameEvent::START);
}

void PlayToFrame::move(rt::Event&) {
    auto* tgt = target();
    if (!tgt) {
        finish();
        return;
    }
    const int frame = tgt->currentFrame();
    // Frames count from 1, so destination 0 never matches and the clip loops on.
    if (double(frame) == std::abs(_destonation)) {
        finish();
        return;
    }
    const int total = tgt->totalFrames();
    // Steps wrap at the ends: in a clip of 10 frames, destination 4 from frame 9 goes 10, 1, 2, 3,
    // 4. Destination -1 from frame 3 goes 2, 1, and the next event finishes the run.
    int next;
    if (_destonation < 0)
        next = frame <= 1 ? total : frame - 1;
    else
        next = frame >= total ? 1 : frame + 1;
    tgt->gotoAndStop(next);
    dispatchType(PlayToFrameEvent::CHANGE);
}

void PlayToFrame::finish() {
    if (auto* tgt = target())
        tgt->stop();
    // Unsubscribing before the event lets a listener start a new run from its handler without
    // losing that run's registration.
    unsubscribe();
    dispatchType(PlayToFrameEvent::FINISH);
}

void PlayToFrame::cancel() {
    if (auto* tgt = target())
        tgt->stop();
    unsubscribe();
    dispatchType(PlayToFrameEvent::CANCEL);
}

void PlayToFrame::unsubscribe() {
    _playing = false;
    if (auto* tgt = target())
        tgt->removeEventListener(rt::Event::ENTER_FRAME, this, &PlayToFrame::move);
}

void PlayToFrame::dispatchType(const QString& type) {
    PlayToFrameEvent e(type);
    dispatchEvent(e);
}

} // namespace fenmark
