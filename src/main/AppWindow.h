#pragma once
#include "platform/time/Scheduler.h"

#include <QRasterWindow>
#include <QTransform>
#include <functional>

namespace rt {
class Platform;
}

namespace fenmark {

// The phone on the desktop: paints the stage on the frames where it changed, the mouse is the finger, Ctrl+arrows turn the
// phone and other keys go to the stage. A window larger or smaller than the stage shows it scaled to fit.
class AppWindow : public QRasterWindow {
public:
    using RotateFn = std::function<void(const QString& orientation)>;

    AppWindow(rt::Platform& platform, RotateFn rotate);
    ~AppWindow() override;

    // Stage coordinates to window coordinates, for the current window size.
    QTransform stageToWindow() const;
    // What a paint event draws: the stage scaled to fit the window, a dark border around it.
    void paintStage(QPainter& painter) const;
    // Repaints asked for by frames that found the stage changed.
    qint64 repaintRequests() const { return repaintRequests_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF toStage(const QPointF& windowPoint) const;

    rt::Platform& platform_;
    RotateFn rotate_;
    rt::Scheduler::TaskId frame_ = 0;
    qint64 repaintRequests_ = 0;
};

} // namespace fenmark
