#include "platform/display/Stage.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"

#include <QPainter>
#include <algorithm>

namespace rt {

// ---- frame broadcast ----

namespace {
struct FrameEntry {
    DisplayObject* raw;
    std::weak_ptr<const void> life;
};
std::vector<FrameEntry>& frameEntries() {
    static thread_local std::vector<FrameEntry> entries;
    return entries;
}
} // namespace

void FrameRegistry::subscribe(DisplayObject* o) {
    auto& e = frameEntries();
    for (const auto& f : e)
        if (f.raw == o)
            return;
    e.push_back({o, o->lifeToken()});
}

void FrameRegistry::unsubscribe(DisplayObject* o) {
    auto& e = frameEntries();
    std::erase_if(e, [o](const FrameEntry& f) { return f.raw == o; });
}

void FrameRegistry::broadcast() {
    auto snapshot = frameEntries();
    std::vector<std::shared_ptr<const Object>> holds;
    for (const auto& f : snapshot) {
        if (f.life.expired())
            continue;
        // Still subscribed? A handler earlier in this frame may have dropped it.
        auto& cur = frameEntries();
        if (std::none_of(cur.begin(), cur.end(), [&](const FrameEntry& c) { return c.raw == f.raw; }))
            continue;
        auto hold = f.raw->keepAlive();
        if (f.raw->hasEventListener(Event::ENTER_FRAME)) {
            Event e(Event::ENTER_FRAME);
            f.raw->dispatchEvent(e);
        }
    }
    for (const auto& f : snapshot) {
        if (f.life.expired())
            continue;
        if (auto* mc = dynamic_cast<MovieClip*>(f.raw)) {
            auto hold = mc->keepAlive();
            mc->advanceFrame();
        }
    }
    std::erase_if(frameEntries(), [](const FrameEntry& f) { return f.life.expired(); });
}

// ---- stage ----

Stage::Stage(int width, int height) : width_(width), height_(height) {}
Stage::~Stage() {
    // Children outliving the stage may join another one later; they must hear that they joined.
    for (const auto& c : children())
        forgetStage(c.get());
}

void Stage::setSize(int w, int h) {
    width_ = w;
    height_ = h;
    Event e(Event::RESIZE);
    dispatchEvent(e);
}

void Stage::setDisplayState(const QString& s) {
    if (s == displayState_)
        return;
    displayState_ = s;
    Event e(QStringLiteral("fullScreen"));
    dispatchEvent(e);
}

void Stage::tick() { FrameRegistry::broadcast(); }

namespace {

bool inMask(const DisplayObject* o, const QPointF& sp) {
    const auto& m = o->mask();
    if (!m)
        return true;
    return m->maskShape().contains(m->globalToLocal(sp));
}

// The point in the child's coordinates, and whether it can fall on anything the child draws: hit
// tests skip whole subtrees by their kept bounds (a pixel of slack for points on an edge).
bool enter(const DisplayObject* node, const QPointF& parentPoint, QPointF& local) {
    if (!node->visible() || node->isMask())
        return false;
    const auto& inv = node->inverseTransform();
    if (!inv)
        return false;
    local = inv->map(parentPoint);
    const QRectF b = node->contentBounds();
    return !b.isNull() && b.adjusted(-1, -1, 1, 1).contains(local);
}

// The children a point may fall on, with the same pixel of slack as enter(): a point on the seam
// of two rows meets both.
std::pair<int, int> childrenAround(const DisplayObjectContainer& c, const QPointF& local) {
    return c.childrenMeeting(QRectF(local - QPointF(1, 1), QSizeF(2, 2)));
}

// Does the point fall on anything the node (or its visible descendants) draws?
bool contentHit(const DisplayObject* node, const QPointF& parentPoint, const QPointF& sp) {
    QPointF local;
    if (!enter(node, parentPoint, local) || !inMask(node, sp))
        return false;
    if (node->hitsContent(local))
        return true;
    if (auto* c = node->asContainer()) {
        const auto [from, to] = childrenAround(*c, local);
        for (int i = to - 1; i >= from; --i)
            if (contentHit(c->children()[size_t(i)].get(), local, sp))
                return true;
    }
    return false;
}

InteractiveObject* findTarget(DisplayObject* node, const QPointF& parentPoint, const QPointF& sp) {
    QPointF local;
    if (!enter(node, parentPoint, local) || !inMask(node, sp))
        return nullptr;
    auto* c = node->asContainer();
    if (!c) { // a leaf: a text field is a target itself; shapes and bitmaps count for their parent
        auto* io = node->isInteractive() ? static_cast<InteractiveObject*>(node) : nullptr;
        return io && io->mouseEnabled() && node->hitsContent(local) ? io : nullptr;
    }
    if (!c->mouseChildren())
        return c->mouseEnabled() && contentHit(c, parentPoint, sp) ? c : nullptr;
    const auto [from, to] = childrenAround(*c, local);
    for (int i = to - 1; i >= from; --i) {
        DisplayObject* k = c->children()[size_t(i)].get();
        if (auto* t = findTarget(k, local, sp))
            return t;
        // What a child draws without taking the pointer itself (a shape, a picture, a text field
        // that takes no mouse) is the container's: a press on a page's text reaches the page.
        if (c->mouseEnabled() && contentHit(k, local, sp))
            return c;
    }
    if (c->mouseEnabled() && c->hitsContent(local))
        return c;
    return nullptr;
}

} // namespace

InteractiveObject* Stage::hitTest(const QPointF& sp) const {
    auto* self = const_cast<Stage*>(this);
    const auto [from, to] = childrenAround(*this, sp);
    for (int i = to - 1; i >= from; --i)
        if (auto* t = findTarget(children()[size_t(i)].get(), sp, sp))
            return t;
    return self;
}

void Stage::capturePointer(const InteractiveObject* owner) {
    if (!owner)
        return;
    capture_ = owner->weak_from_this();
    captureRaw_ = const_cast<InteractiveObject*>(owner);
}

void Stage::releasePointer(const InteractiveObject* owner) {
    if (owner && captureRaw_ != owner)
        return;
    capture_.reset();
    captureRaw_ = nullptr;
}

void Stage::dispatchMouse(const QString& type, InteractiveObject* target, bool bubbles) {
    MouseEvent e(type, bubbles, pointer_.x(), pointer_.y());
    (target ? target : this)->dispatchEvent(e);
}

void Stage::pointerDown(double x, double y) {
    pointer_ = {x, y};
    down_ = true;
    InteractiveObject* t = hitTest(pointer_);
    auto hold = t->keepAlive(); // roll-over/out handlers may drop it
    updateHover(t);
    pressTarget_ = t->weak_from_this();
    pressRaw_ = t;
    dispatchMouse(MouseEvent::MOUSE_DOWN, t, true);
}

void Stage::pointerMove(double x, double y) {
    pointer_ = {x, y};
    if (captureRaw_ && down_) {
        if (auto held = capture_.lock()) {
            // A drag in progress: its owner follows the finger; nothing under it needs finding.
            dispatchMouse(MouseEvent::MOUSE_MOVE, captureRaw_, true);
            return;
        }
        releasePointer(nullptr);
    }
    InteractiveObject* t = hitTest(pointer_);
    auto hold = t->keepAlive(); // roll-over/out handlers may drop it
    updateHover(t);
    dispatchMouse(MouseEvent::MOUSE_MOVE, t, true);
}

void Stage::pointerUp(double x, double y) {
    pointer_ = {x, y};
    down_ = false;
    releasePointer(nullptr);
    InteractiveObject* t = hitTest(pointer_);
    auto hold = t->keepAlive(); // roll-over/out handlers may drop it
    updateHover(t);
    dispatchMouse(MouseEvent::MOUSE_UP, t, true);
    bool same = pressRaw_ == t && (t == this || !pressTarget_.expired());
    pressRaw_ = nullptr;
    pressTarget_.reset();
    // A click needs the object pressed to still be in the tree under the finger.
    if (same && (t == this || t->stage() == this))
        dispatchMouse(MouseEvent::CLICK, t, true);
}

void Stage::keyDown(int keyCode) {
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode);
    dispatchEvent(e);
}

