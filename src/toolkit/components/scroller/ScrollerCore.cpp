#include "toolkit/components/scroller/ScrollerCore.h"

#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace fenmark {

namespace {
constexpr double kBarGap = 10;      // bars sit this far inside the right and bottom edges
constexpr double kBarThickness = 6; // the horizontal bar's height
constexpr double kBarCorner = 8;
constexpr double kMaxInertia = 300; // a last-frame jump this large is no flick
constexpr double kBounce = 0.8;     // share of the overshoot kept per frame at the top
constexpr double kCloseGap = 0.2;   // share of the gap closed per frame at the bottom
constexpr double kFriction = 0.95;
constexpr double kFadeStep = 0.1;

// Opacity moves in tenths, so ten frames take a bar from hidden to shown exactly.
double stepAlpha(double a, double by) {
    return std::clamp(std::round((a + by) * 10) / 10, 0.0, 1.0);
}
} // namespace

ScrollerCore::ScrollerCore(rt::DisplayObjectPtr content, double widthView, double heightView,
                           const Style &style, bool v, bool h)
    : style_(style), _content(std::move(content)), widthView_(widthView), heightView_(heightView), _v(v),
      _h(h) {
    if (!_content)
        _content = std::make_shared<rt::Sprite>();
    addChild(_content);
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &ScrollerCore::onAddedToStage);
    addEventListener(rt::Event::REMOVED, this, &ScrollerCore::onRemoved);
    addEventListener(rt::Event::ADDED, this, &ScrollerCore::onAdded);
}

ScrollerCore::~ScrollerCore() {
    dropStageListeners();
}

void ScrollerCore::setContentPosition(Axis a, double p) {
    if (a == Y) {
        if (_content->y() != p)
            _content->setY(p);
    } else if (_content->x() != p) {
        _content->setX(p);
    }
}

double ScrollerCore::size(Axis a) {
    if (!sizeKnown_) {
        contentSize_ = QSizeF(_content->width(), _content->height());
        sizeKnown_ = true;
    }
    return a == Y ? contentSize_.height() : contentSize_.width();
}

void ScrollerCore::onAdded(rt::Event &) {
    sizeKnown_ = false;
}

void ScrollerCore::onAddedToStage(rt::Event &e) {
    if (e.target() != this || setUp_ || stopped_)
        return;
    setUp();
}

void ScrollerCore::setUp() {
    setUp_ = true;
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &ScrollerCore::onAddedToStage);
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollerCore::onPress);
    addEventListener(rt::Event::ENTER_FRAME, this, &ScrollerCore::onFrame);

    _mask_mc = std::make_shared<rt::Shape>();
    _mask_mc->graphics().beginFill(0x000000);
    _mask_mc->graphics().drawRect(0, 0, widthView_, heightView_);
    _mask_mc->graphics().endFill();
    _content->setMask(_mask_mc);
    addChild(_mask_mc);

    _scrollV = std::make_shared<rt::Sprite>();
    _scrollV->setName(QStringLiteral("scrollV"));
    _scrollV->setX(widthView_ - kBarGap);
    _scrollV->setMouseEnabled(false);
    addChild(_scrollV);
    _scrollH = std::make_shared<rt::Sprite>();
    _scrollH->setName(QStringLiteral("scrollH"));
    _scrollH->setY(heightView_ - kBarGap);
    _scrollH->setMouseEnabled(false);
    addChild(_scrollH);
}

void ScrollerCore::onRemoved(rt::Event &) {
    // Any removal, of the scroller itself or of anything inside it, ends the scroller.
    stop();
}

void ScrollerCore::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &ScrollerCore::onAddedToStage);
    removeEventListener(rt::Event::REMOVED, this, &ScrollerCore::onRemoved);
    removeEventListener(rt::Event::ADDED, this, &ScrollerCore::onAdded);
    removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollerCore::onPress);
    removeEventListener(rt::Event::ENTER_FRAME, this, &ScrollerCore::onFrame);
    // A gesture in progress ends here too: its page is gone, so its moves must not reach it.
    dropStageListeners();
    isDragging_ = false;
}

void ScrollerCore::removeBars() {
    for (const rt::SpritePtr &layer : {_scrollV, _scrollH})
        if (layer && layer->parentPtr() == this)
            removeChild(layer.get());
}

void ScrollerCore::dropStageListeners() {
    if (stage_ && !stageLife_.expired()) {
        stage_->releasePointer(this);
        stage_->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollerCore::onMove);
        stage_->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollerCore::onRelease);
    }
    stage_ = nullptr;
    stageLife_.reset();
    mouseMoveAdded_ = false;
}

QPointF ScrollerCore::fingerAt(double stageX, double stageY) const {
    return globalToLocal(QPointF(stageX, stageY));
}

