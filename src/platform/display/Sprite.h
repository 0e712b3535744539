/*
 * Gives display objects a drawing of their own: Sprite joins it to a container's children, while
 * Shape is a leaf. Both hand their Graphics a pointer to themselves, so edits made through
 * graphics() reach the object as change notices, and both answer bounds, hit test and mask queries
 * from that drawing.
 */
#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace rt {

class Sprite : public DisplayObjectContainer {
public:
    Sprite() : graphics_(this) {}
    QString className() const override { return QStringLiteral("Sprite"); }
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return handCursor_; }
    void setUseHandCursor(bool v) { handCursor_ = v; }

    // Covers the sprite's own drawing only; the stage's hit test walks the children itself.
    bool hitsContent(const QPointF& local) const override { return graphics_.hitTest(local); }
    QPainterPath maskShape() const override;

protected:
    QRectF ownBounds() const override { return graphics_.bounds(); }
    void paintOwn(RenderContext& ctx) const override;

private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool handCursor_ = true;
};

// A drawing without children and without pointer events of its own.
class Shape : public DisplayObject {
public:
    Shape() : graphics_(this) {}
    QString className() const override { return QStringLiteral("Shape"); }
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    QRectF contentBounds() const override { return graphics_.bounds(); }
    void paint(RenderContext& ctx) const override;
    // The stage's hit test uses this to credit a press on the shape to its container.
    bool hitsContent(const QPointF& local) const override { return graphics_.hitTest(local); }
    QPainterPath maskShape() const override { return graphics_.fillShape(); }

private:
    Graphics graphics_;
};

using SpritePtr = std::shared_ptr<Sprite>;
using ShapePtr = std::shared_ptr<Shape>;

} // namespace rt