void Stage::updateHover(InteractiveObject* target) {
    // The chain from the target up to the stage, target first.
    std::vector<DisplayObject*> chain;
    std::vector<std::shared_ptr<const Object>> holds; // a handler may drop nodes of the chain
    for (DisplayObject* o = target; o && o != this; o = o->parentPtr()) {
        chain.push_back(o);
        holds.push_back(o->keepAlive());
    }
    auto inChain = [&](const Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };

    std::vector<std::weak_ptr<const Object>> next;
    for (auto* o : chain)
        next.push_back(o->weak_from_this());
    // Roll-out for nodes left, innermost first; roll-over for nodes entered, outermost first.
    const auto previous = hovered_; // handlers may move the pointer again
    for (auto& w : previous) {
        auto o = w.lock();
        if (!o || inChain(o.get()))
            continue;
        auto* d = const_cast<DisplayObject*>(dynamic_cast<const DisplayObject*>(o.get()));
        if (d) {
            MouseEvent e(MouseEvent::ROLL_OUT, false, pointer_.x(), pointer_.y());
            d->dispatchEvent(e);
        }
    }
    std::vector<const Object*> before;
    for (auto& w : previous)
        if (auto o = w.lock())
            before.push_back(o.get());
    hovered_ = next;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (std::find(before.begin(), before.end(), *it) != before.end())
            continue;
        MouseEvent e(MouseEvent::ROLL_OVER, false, pointer_.x(), pointer_.y());
        (*it)->dispatchEvent(e);
    }
}

