/*
 * Paints the recorded drawings and builds a sprite's mask outline from its own fills and its
 * children's mask shapes.
 */
#include "platform/display/Sprite.h"

#include <QPainter>

namespace rt {

QPainterPath Sprite::maskShape() const {
    QPainterPath p = graphics_.fillShape();
    // Each child's shape is mapped into this sprite's coordinates.
    for (const auto& c : children())
        p.addPath(c->transform().map(c->maskShape()));
    return p;
}

void Sprite::paintOwn(RenderContext& ctx) const {
    if (!graphics_.empty())
        graphics_.paint(*ctx.painter, ctx.color);
}

void Shape::paint(RenderContext& ctx) const {
    graphics_.paint(*ctx.painter, ctx.color);
}

} // namespace rt
