#pragma once
#include "platform/device/OrientationSource.h"
#include "platform/display/FrameDamage.h"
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
// The window turns with the phone: on its side the window is as wide as the stage is tall and draws the
// stage a quarter turn, so what the app draws for a phone on its side reads upright on the desk.
class AppWindow : public QRasterWindow {
public:
    using Position = rt::OrientationSource::Position;
    using TurnFn = std::function<void(Position)>;

    AppWindow(rt::Platform& platform, TurnFn turn);
    ~AppWindow() override;

    // How the phone stands now, as the keys last turned it.
    Position position() const { return position_; }
    // Stage coordinates to window coordinates, for the current window size and turn.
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
    void paintArea(QPainter& painter, const QRect& area) const;
    void turnTo(Position p);
    static bool onItsSide(Position p) { return p == Position::LeftSide || p == Position::RightSide; }

    rt::Platform& platform_;
    TurnFn turn_;
    Position position_ = Position::Upright;
    rt::Scheduler::TaskId frame_ = 0;
    qint64 repaintRequests_ = 0;
    rt::FrameDamage damage_; // what of the window's kept picture a frame must paint again
};

} // namespace fenmark
