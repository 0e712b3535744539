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

// Does the point fall on anything the node (or its visible descendants) draws?
bool contentHit(const DisplayObject* node, const QPointF& sp) {
    if (!node->visible() || node->isMask() || !inMask(node, sp))
        return false;
    if (node->hitsContent(node->globalToLocal(sp)))
        return true;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(node)) {
        for (int i = c->numChildren() - 1; i >= 0; --i)
            if (contentHit(c->getChildAt(i).get(), sp))
                return true;
    }
    return false;
}

InteractiveObject* findTarget(DisplayObject* node, const QPointF& sp) {
    if (!node->visible() || node->isMask() || !inMask(node, sp))
        return nullptr;
    auto* io = dynamic_cast<InteractiveObject*>(node);
    auto* c = dynamic_cast<DisplayObjectContainer*>(node);
    if (!c) // a leaf: a text field is a target itself; shapes and bitmaps count for their parent
        return io && io->mouseEnabled() && node->hitsContent(node->globalToLocal(sp)) ? io : nullptr;
    if (!c->mouseChildren())
        return c->mouseEnabled() && contentHit(c, sp) ? c : nullptr;
    for (int i = c->numChildren() - 1; i >= 0; --i) {
        DisplayObject* k = c->getChildAt(i).get();
        if (auto* t = findTarget(k, sp))
            return t;
        if (!dynamic_cast<InteractiveObject*>(k) && c->mouseEnabled() && contentHit(k, sp))
            return c;
    }
    if (c->mouseEnabled() && c->hitsContent(c->globalToLocal(sp)))
        return c;
    return nullptr;
}

} // namespace

InteractiveObject* Stage::hitTest(const QPointF& sp) const {
    auto* self = const_cast<Stage*>(this);
    for (int i = numChildren() - 1; i >= 0; --i)
        if (auto* t = findTarget(getChildAt(i).get(), sp))
            return t;
    return self;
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
    InteractiveObject* t = hitTest(pointer_);
    auto hold = t->keepAlive(); // roll-over/out handlers may drop it
    updateHover(t);
    dispatchMouse(MouseEvent::MOUSE_MOVE, t, true);
}

void Stage::pointerUp(double x, double y) {
    pointer_ = {x, y};
    down_ = false;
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
    img.fill(Qt::white);
    QPainter p(&img);
    renderTree(*this, p, QTransform());
    return img;
}

void renderTree(const DisplayObject& node, QPainter& p, const QTransform& rootToDevice) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QTransform toDevice = node.concatenatedTransform() * rootToDevice;
    RenderContext ctx{&p, node.colorTransform(), node.alpha(), toDevice, rootToDevice,
                      QRectF(0, 0, p.device()->width(), p.device()->height())};
    p.setWorldTransform(toDevice);
    if (node.visible())
        node.paint(ctx);
}

// ---- dump ----

static void dumpNode(const DisplayObject& o, int depth, QString& out) {
    QRectF b = o.getBounds(nullptr);
    QString line = QString(depth * 2, ' ');
    line += o.className();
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
    out += line + '\n';
    if (auto* bm = dynamic_cast<const Bitmap*>(&o); bm && bm->bitmapData() && !bm->bitmapData()->drawnFrom().isEmpty()) {
        // A flattened row keeps the dump of what it was drawn from.
        const auto lines = bm->bitmapData()->drawnFrom().split('\n', Qt::SkipEmptyParts);
        for (const auto& l : lines)
            out += QString((depth + 1) * 2, ' ') + QStringLiteral("| ") + l + '\n';
    }
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& k : c->children())
            dumpNode(*k, depth + 1, out);
}

QString dumpTree(const DisplayObject& root) {
    QString out;
    dumpNode(root, 0, out);
    return out;
}

} // namespace rt
