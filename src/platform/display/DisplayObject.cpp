/*
 * Keeps a display node's place, size, mask and cached transforms, and tells the tree above it
 * about changes. Geometry changes go through moved() and content changes through contentChanged();
 * both mark bounds stale and raise change serials up to the root. Stage transforms are cached
 * against one global epoch, so a move anywhere makes them stale, and they are recomputed only when
 * next read.
 */
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/SubtreeCache.h"

#include <QtMath>
#include <cmath>

namespace rt {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    FrameRegistry::unsubscribe(this);
    // mask_ keeps the mask alive, so its count can still be lowered here.
    if (mask_)
        --mask_->maskUsers_;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    if (m.get() == this)
        return;
    if (mask_) {
        --mask_->maskUsers_;
        mask_->damageAbove(); // it is painted again where it sits once it masks nothing
    }
    // Setting the same mask again lowers and then raises its count, leaving it where it was.
    mask_ = std::move(m);
    if (mask_) {
        ++mask_->maskUsers_;
        mask_->damageAbove();
    }
    damageAbove();
}

void DisplayObject::setCacheAsBitmap(bool v) {
    if (cacheAsBitmap_ == v)
        return;
    cacheAsBitmap_ = v;
    if (!v)
        cache_.reset();
    damageFrom(this);
}

SubtreeCache& DisplayObject::subtreeCache() const {
    if (!cache_)
        cache_ = std::make_unique<SubtreeCache>();
    return *cache_;
}

quint64 DisplayObject::raiseSerials(const DisplayObject* from) {
    // The node and its ancestors share one new number, higher than any given before, so a picture
    // cached at any level can tell that it is out of date.
    const quint64 s = ++s_serial;
    for (auto* o = const_cast<DisplayObject*>(from); o; o = o->parentPtr())
        o->serial_ = s;
    return s;
}

void DisplayObject::damageFrom(const DisplayObject* from) { from->ownSerial_ = raiseSerials(from); }

void DisplayObject::damageAbove() {
    // The node's own serial_ stays put, since what it draws is the same; only its place and the
    // serials from the parent up change.
    ++placeSerial_;
    if (parent_)
        raiseSerials(parent_);
}

void DisplayObject::parentBoundsChanged() {
    // The early stop relies on a stale container having only stale ancestors.
    for (DisplayObjectContainer* p = parent_; p && p->boundsValid_; p = p->parent_)
        p->boundsValid_ = false;
}

void DisplayObject::contentChanged() {
    // parentBoundsChanged() starts at the parent, so a container has to mark its own bounds here.
    if (auto* c = asContainer())
        c->boundsValid_ = false;
    parentBoundsChanged();
    damageFrom(this);
}

void DisplayObject::moved() {
    localValid_ = false;
    // One counter stands in for a walk over all descendants, whose stage transforms depend on this
    // node.
    ++s_transformEpoch;
    parentBoundsChanged();
    damageAbove();
}

