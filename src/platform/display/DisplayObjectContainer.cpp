#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/display/SubtreeCache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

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
    if (auto* c = node->asContainer()) {
        auto kids = c->children_;
        for (auto& k : kids)
            if (k->parentPtr() == c)
                notifyStage(k.get(), type);
    }
}

void DisplayObjectContainer::forgetStage(DisplayObject* node) {
    node->stageNotified_ = false;
    if (auto* c = node->asContainer())
        for (auto& k : c->children_)
            forgetStage(k.get());
}

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_)
        if (c->parent_ == this)
            c->parent_ = nullptr;
    ++s_transformEpoch;
}

void DisplayObjectContainer::childrenChanged() {
    ++s_transformEpoch; // concatenated transforms below a moved branch are stale
    contentChanged();
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this)
        return nullptr;
    if (auto* asContainer = child->asContainer(); asContainer && asContainer->contains(this))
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
    childrenChanged();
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
        childrenChanged();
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
    if (i == index)
        return;
    auto c = children_[size_t(i)];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin() + index, c);
    childrenChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int i = getChildIndex(a), j = getChildIndex(b);
    if (i >= 0 && j >= 0 && i != j) {
        std::swap(children_[size_t(i)], children_[size_t(j)]);
        childrenChanged();
    }
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    for (const DisplayObject* p = o; p; p = p->parentPtr())
        if (p == this)
            return true;
    return false;
}

QRectF DisplayObjectContainer::contentBounds() const {
    if (!boundsValid_)
        validateBounds();
    return bounds_;
}

void DisplayObjectContainer::validateBounds() const {
    QRectF r = ownBounds();
    const size_t n = children_.size();
    childTop_.resize(n);
    childBottom_.resize(n);
    double lastBottom = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
        const DisplayObject& c = *children_[i];
        QRectF b = c.contentBounds();
        if (b.isNull()) {
            // Nothing drawn: an empty span where the stack has got to, never met by a search.
            childTop_[i] = childBottom_[i] = lastBottom;
            continue;
        }
        b = c.transform().mapRect(b);
        childTop_[i] = b.top();
        childBottom_[i] = lastBottom = b.bottom();
        r = r.isNull() ? b : r.united(b);
    }
    // Rows laid out downwards (tops and bottoms both in order) can be searched by position.
    stacked_ = std::is_sorted(childTop_.begin(), childTop_.end()) &&
               std::is_sorted(childBottom_.begin(), childBottom_.end());
    bounds_ = r;
    boundsValid_ = true;
}

std::pair<int, int> DisplayObjectContainer::childrenMeeting(const QRectF& local) const {
    const int n = numChildren();
    if (!boundsValid_)
        validateBounds();
    constexpr int kSearchFrom = 16; // shorter lists are cheaper to walk
    if (!stacked_ || n < kSearchFrom)
        return {0, n};
    // First child reaching below the top of the area, first one starting below its bottom.
    auto first = std::upper_bound(childBottom_.begin(), childBottom_.end(), local.top());
    auto last = std::lower_bound(childTop_.begin(), childTop_.end(), local.bottom());
    const int a = int(first - childBottom_.begin()), b = int(last - childTop_.begin());
    return {a, std::max(a, b)};
}

bool DisplayObjectContainer::opensWithOpaqueCover(const QTransform& toDevice, const QRectF& area) const {
    QTransform nodeToDevice = toDevice;
    for (const DisplayObjectContainer* node = this; node;) {
        if (!node->ownBounds().isNull())
            return false;
        // The first child painted over the area, skipped as the paint skips them.
        const DisplayObject* first = nullptr;
        for (const auto& k : node->children_) {
            if (!k->visible() || k->alpha() <= 0 || k->isMask())
                continue;
            const QRectF b = k->contentBounds();
            if (!b.isNull() && (k->transform() * nodeToDevice).mapRect(b).intersects(area)) {
                first = k.get();
                break;
            }
        }
        if (!first || first->alpha() != 1 || !first->colorTransform().isIdentity() || first->mask())
            return false;
        nodeToDevice = first->transform() * nodeToDevice;
        if (first->cacheAsBitmap())
            return SubtreeCache::coversOpaquely(*first, nodeToDevice, ColorTransform(), area);
        node = first->asContainer();
    }
    return false;
}

void DisplayObjectContainer::keepPixels() const {
    for (const auto& c : children_)
        if (c->visible())
            c->keepPixels();
}

