#pragma once
#include "platform/display/Sprite.h"

#include <map>
#include <memory>

namespace rt {
class MouseEvent;
class Stage;
class Timer;
class TimerEvent;
} // namespace rt

namespace fenmark {

// Watches registered objects for the pointer entering and leaving and holds the steps that show a
// tooltip after a delay and follow the pointer. Drawing, labelling and placing belong to subclasses.
// The watch listeners are bound to the tooltip's life and the objects are held weakly, so a
// registered object that goes away is not kept by the tooltip.
class BaseToolTip : public rt::Sprite {
public:
    static constexpr int DELAY = 500; // ms before a tooltip shows

    BaseToolTip() = default;
    ~BaseToolTip() override;
    QString className() const override { return QStringLiteral("BaseToolTip"); }

    virtual void setStage(rt::Stage* stage);
    // The label is not kept: subclasses that draw one read it in updateLabel.
    // (Named with an underscore: "register" is a C++ keyword.)
    virtual void register_(rt::DisplayObject& object, const QString& label);

    // The object the pointer last entered, while it lives.
    std::shared_ptr<rt::DisplayObject> currentTarget() const { return _currentTarget.lock(); }

protected:
    virtual void createChildren();
    virtual void updateLabel(rt::DisplayObject* object);
    virtual void updatePosition();
    virtual void manageMouseOver(rt::MouseEvent& e);
    virtual void manageMouseOut(rt::MouseEvent& e);
    virtual void manageMouseMove(rt::MouseEvent& e);
    virtual void manageTimercomplete(rt::TimerEvent& e);

    std::map<const rt::DisplayObject*, std::weak_ptr<rt::DisplayObject>> _watchedItems;
    std::shared_ptr<rt::Timer> _timer;
    std::weak_ptr<rt::DisplayObject> _currentTarget;
};

} // namespace fenmark