QImage Stage::render() const {
    QImage img(width_, height_, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    renderFrame(*this, p, QTransform(), Qt::white);
    return img;
}

void renderFrame(const Stage& stage, QPainter& p, const QTransform& stageToDevice, const QColor& background,
                 const QRect& area) {
    const QRect device(0, 0, p.device()->width(), p.device()->height());
    const QRect painted = area.isNull() ? device : area & device;
    if (painted.isEmpty())
        return;
    if (painted != device)
        p.setClipRect(painted, Qt::IntersectClip);
    const QRectF filled = stageToDevice.mapRect(QRectF(0, 0, stage.stageWidth(), stage.stageHeight())) & QRectF(painted);
    const bool covered = stage.visible() && stage.alpha() == 1 && stage.colorTransform().isIdentity() &&
                         stage.opensWithOpaqueCover(stage.concatenatedTransform() * stageToDevice, filled);
    if (!covered)
        p.fillRect(filled, background);
    renderTree(stage, p, stageToDevice, QRectF(painted));
}

void renderTree(const DisplayObject& node, QPainter& p, const QTransform& rootToDevice, const QRectF& area) {
    // A frame of the stage decides which retained pictures keep their pixels.
    const bool wholeFrame = dynamic_cast<const Stage*>(&node) != nullptr;
    const QRectF device(0, 0, p.device()->width(), p.device()->height());
    const QRectF clip = area.isNull() ? device : area & device;
    if (wholeFrame)
        BitmapData::beginFrame(clip == device);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QTransform toDevice = node.concatenatedTransform() * rootToDevice;
    RenderContext ctx{&p, node.colorTransform(), node.alpha(), toDevice, rootToDevice, clip,
                      clip == device ? QRectF() : device};
    p.setWorldTransform(toDevice);
    if (node.visible())
        node.paint(ctx);
    if (wholeFrame)
        BitmapData::endFrame();
}

// ---- dump ----

QString dumpLine(const DisplayObject& o) {
    QRectF b = o.getBounds(nullptr);
    QString line = o.className();
    if (!o.name().isEmpty())
        line += QStringLiteral(" \"%1\"").arg(o.name());
    line += QStringLiteral(" (%1,%2 %3x%4)")
                .arg(qRound(b.x()))
                .arg(qRound(b.y()))
                .arg(qRound(b.width()))
                .arg(qRound(b.height()));
    if (!o.visible())
        line += QStringLiteral(" hidden");
    if (o.alpha() != 1)
        line += QStringLiteral(" alpha=%1").arg(o.alpha(), 0, 'g', 3);
    QString d = o.describe();
    if (!d.isEmpty())
        line += ' ' + d;
    return line;
}

static void dumpNode(const DisplayObject& o, int depth, QString& out) {
    out += QString(depth * 2, ' ') + dumpLine(o) + '\n';
    if (auto* bm = o.asContainer() ? nullptr : dynamic_cast<const Bitmap*>(&o);
        bm && bm->bitmapData() && !bm->bitmapData()->drawnFrom().isEmpty()) {
        // A flattened row keeps the dump of what it was drawn from.
        const auto lines = bm->bitmapData()->drawnFrom().split('\n', Qt::SkipEmptyParts);
        for (const auto& l : lines)
            out += QString((depth + 1) * 2, ' ') + QStringLiteral("| ") + l + '\n';
    }
    if (auto* c = o.asContainer())
        for (const auto& k : c->children())
            dumpNode(*k, depth + 1, out);
}

QString dumpTree(const DisplayObject& root, int depth) {
    QString out;
    dumpNode(root, depth, out);
    return out;
}

} // namespace rt
