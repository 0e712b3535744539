#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include <QtMath>
#include <cmath>

namespace rt {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    FrameRegistry::unsubscribe(this);
    if (mask_)
        --mask_->maskUsers_;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    if (m.get() == this)
        return;
    if (mask_)
        --mask_->maskUsers_;
    mask_ = std::move(m);
    if (mask_)
        ++mask_->maskUsers_;
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees))
        return;
    touched(ROTATION);
    double r = std::fmod(degrees, 360.0);
    if (r > 180)
        r -= 360;
    else if (r <= -180)
        r += 360;
    rotation_ = r;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parent() const {
    if (!parent_)
        return nullptr;
    return std::dynamic_pointer_cast<DisplayObjectContainer>(parent_->weak_from_this().lock());
}

Stage* DisplayObject::stage() const {
    return dynamic_cast<Stage*>(root());
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (auto p = o->parentPtr())
        o = p;
    return const_cast<DisplayObject*>(o);
}

QTransform DisplayObject::transform() const {
    QTransform t;
    t.translate(x_, y_);
    if (rotation_ != 0)
        t.rotate(rotation_);
    t.scale(scaleX_, scaleY_);
    return t;
}

QTransform DisplayObject::concatenatedTransform() const {
    QTransform t = transform();
    for (const DisplayObject* p = parentPtr(); p; p = p->parentPtr())
        t = t * p->transform();
    return t;
}

QPointF DisplayObject::globalToLocal(const QPointF& p) const {
    bool ok = false;
    QTransform inv = concatenatedTransform().inverted(&ok);
    return ok ? inv.map(p) : QPointF();
}

QRectF DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    QRectF local = contentBounds();
    if (local.isNull())
        return {};
    if (targetSpace == this)
        return local;
    QTransform toStage = concatenatedTransform();
    if (!targetSpace)
        return toStage.mapRect(local);
    bool ok = false;
    QTransform fromStage = targetSpace->concatenatedTransform().inverted(&ok);
    return (toStage * (ok ? fromStage : QTransform())).mapRect(local);
}

double DisplayObject::width() const {
    QRectF b = contentBounds();
    return b.isNull() ? 0 : transform().mapRect(b).width();
}

double DisplayObject::height() const {
    QRectF b = contentBounds();
    return b.isNull() ? 0 : transform().mapRect(b).height();
}

void DisplayObject::setWidth(double w) {
    if (!std::isfinite(w))
        return;
    touched(WIDTH);
    QRectF b = contentBounds();
    if (b.isNull() || b.width() <= 0)
        return;
    if (rotation_ == 0) {
        scaleX_ = w / b.width();
        return;
    }
    double cur = width();
    if (cur > 0)
        scaleX_ *= w / cur;
}

void DisplayObject::setHeight(double h) {
    if (!std::isfinite(h))
        return;
    touched(HEIGHT);
    QRectF b = contentBounds();
    if (b.isNull() || b.height() <= 0)
        return;
    if (rotation_ == 0) {
        scaleY_ = h / b.height();
        return;
    }
    double cur = height();
    if (cur > 0)
        scaleY_ *= h / cur;
}

double DisplayObject::mouseX() const {
    Stage* s = stage();
    return s ? globalToLocal(s->pointer()).x() : 0;
}

double DisplayObject::mouseY() const {
    Stage* s = stage();
    return s ? globalToLocal(s->pointer()).y() : 0;
}

QPainterPath DisplayObject::maskShape() const {
    QPainterPath p;
    QRectF b = contentBounds();
    if (!b.isNull())
        p.addRect(b);
    return p;
}

QString DisplayObject::describe() const { return {}; }

EventDispatcher* DisplayObject::parentDispatcher() const { return parentPtr(); }

void DisplayObject::listenersChanged(const QString& type) {
    if (type == Event::ENTER_FRAME) {
        if (hasEventListener(Event::ENTER_FRAME))
            FrameRegistry::subscribe(this);
        else
            FrameRegistry::unsubscribe(this);
    }
}

bool DisplayObject::dispatchEvent(Event& event) {
    if (auto* me = dynamic_cast<MouseEvent*>(&event)) {
        QPointF l = globalToLocal(QPointF(me->stageX, me->stageY));
        me->localX = l.x();
        me->localY = l.y();
    }
    return EventDispatcher::dispatchEvent(event);
}

} // namespace rt
