/*
 * Shows the platform's stage in a desktop window and passes mouse and key input on to it. Painting
 * and the mouse share one mapping, stageToWindow(), which toStage() inverts, so a click lands on
 * what is drawn under it. A frame callback asks for a repaint of the changed area, and the paint
 * event then marks the stage as painted. Turning the phone changes position_ and with it the
 * mapping.
 */
#include "main/AppWindow.h"

#include "main/KeyMap.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace fenmark {

// The platform is kept by reference and used as late as the destructor, so it has to outlive the
// window.
AppWindow::AppWindow(rt::Platform& platform, TurnFn turn) : platform_(platform), turn_(std::move(turn)) {
    const rt::Stage& stage = platform_.stage();
    resize(stage.stageWidth(), stage.stageHeight());
    setTitle(QStringLiteral("Fenmark"));
    // A frame is painted only when the tree changed since the last one painted.
    // The window keeps its picture; only where the tree changed is painted again.
    frame_ = platform_.scheduler().onFrame([this] {
        rt::Stage& s = platform_.stage();
        if (!s.damaged())
            return;
        const QRect area = damage_.collect(s, stageToWindow(), size());
        if (area.isEmpty()) {
            // No update() is asked for here, so this change brings no paintEvent() to call
            // markPainted(); the stage is told in this way instead.
            s.markUnseen();
            return;
        }
        ++repaintRequests_;
        update(area);
    });
}

// The callback holds this, so it has to be gone before the window is.
AppWindow::~AppWindow() { platform_.scheduler().removeFrameCallback(frame_); }

QTransform AppWindow::stageToWindow() const {
    const rt::Stage& stage = platform_.stage();
    const double sw = std::max(1, stage.stageWidth()), sh = std::max(1, stage.stageHeight());
    const bool side = onItsSide(position_);
    // The smaller ratio makes the whole stage fit: 480x800 upright in a 960x800 window gives
    // min(2, 1) = 1 and leaves bands at the sides.
    const double scale = std::min(width() / (side ? sh : sw), height() / (side ? sw : sh));
    // The phone's top points left when it lies on its left side, so the stage turns a quarter back.
    double angle = 0;
    switch (position_) {
    case Position::Upright: angle = 0; break;
    case Position::LeftSide: angle = -90; break;
    case Position::RightSide: angle = 90; break;
    case Position::UpsideDown: angle = 180; break;
    }
    // A point goes through these steps from last to first: the stage's centre moves to the origin,
    // is scaled and turned, then moves to the window's centre. On the left side in an 800x480
    // window, stage corner (0, 0) becomes (-240, -400), then (-400, 240), then (0, 480), the
    // bottom left.
    QTransform t;
    t.translate(width() / 2.0, height() / 2.0);
    t.rotate(angle);
    t.scale(scale, scale);
    t.translate(-sw / 2, -sh / 2);
    return t;
}

QPointF AppWindow::toStage(const QPointF& p) const { return stageToWindow().inverted().map(p); }

void AppWindow::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paintArea(p, e->rect());
    platform_.stage().markPainted();
}

void AppWindow::paintStage(QPainter& p) const { paintArea(p, QRect(QPoint(), size())); }

void AppWindow::paintArea(QPainter& p, const QRect& area) const {
    const rt::Stage& stage = platform_.stage();
    const QTransform t = stageToWindow();
    const QRectF onWindow = t.mapRect(QRectF(0, 0, stage.stageWidth(), stage.stageHeight()));
    if (!onWindow.contains(QRectF(area)))
        p.fillRect(area, QColor(0x20, 0x20, 0x20)); // the bands beside a turned or resized stage
    // Set after the fill, which must reach the bands, and before the stage is drawn, so that
    // content beyond its edges does not spill into them.
    p.setClipRect(onWindow);
    rt::renderFrame(stage, p, t, Qt::white, area);
}

void AppWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF s = toStage(e->position());
    platform_.stage().pointerDown(s.x(), s.y());
}

void AppWindow::mouseMoveEvent(QMouseEvent* e) {
    const QPointF s = toStage(e->position());
    platform_.stage().pointerMove(s.x(), s.y());
}

void AppWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF s = toStage(e->position());
    platform_.stage().pointerUp(s.x(), s.y());
}

void AppWindow::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers().testFlag(Qt::ControlModifier)) {
        if (const auto p = KeyMap::positionFor(e->key())) {
            turnTo(*p);
            return;
        }
    }
    // A code of 0 means the key has no meaning for the stage and is dropped. Ctrl with a key that
    // turns nothing also ends up here.
    if (const int code = KeyMap::keyCode(e->key()))
        platform_.stage().keyDown(code);
}

void AppWindow::turnTo(Position p) {
    const bool wasSide = onItsSide(position_);
    position_ = p;
    // Only a change between standing and lying swaps the sides, 480x800 to 800x480; left side to
    // right side keeps the size. position_ is already set, so the mapping fits the new size.
    if (wasSide != onItsSide(p))
        resize(height(), width());
    if (turn_)
        turn_(p);
    // The whole window is repainted, since a half turn moves the picture without changing the tree
    // or the size.
    update();
}

} // namespace fenmark
