/*
 * Tracks which registered object the pointer is over and provides the show, follow and hide steps.
 * Entering records the target; the timer step shows the tooltip, has it labelled and placed, and
 * starts listening for moves; leaving hides it and ends that listening. The label and position
 * hooks are empty here, so overrides give a tooltip its content.
 */
#include "toolkit/components/tooltip/BaseToolTip.h"
#include "platform/events/Event.h"
#include "platform/time/Timer.h"

namespace fenmark {

BaseToolTip::~BaseToolTip() = default;

void BaseToolTip::setStage(rt::Stage*) {}

void BaseToolTip::register_(rt::DisplayObject& object, const QString&) {
    // A registration has an identity: registering the object again attaches nothing more.
    object.addEventListener(rt::MouseEvent::MOUSE_OVER, this, &BaseToolTip::manageMouseOver);
    object.addEventListener(rt::MouseEvent::MOUSE_OUT, this, &BaseToolTip::manageMouseOut);
}

void BaseToolTip::createChildren() {}
void BaseToolTip::updateLabel(rt::DisplayObject*) {}
void BaseToolTip::updatePosition() {}

void BaseToolTip::manageMouseOver(rt::MouseEvent& e) {
    // The registered object itself, not whichever of its children the pointer crossed.
    auto* entered = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    // Locking the object's own weak reference gives null, not an exception, when no shared_ptr
    // owns it.
    _currentTarget = entered ? std::dynamic_pointer_cast<rt::DisplayObject>(entered->weak_from_this().lock())
                             : nullptr;
}

void BaseToolTip::manageMouseOut(rt::MouseEvent&) {
    setVisible(false);
    if (auto target = _currentTarget.lock())
        target->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &BaseToolTip::manageMouseMove);
}

void BaseToolTip::manageMouseMove(rt::MouseEvent&) { updatePosition(); }

void BaseToolTip::manageTimercomplete(rt::TimerEvent&) {
    setVisible(true);
    auto target = _currentTarget.lock();
    // The target may have died since the pointer entered, so overrides must accept null.
    updateLabel(target.get());
    updatePosition();
    if (target)
        target->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &BaseToolTip::manageMouseMove);
}

} // namespace fenmark
