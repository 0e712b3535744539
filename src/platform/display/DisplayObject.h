#pragma once
#include "platform/display/ColorTransform.h"
#include "platform/events/EventDispatcher.h"

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace rt {

class DisplayObjectContainer;
class Stage;
class SubtreeCache;

struct RenderContext {
    QPainter* painter;
    ColorTransform color;
    double alpha = 1.0;
    QTransform toDevice;     // this node's coordinates onto the device
    QTransform rootToDevice; // the tree root's coordinates onto the device (for masks)
    QRectF clip;             // what can still be seen, in device coordinates
    QRectF view;             // the same, not cut to the part of the frame painted now (null: clip)
};

// A node of the display tree. Nodes are shared; a parent holds its children, a child points to its parent
// weakly, and removing a node never destroys it while someone else holds it.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    virtual QString className() const { return QStringLiteral("DisplayObject"); }

    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    // Properties a tween can drive; a direct set of one stops its tween.
    enum Prop : quint32 { X = 1, Y = 2, ALPHA = 4, WIDTH = 8, HEIGHT = 16, SCALE_X = 32, SCALE_Y = 64, ROTATION = 128 };

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { touched(X); if (x_ != v) { x_ = v; moved(); } }
    void setY(double v) { touched(Y); if (y_ != v) { y_ = v; moved(); } }
    void setPosition(double x, double y) { setX(x); setY(y); }
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { touched(SCALE_X); if (scaleX_ != v) { scaleX_ = v; moved(); } }
    void setScaleY(double v) { touched(SCALE_Y); if (scaleY_ != v) { scaleY_ = v; moved(); } }
    double alpha() const { return alpha_; }
    void setAlpha(double v) { touched(ALPHA); if (alpha_ != v) { alpha_ = v; damageAbove(); } }
    bool visible() const { return visible_; }
    void setVisible(bool v) { if (visible_ != v) { visible_ = v; damageAbove(); } }

    // Size of the bounds in the parent's space; writing scales the object to the size asked
    // (text fields override: their box is resized instead).
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Tween bookkeeping: which properties a tween drives now. The engine installs the hook that a
    // direct set calls, and sets values itself with the mask bit lifted.
    quint32 tweenMask() const { return tweenMask_; }
    void setTweenMask(quint32 m) { tweenMask_ = m; }
    static inline void (*directSetHook)(DisplayObject& target, quint32 prop) = nullptr;

    // A shape whose filled area clips this object. Masked objects keep reporting their unmasked size.
    // An object serving as a mask is neither painted nor hit where it sits in the tree.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    bool isMask() const { return maskUsers_ > 0; }

    const ColorTransform& colorTransform() const { return color_; }
    void setColorTransform(const ColorTransform& c) { color_ = c; damageAbove(); }

    // Retained drawing: the subtree is painted once into device pixels and blitted while nothing in it
    // changes (its own position and alpha are applied at the blit). For large static pictures.
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v);
    SubtreeCache& subtreeCache() const;

    std::shared_ptr<DisplayObjectContainer> parent() const;
    DisplayObjectContainer* parentPtr() const { return parent_; }
    Stage* stage() const;
    DisplayObject* root() const;
    bool onStage() const { return stage() != nullptr; }

    // Transform from local coordinates into the parent's (kept until the object moves).
    const QTransform& transform() const;
    // Transform from local coordinates into the stage's (the root's), and back; kept until anything moves.
    const QTransform& concatenatedTransform() const;
    QPointF localToGlobal(const QPointF& p) const { return concatenatedTransform().map(p); }
    QPointF globalToLocal(const QPointF& p) const;
    // Parent coordinates into local ones; null when the object is squashed flat.
    const std::optional<QTransform>& inverseTransform() const;

    // Bounds of this object and its children in its own coordinates (null rect when empty).
    virtual QRectF contentBounds() const = 0;

    // Damage: a number that grows with every change to what this subtree shows.
    quint64 changeSerial() const { return serial_; }
    static quint64 lastChangeSerial() { return s_serial; }
    // Type tests of the hot paths, without dynamic_cast.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    virtual bool isInteractive() const { return false; }
    QRectF getBounds(const DisplayObject* targetSpace) const;

    // Pointer position in this object's coordinates.
    double mouseX() const;
    double mouseY() const;

    // Paints the object (without its own transform, which the caller applied).
    virtual void paint(RenderContext& ctx) const = 0;
    // A row near the screen keeps (or makes) the pixels of its retained pictures for this frame.
    virtual void keepPixels() const {}
    // Is the local point on what this object draws (not its children)?
    virtual bool hitsContent(const QPointF& local) const { (void)local; return false; }
    // The filled area in local coordinates, used when this object is a mask.
    virtual QPainterPath maskShape() const;

    // One line of the tree dump: class, name and what the object shows.
    virtual QString describe() const;

    // Dynamic properties that screens hang on the objects they build (a tappable object's "type",
    // a row's "playerID", ...), read back by the handlers that dispatch on them.
    QVariant prop(const QString& key) const { return props_.value(key); }
    void setProp(const QString& key, const QVariant& value) { props_.insert(key, value); }
    bool hasProp(const QString& key) const { return props_.contains(key); }

    std::shared_ptr<DisplayObject> sharedDisplay() {
        return std::static_pointer_cast<DisplayObject>(shared_from_this());
    }

    bool dispatchEvent(Event& event) override;