void DisplayObject::setRotation(double degrees) {
    // NaN and infinity are turned away before touched(), so they don't stop a running tween.
    if (!std::isfinite(degrees))
        return;
    touched(ROTATION);
    // Brought into the range above -180 up to 180: 270 becomes -90, and -180 becomes 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180)
        r -= 360;
    else if (r <= -180)
        r += 360;
    if (rotation_ != r) {
        rotation_ = r;
        moved();
    }
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parent() const {
    if (!parent_)
        return nullptr;
    // Null as well while the parent has no shared owner yet, as in its constructor; parentPtr()
    // works there.
    return std::dynamic_pointer_cast<DisplayObjectContainer>(parent_->weak_from_this().lock());
}

Stage* DisplayObject::stage() const {
    DisplayObject* r = root();
    return r->isStage() ? static_cast<Stage*>(r) : nullptr;
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (auto p = o->parentPtr())
        o = p;
    return const_cast<DisplayObject*>(o);
}

const QTransform& DisplayObject::transform() const {
    if (!localValid_) {
        QTransform t;
        // Points are scaled first, then turned, then moved: with scale 2 and x 10, local x 5 lands
        // at 20.
        t.translate(x_, y_);
        if (rotation_ != 0)
            t.rotate(rotation_);
        t.scale(scaleX_, scaleY_);
        local_ = t;
        bool ok = false;
        QTransform inv = t.inverted(&ok);
        // A scale of 0 has no inverse, which is kept as an empty optional.
        localInverse_ = ok ? std::optional<QTransform>(inv) : std::nullopt;
        localValid_ = true;
    }
    return local_;
}

const std::optional<QTransform>& DisplayObject::inverseTransform() const {
    transform();
    return localInverse_;
}

const QTransform& DisplayObject::concatenatedTransform() const {
    if (concatEpoch_ != s_transformEpoch) {
        // Own transform first, then the parent's. The recursion also refreshes the cache of each
        // ancestor that is stale.
        concat_ = parent_ ? transform() * parentPtrAsObject()->concatenatedTransform() : transform();
        concatEpoch_ = s_transformEpoch;
    }
    return concat_;
}

QPointF DisplayObject::globalToLocal(const QPointF& p) const {
    if (concatInvEpoch_ != s_transformEpoch) {
        bool ok = false;
        QTransform inv = concatenatedTransform().inverted(&ok);
        concatInv_ = ok ? std::optional<QTransform>(inv) : std::nullopt;
        concatInvEpoch_ = s_transformEpoch;
    }
    // On an object squashed flat, every point maps to (0, 0).
    return concatInv_ ? concatInv_->map(p) : QPointF();
}

QRectF DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    QRectF local = contentBounds();
    if (local.isNull())
        return {};
    if (targetSpace == this)
        return local;
    const QTransform& toStage = concatenatedTransform();
    if (!targetSpace)
        return toStage.mapRect(local);
    bool ok = false;
    QTransform fromStage = targetSpace->concatenatedTransform().inverted(&ok);
    // A target without an inverse leaves the result in root coordinates.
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
        // Content 100 wide set to 50 gets scale 0.5. The scale is replaced, not multiplied, so a
        // mirrored object loses its negative sign for a positive width.
        setScaleRaw(w / b.width(), scaleY_);
        return;
    }
    double cur = width();
    // When turned, the scale changes by the ratio of asked to current width, 200 to 100 halving
    // it; a current width of 0 gives no ratio.
    if (cur > 0)
        setScaleRaw(scaleX_ * w / cur, scaleY_);
}

void DisplayObject::setScaleRaw(double sx, double sy) {
    if (sx == scaleX_ && sy == scaleY_)
        return;
    scaleX_ = sx;
    scaleY_ = sy;
    // Goes round setScaleX() and setScaleY(), so setting a size reports WIDTH or HEIGHT to the
    // tween hook, not a scale.
    moved();
}

void DisplayObject::setHeight(double h) {
    if (!std::isfinite(h))
        return;
    touched(HEIGHT);
    QRectF b = contentBounds();
    if (b.isNull() || b.height() <= 0)
        return;
    if (rotation_ == 0) {
        setScaleRaw(scaleX_, h / b.height());
        return;
    }
    double cur = height();
    if (cur > 0)
        setScaleRaw(scaleX_, scaleY_ * h / cur);
}

double DisplayObject::mouseX() const {
    Stage* s = stage();
    // Off the stage there is no pointer, and the answer is 0.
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
        // Asks whether a listener is left, so removing one of two keeps the subscription.
        if (hasEventListener(Event::ENTER_FRAME))
            FrameRegistry::subscribe(this);
        else
            FrameRegistry::unsubscribe(this);
    }
}

const DisplayObject* DisplayObject::parentPtrAsObject() const { return parent_; }

bool DisplayObject::dispatchEvent(Event& event) {
    if (auto* me = dynamic_cast<MouseEvent*>(&event)) {
        // Local coordinates are filled in for the node the event is sent to, before the base class
        // dispatches it.
        QPointF l = globalToLocal(QPointF(me->stageX, me->stageY));
        me->localX = l.x();
        me->localY = l.y();
    }
    return EventDispatcher::dispatchEvent(event);
}

} // namespace rt
