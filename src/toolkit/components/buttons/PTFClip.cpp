/*
 * Plays a clip's frames in or out through a PlayToFrame that steps this very clip, and turns the
 * player's finish event into "complete".
 */
#include "toolkit/components/buttons/PTFClip.h"
#include "toolkit/components/buttons/PlayToFrameEvent.h"

#include "art/Library.h"

namespace fenmark {

PTFClip::PTFClip(const QString& symbol) {
    if (!symbol.isEmpty())
        Library::instance().build(symbol, *this);
    _ptf = std::make_shared<PlayToFrame>(this);
    _ptf->addEventListener(PlayToFrameEvent::FINISH, this, &PTFClip::managePlayFinish);
    reset();
}

PTFClip::~PTFClip() = default;

void PTFClip::cleanUp() {
    BaseMovieClip::cleanUp();
    _ptf->removeEventListener(PlayToFrameEvent::FINISH, this, &PTFClip::managePlayFinish);
}

void PTFClip::playIn(bool skip) {
    // Skipping jumps to the last frame and reports completion itself, because hold() sends only a
    // cancel event, which is not passed on as "complete".
    if (skip) {
        _ptf->hold();
        gotoAndStop(totalFrames());
        dispatchEventComplete();
        return;
    }
    // Always from the first frame, wherever a roll-out had left the clip.
    reset();
    _ptf->run(totalFrames());
}

void PTFClip::playOut(bool skip) {
    if (skip) {
        _ptf->hold();
        gotoAndStop(1);
        dispatchEventComplete();
        return;
    }
    // Runs backwards from the current frame to frame 1, so an interrupted play-in returns from
    // where it stood.
    _ptf->run(-1);
}

void PTFClip::reset() {
    _ptf->hold();
    gotoAndStop(1);
}

void PTFClip::dispatchEventComplete() {
    rt::Event e(rt::Event::COMPLETE);
    dispatchEvent(e);
}

void PTFClip::managePlayFinish(PlayToFrameEvent&) { dispatchEventComplete(); }

} // namespace fenmark
