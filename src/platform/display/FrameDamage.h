#pragma once
#include <QRect>
#include <QSize>
#include <QTransform>

namespace rt {

class DisplayObject;
class Stage;

// The area of a kept frame that must be painted again: what each node showed at the last call is
// remembered (its device box and change serial), and only what changed since is given back. One per
// kept frame (a window's backing store, a frame buffer), asked before each paint of it.
class FrameDamage {
public:
    // The device area where the stage, drawn under `stageToDevice` onto a device of `size`, may show
    // something else than it did at the last call (all of it at the first call, after a turn or a
    // resize, or when any bitmap's pixels were edited). Empty: the kept frame still shows the stage.
    QRect collect(const Stage& stage, const QTransform& stageToDevice, const QSize& size);

private:
    void visit(const DisplayObject& node, const QTransform& toDevice, const QRectF& clip, bool recordOnly);

    QRect damage_;
    bool started_ = false;
    QTransform lastToDevice_;
    QSize lastSize_;
    quint64 lastPixelsEpoch_ = 0;
    QTransform rootToDevice_;
};

} // namespace rt