void ScrollerCore::onPress(rt::MouseEvent &e) {
    rt::Stage *st = stage();
    if (stopped_ || !st)
        return;
    if (!mouseMoveAdded_) {
        st->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollerCore::onMove);
        st->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollerCore::onRelease);
        stage_ = st;
        stageLife_ = st->lifeToken();
        mouseMoveAdded_ = true;
    }
    inertia_ = {};
    firstP = fingerAt(e.stageX, e.stageY);
    // The frame sampling starts from the press, not from wherever the pointer was before it: else
    // the jump to the press point reads as a flick and a plain tap sends the list gliding.
    lastP = firstP;
    diff_ = {};
    firstPanelP = QPointF(_content->x(), _content->y());
    sizeKnown_ = false;
    for (Axis a : {X, Y}) {
        const double c = position(a), s = size(a), V = view(a);
        at(max_, a) = -c;
        at(min_, a) = std::min(-c, V - s - c);
    }
    drawBars();
}

void ScrollerCore::drawBars() {
    rt::Graphics &gv = _scrollV->graphics();
    rt::Graphics &gh = _scrollH->graphics();
    gv.clear();
    gh.clear();
    // Content without size gets no bar: its length ratio would be unbounded.
    if (_v) {
        const double H = size(Y);
        if (H > 0) {
            gv.beginFill(0x000000, 0.5);
            gv.drawRoundRect(2, 0, style_.vBarWidth, heightView_ * std::max(0.0, heightView_ / H),
                             kBarCorner);
            gv.endFill();
        }
    }
    if (_h) {
        const double W = size(X);
        if (W > 0) {
            gh.beginFill(style_.hBarColour, 0.5);
            gh.drawRoundRect(0, 2, widthView_ * std::max(0.0, widthView_ / W), kBarThickness, kBarCorner);
            gh.endFill();
        }
    }
}

void ScrollerCore::onMove(rt::MouseEvent &e) {
    if (stopped_)
        return;
    const QPointF f = fingerAt(e.stageX, e.stageY);
    totalX_ = f.x() - firstP.x();
    totalY_ = f.y() - firstP.y();
    if (!isDragging_ &&
        ((_v && std::fabs(totalY_) > style_.scrollRatio) || (_h && std::fabs(totalX_) > style_.scrollRatio))) {
        isDragging_ = true;
        // The finger's further moves come straight here, without a hit test of the tree under it.
        if (stage_ && !stageLife_.expired())
            stage_->capturePointer(this);
    }
    if (!isDragging_)
        return;
    for (Axis a : {X, Y}) {
        if (!enabled(a))
            continue;
        double &t = total(a);
        const double lo = at(min_, a), hi = at(max_, a);
        // Past an end the content follows the square root of the overshoot.
        if (t < lo)
            t = lo - std::sqrt(lo - t);
        if (t > hi)
            t = hi + std::sqrt(t - hi);
        setContentPosition(a, at(firstPanelP, a) + t);
    }
}

void ScrollerCore::onRelease(rt::MouseEvent &) {
    rt::Stage *st = stage_ && !stageLife_.expired() ? stage_ : nullptr;
    if (st) {
        st->releasePointer(this);
        st->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollerCore::onMove);
    }
    mouseMoveAdded_ = false;
    isDragging_ = false;
    for (Axis a : {X, Y})
        if (enabled(a) && std::fabs(at(diff_, a)) < kMaxInertia)
            at(inertia_, a) = at(diff_, a);
    if (st)
        st->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollerCore::onRelease);
    stage_ = nullptr;
    stageLife_.reset();
}

void ScrollerCore::onFrame(rt::Event &) {
    if (stopped_ || _paused)
        return;
    // Off the stage the finger cannot be read; count it as still.
    const rt::Stage *st = stage();
    const QPointF f = st ? globalToLocal(st->pointer()) : lastP;
    diff_ = f - lastP;
    lastP = f;
    for (Axis a : {X, Y}) {
        if (!enabled(a))
            continue;
        if (isDragging_) {
            showBar(a, position(a), size(a));
        } else {
            restStep(a);
        }
    }
}

void ScrollerCore::restStep(Axis a) {
    double p = position(a);
    const double S = size(a), V = view(a);
    double &in = at(inertia_, a);
    if (p > 0) { // past the top (left) end
        in = 0;
        p *= kBounce;
        if (p < 1)
            p = 0;
    }
    if (S >= V && p < V - S) { // past the bottom (right) end
        in = 0;
        double gap = (V - S) - p;
        if (gap > 1)
            gap *= kCloseGap;
        p += gap;
    }
    if (S < V && p < 0) { // short content pulled up
        in = 0;
        p *= kBounce;
        if (p > -1)
            p = 0;
    }
    if (std::fabs(in) > 1) {
        p += in;
        in *= kFriction;
    } else {
        in = 0;
    }
    setContentPosition(a, p);
    if (in != 0)
        showBar(a, p, S);
    else
        fadeBar(a);
}

void ScrollerCore::showBar(Axis a, double p, double contentSize) {
    rt::Sprite &b = bar(a);
    if (b.alpha() < 1)
        b.setAlpha(stepAlpha(b.alpha(), kFadeStep));
    if (contentSize > 0) {
        const double at = view(a) * std::min(1.0, -p / contentSize);
        if (a == Y)
            b.setY(at);
        else
            b.setX(at);
    }
}

void ScrollerCore::fadeBar(Axis a) {
    rt::Sprite &b = bar(a);
    if (b.alpha() > 0)
        b.setAlpha(stepAlpha(b.alpha(), -kFadeStep));
}

} // namespace fenmark
