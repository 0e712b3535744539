#include "main/AppWindow.h"

#include "main/KeyMap.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace fenmark {

AppWindow::AppWindow(rt::Platform& platform, RotateFn rotate) : platform_(platform), rotate_(std::move(rotate)) {
    const rt::Stage& stage = platform_.stage();
    resize(stage.stageWidth(), stage.stageHeight());
    setTitle(QStringLiteral("Fenmark"));
    // A frame is painted only when the tree changed since the last one painted.
    frame_ = platform_.scheduler().onFrame([this] {
        if (platform_.stage().damaged()) {
            ++repaintRequests_;
            update();
        }
    });
}

AppWindow::~AppWindow() { platform_.scheduler().removeFrameCallback(frame_); }

QTransform AppWindow::stageToWindow() const {
    const rt::Stage& stage = platform_.stage();
    const double sw = std::max(1, stage.stageWidth()), sh = std::max(1, stage.stageHeight());
    const double scale = std::min(width() / sw, height() / sh);
    const double dx = (width() - sw * scale) / 2, dy = (height() - sh * scale) / 2;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

QPointF AppWindow::toStage(const QPointF& p) const { return stageToWindow().inverted().map(p); }

void AppWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintStage(p);
    platform_.stage().markPainted();
}

void AppWindow::paintStage(QPainter& p) const {
    const rt::Stage& stage = platform_.stage();
    const QTransform t = stageToWindow();
    p.fillRect(QRect(QPoint(), size()), QColor(0x20, 0x20, 0x20));
    p.fillRect(t.mapRect(QRectF(0, 0, stage.stageWidth(), stage.stageHeight())), Qt::white);
    p.setClipRect(t.mapRect(QRectF(0, 0, stage.stageWidth(), stage.stageHeight())));
    rt::renderTree(stage, p, t);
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
        if (const char* o = KeyMap::orientationFor(e->key())) {
            if (rotate_)
                rotate_(QString::fromLatin1(o));
            return;
        }
    }
    if (const int code = KeyMap::keyCode(e->key()))
        platform_.stage().keyDown(code);
}

} // namespace fenmark
