#pragma once
#include "platform/display/DisplayObjectContainer.h"

#include <QColor>
#include <QImage>

namespace rt {

// The root of the display tree: screen size, pointer input, keys and the frame broadcast.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height);
    ~Stage() override;
    QString className() const override { return QStringLiteral("Stage"); }

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    void setSize(int w, int h);
    int fullScreenWidth() const { return width_; }
    int fullScreenHeight() const { return height_; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double f) { frameRate_ = f; }

    QString scaleMode() const { return scaleMode_; }
    void setScaleMode(const QString& m) { scaleMode_ = m; }
    QString align() const { return align_; }
    void setAlign(const QString& a) { align_ = a; }
    bool stageFocusRect() const { return focusRect_; }
    void setStageFocusRect(bool v) { focusRect_ = v; }
    QString displayState() const { return displayState_; }
    void setDisplayState(const QString& s);

    // Pointer input in stage coordinates: press, move, release; a click follows a release on the object pressed.
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    void keyDown(int keyCode);
    QPointF pointer() const { return pointer_; }
    bool pointerIsDown() const { return down_; }

    // The topmost interactive object under the point (null: the stage itself).
    InteractiveObject* hitTest(const QPointF& stagePoint) const;
    // While a finger drags (a scroller's gesture), its moves go to `owner` without a hit test and
    // without roll-over/out; released with the finger or by releasePointer.
    void capturePointer(const InteractiveObject* owner);
    void releasePointer(const InteractiveObject* owner);

    // One frame: "enterFrame" to every live subscriber, then playing clips advance.
    void tick();

    QImage render() const;
    // Frames are painted only when the tree changed since the last one painted.
    bool damaged() const { return changeSerial() != paintedSerial_; }
    void markPainted() { paintedSerial_ = changeSerial(); ++paints_; }
    // The tree changed, but nothing that shows: no frame is painted for it.
    void markUnseen() { paintedSerial_ = changeSerial(); }
    qint64 paintCount() const { return paints_; }

private:
    int width_, height_;
    double frameRate_ = 30;
    QString scaleMode_ = QStringLiteral("showAll");
    QString align_;
    QString displayState_ = QStringLiteral("normal");
    bool focusRect_ = true;
    QPointF pointer_;
    bool down_ = false;
    std::weak_ptr<const Object> pressTarget_;
    const Object* pressRaw_ = nullptr;
    std::vector<std::weak_ptr<const Object>> hovered_;
    std::weak_ptr<const Object> capture_;
    InteractiveObject* captureRaw_ = nullptr;
    quint64 paintedSerial_ = 0;
    qint64 paints_ = 0;
    bool isStage() const override { return true; }
    void updateHover(InteractiveObject* target);
    void dispatchMouse(const QString& type, InteractiveObject* target, bool bubbles);
};

// Frame broadcast: every object with an "enterFrame" listener and every playing clip, on or off stage.
class FrameRegistry {
public:
    static void subscribe(DisplayObject* o);
    static void unsubscribe(DisplayObject* o);
    static void broadcast();
};

// The tree, one line per node, indented by depth (from `depth` for the root).
QString dumpTree(const DisplayObject& root, int depth = 0);
// The root's own line of a dump, without its indent and line end.
QString dumpLine(const DisplayObject& node);

// Paints a subtree with `stageToDevice` mapping the subtree's root coordinates onto the device.
// Only what meets `area` (device coordinates; null: the whole device) is painted.
void renderTree(const DisplayObject& node, QPainter& painter, const QTransform& rootToDevice,
                const QRectF& area = QRectF());
// Paints a frame of the stage over `background`, within `area` (null: the whole device; a kept frame
// is painted again only where FrameDamage found it changed). Where the stage opens with a kept opaque
// picture over all of the area (the app's background), nothing is filled under it.
void renderFrame(const Stage& stage, QPainter& painter, const QTransform& stageToDevice, const QColor& background,
                 const QRect& area = QRect());

} // namespace rt
