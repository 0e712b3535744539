#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include <QPainter>
#include <algorithm>

namespace rt {

void DisplayObjectContainer::notifyStage(DisplayObject* node, const QString& type) {
    // Both notices go to nodes on the stage: joining ones after insertion, leaving ones before removal.
    // Each node hears them in turn, never one twice in a row: a handler may add children (told by their
    // own insertion) or move the branch meanwhile; nodes no longer on the stage are not told.
    if (!node->onStage())
        return;
    auto hold = node->keepAlive();
    bool joining = type == Event::ADDED_TO_STAGE;
    if (node->stageNotified_ != joining) {
        node->stageNotified_ = joining;
        Event e(type, false);
        node->dispatchEvent(e);
    }
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(node)) {
        auto kids = c->children_;
        for (auto& k : kids)
            if (k->parentPtr() == c)
                notifyStage(k.get(), type);
    }
}

void DisplayObjectContainer::forgetStage(DisplayObject* node) {
    node->stageNotified_ = false;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(node))
        for (auto& k : c->children_)
            forgetStage(k.get());
}

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_)
        if (c->parent_ == this)
            c->parent_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this)
        return nullptr;
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get()); asContainer && asContainer->contains(this))
        return nullptr; // a node cannot hold its own ancestor
    if (child->parentPtr() == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    if (auto* old = child->parentPtr())
        old->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    if (child->parentPtr() == this && onStage())
        notifyStage(child.get(), Event::ADDED_TO_STAGE);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
    int i = getChildIndex(child);
    return i < 0 ? nullptr : removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren())
        return nullptr;
    DisplayObjectPtr child = children_[size_t(index)];
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (child->parentPtr() == this && onStage())
        notifyStage(child.get(), Event::REMOVED_FROM_STAGE);
    // Handlers may have reordered or removed it already.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
    }
    return child;
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty())
        removeChildAt(numChildren() - 1);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        return nullptr;
    return children_[size_t(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const QString& name) const {
    for (const auto& c : children_)
        if (c->name() == name)
            return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return int(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int i = getChildIndex(child);
    if (i < 0)
        return;
    index = std::clamp(index, 0, numChildren() - 1);
    auto c = children_[size_t(i)];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin() + index, c);
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int i = getChildIndex(a), j = getChildIndex(b);
    if (i >= 0 && j >= 0)
        std::swap(children_[size_t(i)], children_[size_t(j)]);
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    for (const DisplayObject* p = o; p; p = p->parentPtr())
        if (p == this)
            return true;
    return false;
}

QRectF DisplayObjectContainer::contentBounds() const {
    QRectF r = ownBounds();
    for (const auto& c : children_) {
        QRectF b = c->contentBounds();
        if (b.isNull())
            continue;
        b = c->transform().mapRect(b);
        r = r.isNull() ? b : r.united(b);
    }
    return r;
}

void DisplayObjectContainer::paint(RenderContext& ctx) const {
    paintOwn(ctx);
    QPainter& p = *ctx.painter;
    for (const auto& c : children_) {
        if (!c->visible() || c->alpha() <= 0 || c->isMask())
            continue;
        RenderContext sub = ctx;
        sub.toDevice = c->transform() * ctx.toDevice;
        // Long lists lie mostly outside their mask: what cannot be seen is not painted.
        {
            QRectF b = c->contentBounds();
            if (!b.isNull() && !sub.toDevice.mapRect(b).intersects(ctx.clip))
                continue;
        }
        sub.alpha = ctx.alpha * qBound(0.0, c->alpha(), 1.0);
        sub.color = ctx.color.concat(c->colorTransform());
        p.save();
        if (const auto& m = c->mask()) {
            QPainterPath clip = (m->concatenatedTransform() * ctx.rootToDevice).map(m->maskShape());
            p.setWorldTransform(QTransform());
            QRectF box = clip.boundingRect();
            QPainterPath asRect;
            asRect.addRect(box);
            // A rectangular mask (the scrollers') clips as a rectangle, far cheaper than a path.
            if (clip.elementCount() <= 5 && clip.subtracted(asRect).isEmpty() && asRect.subtracted(clip).isEmpty())
                p.setClipRect(box, Qt::IntersectClip);
            else
                p.setClipPath(clip, Qt::IntersectClip);
            sub.clip = sub.clip.intersected(box);
        }
        p.setWorldTransform(sub.toDevice);
        p.setOpacity(sub.alpha);
        c->paint(sub);
        p.restore();
    }
}

} // namespace rt