void DisplayObjectContainer::paint(RenderContext& ctx) const {
    paintOwn(ctx);
    if (children_.empty())
        return;
    int from = 0, to = numChildren();
    if (children_.size() >= 16 && ctx.toDevice.isInvertible()) {
        const QTransform toLocal = ctx.toDevice.inverted();
        std::tie(from, to) = childrenMeeting(toLocal.mapRect(ctx.clip));
        if (stacked_) {
            BitmapData::listSeen();
            // Rows a screen above and below what is seen keep their pictures, ready for the scroll.
            const QRectF seen = toLocal.mapRect(ctx.view.isNull() ? ctx.clip : ctx.view);
            const auto [above, below] = childrenMeeting(seen.adjusted(0, -seen.height(), 0, seen.height()));
            for (int i = above; i < below; ++i)
                if (i < from || i >= to)
                    children_[size_t(i)]->keepPixels();
        }
    }
    for (int i = from; i < to; ++i)
        paintChild(*children_[size_t(i)], ctx);
}

namespace {
// A path that is one axis-aligned rectangle, corner to corner (a drawn rect).
bool isRectangle(const QPainterPath& path) {
    const int n = path.elementCount();
    if (n < 4 || n > 5)
        return false;
    const QRectF b = path.boundingRect();
    auto corner = [&b](const QPointF& pt) {
        return (pt.x() == b.left() || pt.x() == b.right()) && (pt.y() == b.top() || pt.y() == b.bottom());
    };
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo() || !corner(e))
            return false;
        if (i > 0) {
            const QPainterPath::Element prev = path.elementAt(i - 1);
            if (prev.x != e.x && prev.y != e.y)
                return false; // a diagonal
        }
    }
    return true;
}
} // namespace

void DisplayObjectContainer::paintChild(const DisplayObject& c, RenderContext& ctx) const {
    if (!c.visible() || c.alpha() <= 0 || c.isMask())
        return;
    const QRectF b = c.contentBounds();
    if (b.isNull())
        return;
    const QTransform toDevice = c.transform() * ctx.toDevice;
    // Long lists lie mostly outside their mask: what cannot be seen is not painted.
    if (!toDevice.mapRect(b).intersects(ctx.clip))
        return;
    QPainter& p = *ctx.painter;
    const QTransform parentToDevice = ctx.toDevice;
    const double parentAlpha = ctx.alpha;
    const QRectF parentClip = ctx.clip, parentView = ctx.view;
    const bool tinted = !c.colorTransform().isIdentity();
    ColorTransform parentColor;
    if (tinted) {
        parentColor = ctx.color;
        ctx.color = ctx.color.concat(c.colorTransform());
    }
    // Painter state is saved only where a mask clips; transform and opacity are set per child anyway.
    const bool masked = bool(c.mask());
    if (masked) {
        const auto& m = c.mask();
        const QTransform maskToDevice = m->concatenatedTransform() * ctx.rootToDevice;
        const QPainterPath shape = m->maskShape();
        p.save();
        p.setWorldTransform(QTransform());
        QRectF box;
        // A rectangular mask (the scrollers') clips as a rectangle, far cheaper than a path.
        if (maskToDevice.type() <= QTransform::TxScale && isRectangle(shape)) {
            box = maskToDevice.mapRect(shape.boundingRect());
            p.setClipRect(box, Qt::IntersectClip);
        } else {
            const QPainterPath clip = maskToDevice.map(shape);
            box = clip.boundingRect();
            p.setClipPath(clip, Qt::IntersectClip);
        }
        ctx.clip = ctx.clip.intersected(box);
        if (!ctx.view.isNull())
            ctx.view = ctx.view.intersected(box);
    }
    ctx.toDevice = toDevice;
    ctx.alpha = parentAlpha * qBound(0.0, c.alpha(), 1.0);
    p.setWorldTransform(toDevice);
    if (p.opacity() != ctx.alpha)
        p.setOpacity(ctx.alpha);
    if (c.cacheAsBitmap())
        SubtreeCache::paint(c, ctx);
    else
        c.paint(ctx);
    if (masked)
        p.restore();
    ctx.toDevice = parentToDevice;
    ctx.alpha = parentAlpha;
    ctx.clip = parentClip;
    ctx.view = parentView;
    if (tinted)
        ctx.color = parentColor;
}

} // namespace rt