protected:
    EventDispatcher* parentDispatcher() const override;
    void listenersChanged(const QString& type) override;

    void touched(quint32 prop) {
        if ((tweenMask_ & prop) && directSetHook)
            directSetHook(*this, prop);
    }
    // What this object draws changed (a drawing, a text, a picture): its bounds and the frame.
    void contentChanged();
    // Its place changed (position, scale, rotation): the parent's bounds, transforms and the frame.
    void moved();
    // Something inside `from` and its ancestors changed; caches above it are stale, a frame is due.
    static void damageFrom(const DisplayObject* from);
    void damageAbove(); // from the parent up: this object's own looks at the blit changed
    static quint64 raiseSerials(const DisplayObject* from);
    void setScaleRaw(double sx, double sy);
    const DisplayObject* parentPtrAsObject() const;
    virtual bool isStage() const { return false; }
    // Parent bounds chain, stopped where it is already stale.
    void parentBoundsChanged();

private:
    friend class DisplayObjectContainer;
    friend class FrameDamage;
    friend class Graphics;
    quint32 tweenMask_ = 0;
    QVariantMap props_;
    QString name_;
    double x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    bool visible_ = true;
    std::shared_ptr<DisplayObject> mask_;
    int maskUsers_ = 0;          // how many objects use this one as their mask
    bool stageNotified_ = false; // told "addedToStage" and not yet "removedFromStage"
    ColorTransform color_;
    // Raw, because children are added in constructors (before a shared owner exists); a container
    // clears its children's pointers when it dies.
    DisplayObjectContainer* parent_ = nullptr;

    bool cacheAsBitmap_ = false;
    mutable std::unique_ptr<SubtreeCache> cache_;
    quint64 serial_ = 0;
    mutable quint64 ownSerial_ = 0; // the last change of what this node draws itself or holds
    quint64 placeSerial_ = 0;       // grows with every change of its place and looks at the blit
    // What a kept frame last showed of it (see FrameDamage).
    mutable quint64 shownSerial_ = 0, shownPlace_ = 0, shownMask_ = 0;
    mutable QRect shownRect_;
    static inline quint64 s_serial = 1;
    static inline quint64 s_transformEpoch = 1; // any transform anywhere, or the tree's shape
    mutable bool localValid_ = false;
    mutable QTransform local_;
    mutable std::optional<QTransform> localInverse_;
    mutable quint64 concatEpoch_ = 0;
    mutable QTransform concat_;
    mutable quint64 concatInvEpoch_ = 0;
    mutable std::optional<QTransform> concatInv_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Objects that can be the target of pointer events.
class InteractiveObject : public DisplayObject {
public:
    QString className() const override { return QStringLiteral("InteractiveObject"); }
    bool isInteractive() const override { return true; }
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClick_; }
    void setDoubleClickEnabled(bool v) { doubleClick_ = v; }
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int i) { tabIndex_ = i; }
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }
    bool focusRect() const { return focusRect_; }
    void setFocusRect(bool v) { focusRect_ = v; }

private:
    bool mouseEnabled_ = true;
    bool doubleClick_ = false;
    int tabIndex_ = -1;
    bool tabEnabled_ = false;
    bool focusRect_ = false;
};

} // namespace rt
