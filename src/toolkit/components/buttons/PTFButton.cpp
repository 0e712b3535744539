/*
 * Drives a clip's in and out animation from the mouse. The handlers are attached when the button
 * reaches the stage and removed when it leaves, so off the stage the mouse does not play it. The
 * enabled state is not stored apart: it is the mouseEnabled flag itself.
 */
#include "toolkit/components/buttons/PTFButton.h"

namespace fenmark {

PTFButton::PTFButton(const QString& symbol) : PTFClip(symbol) {
    setMouseChildren(false);
    setButtonMode(true);
    setUseHandCursor(true);
    setAlphaOnDisabled(true);
}

void PTFButton::setAlphaOnDisabled(bool v) {
    _alphaOnDisabled = v;
    // Reapplies the present state so the new setting shows at once: a disabled button fades to
    // 0.4.
    setEnabled(getEnabled());
}

void PTFButton::setEnabled(bool enabled) {
    setMouseEnabled(enabled);
    setTabEnabled(enabled);
    if (_alphaOnDisabled)
        setAlpha(enabled ? 1.0 : DISABLED_ALPHA);
}

void PTFButton::runOnLoad() {
    PTFClip::runOnLoad();
    addEventListener(rt::MouseEvent::ROLL_OVER, this, &PTFButton::manageRollOver);
    addEventListener(rt::MouseEvent::ROLL_OUT, this, &PTFButton::manageRollOut);
    addEventListener(rt::MouseEvent::CLICK, this, &PTFButton::manageClick);
}

void PTFButton::runOnUnload() {
    PTFClip::runOnUnload();
    removeEventListener(rt::MouseEvent::ROLL_OVER, this, &PTFButton::manageRollOver);
    removeEventListener(rt::MouseEvent::ROLL_OUT, this, &PTFButton::manageRollOut);
    removeEventListener(rt::MouseEvent::CLICK, this, &PTFButton::manageClick);
}

void PTFButton::manageRollOver(rt::MouseEvent&) { playIn(); }

void PTFButton::manageRollOut(rt::MouseEvent&) { playOut(); }

void PTFButton::manageClick(rt::MouseEvent&) {
    // Optional, for buttons that should play out on a click without waiting for the pointer to
    // leave.
    if (_rollOutOnClick)
        playOut();
}

} // namespace fenmark
