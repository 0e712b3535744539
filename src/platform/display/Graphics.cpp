/*
 * Records drawing calls as a list of fills, strokes and images, and replays that list to paint,
 * measure, hit test or build a mask. Shapes and lines drawn while a fill is open gather in
 * fillPath_, which becomes an item when the fill ends, another begins or an image is placed;
 * strokes join the list at once. Until then the queries and paint() count the open path as well.
 * Adding an item or growing the open fill calls changed(), which tells the owner if there is one.
 */
#include "platform/display/Graphics.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/DisplayObject.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

namespace rt {

// Alpha is clamped, so 1.5 becomes 1; 0xFF8000 gives red 255, green 128, blue 0.
static QColor rgbColor(quint32 rgb, double alpha) {
    QColor c((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    c.setAlphaF(qBound(0.0, alpha, 1.0));
    return c;
}

void Graphics::changed() {
    if (owner_)
        owner_->contentChanged();
}

void Graphics::clear() {
    // Checked before the reset, since empty() reads items_ and open_; clearing an empty drawing
    // reports nothing.
    if (!empty())
        changed();
    items_.clear();
    open_ = false;
    fillPath_ = QPainterPath();
    linePath_ = QPainterPath();
    lineWidth_ = -1;
    pen_ = {};
}

void Graphics::flushFill() {
    // A path holding no more than a moveTo counts as empty and leaves no item.
    if (open_ && !fillPath_.isEmpty()) {
        Item it{Item::Fill, fillPath_, fillColor_, fillColor2_, 0, {}, {}};
        items_.push_back(std::move(it));
        changed();
    }
    fillPath_ = QPainterPath();
}

void Graphics::beginFill(quint32 rgb, double alpha) {
    flushFill();
    open_ = true;
    fillColor_ = rgbColor(rgb, alpha);
    // An invalid second colour marks the fill as flat, so beginGradientFill must set its own after
    // this call.
    fillColor2_ = QColor();
    fillPath_.setFillRule(Qt::WindingFill);
}

void Graphics::beginGradientFill(quint32 rgbTop, quint32 rgbBottom, double alpha) {
    beginFill(rgbTop, alpha);
    fillColor2_ = rgbColor(rgbBottom, alpha);
}

void Graphics::endFill() {
    flushFill();
    open_ = false;
}

void Graphics::lineStyle(double thickness, quint32 rgb, double alpha) {
    lineWidth_ = thickness;
    lineColor_ = rgbColor(rgb, alpha);
}

void Graphics::strokeSegment(const QPainterPath& seg) {
    if (lineWidth_ < 0)
        return;
    // A thickness from 0 to 1 is recorded as width 1, so 0.25 becomes 1.
    Item it{Item::Stroke, seg, lineColor_, QColor(), qMax(lineWidth_, 1.0), {}, {}};
    items_.push_back(std::move(it));
    changed();
}

void Graphics::moveTo(double x, double y) {
    pen_ = {x, y};
    if (open_)
        fillPath_.moveTo(pen_);
}

void Graphics::lineTo(double x, double y) {
    QPainterPath seg(pen_);
    seg.lineTo(x, y);
    if (open_) {
        // Without this, a fill begun with no moveTo would start at Qt's default (0,0) instead of
        // at the pen.
        if (fillPath_.elementCount() == 0)
            fillPath_.moveTo(pen_);
        fillPath_.lineTo(x, y);
        changed(); // an open fill is drawn as it grows
    }
    strokeSegment(seg);
    pen_ = {x, y};
}

// The shape joins the open fill and is also stroked if a line style is set; pen_ stays where it
// was.
void Graphics::addShape(const QPainterPath& shape) {
    if (open_) {
        fillPath_.addPath(shape);
        changed();
    }
    strokeSegment(shape);
}

void Graphics::drawRect(double x, double y, double w, double h) {
    QPainterPath p;
    p.addRect(x, y, w, h);
    addShape(p);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
    if (ellipseH < 0)
        ellipseH = ellipseW;
    QPainterPath p;
    // The ellipse sizes are full corner diameters and Qt takes radii: 10 gives 5.
    p.addRoundedRect(x, y, w, h, ellipseW / 2, ellipseH / 2);
    addShape(p);
}

void Graphics::drawCircle(double x, double y, double r) {
    QPainterPath p;
    p.addEllipse(QPointF(x, y), r, r);
    addShape(p);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    QPainterPath p;
    p.addEllipse(x, y, w, h);
    addShape(p);
}

void Graphics::drawImage(const QImage& image, const QRectF& target) {
    // Turns what was filled so far into an item, so that the image is painted over it; the fill
    // itself stays open.
    flushFill();
    Item it{Item::Image, {}, {}, QColor(), 0, image, target};
    items_.push_back(std::move(it));
    changed();
    if (open_)
        fillPath_ = QPainterPath();
}

// Strokes reach half their width beyond the path: a line from (0,0) to (10,0) of width 4 gives
// (-2,-2) to (12,2). An empty drawing gives a null rectangle.
QRectF Graphics::bounds() const {
    QRectF r;
    auto unite = [&r](const QRectF& b) { r = r.isNull() ? b : r.united(b); };
    for (const auto& it : items_) {
        if (it.kind == Item::Image)
            unite(it.target);
        else if (it.kind == Item::Fill)
            unite(it.path.boundingRect());
        else
            unite(it.path.boundingRect().adjusted(-it.width / 2, -it.width / 2, it.width / 2, it.width / 2));
    }
    if (open_ && !fillPath_.isEmpty())
        unite(fillPath_.boundingRect());
    return r;
}

bool Graphics::hitTest(const QPointF& p) const {
    for (const auto& it : items_) {
        if (it.kind == Item::Image && it.target.contains(p))
            return true;
        if (it.kind == Item::Fill && it.path.contains(p))
            return true;
        if (it.kind == Item::Stroke) {
            // The outline of the stroke is tested, as the path itself would count the area it
            // encloses.
            QPainterPathStroker s;
            s.setWidth(it.width);
            if (s.createStroke(it.path).contains(p))
                return true;
        }
    }
    return open_ && fillPath_.contains(p);
}

QPainterPath Graphics::fillShape() const {
    QPainterPath all;
    // Under the odd-even rule, areas covered by two fills could drop out of the mask.
    all.setFillRule(Qt::WindingFill);
    for (const auto& it : items_) {
        if (it.kind == Item::Fill)
            all.addPath(it.path);
        else if (it.kind == Item::Image)
            all.addRect(it.target);
    }
    if (open_)
        all.addPath(fillPath_);
    return all;
}

void Graphics::paint(QPainter& p, const ColorTransform& ct) const {
    auto paintFill = [&](const QPainterPath& path, const QColor& c1, const QColor& c2) {
        p.setPen(Qt::NoPen);
        if (c2.isValid()) {
            QRectF b = path.boundingRect();
            QLinearGradient g(b.topLeft(), b.bottomLeft());
            g.setColorAt(0, ct.apply(c1));
            g.setColorAt(1, ct.apply(c2));
            p.setBrush(g);
        } else {
            p.setBrush(ct.apply(c1));
        }
        p.drawPath(path);
    };
    for (const auto& it : items_) {
        switch (it.kind) {
        case Item::Fill:
            paintFill(it.path, it.color, it.color2);
            break;
        case Item::Stroke: {
            QPen pen(ct.apply(it.color), it.width);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(it.path);
            break;
        }
        case Item::Image:
            p.drawImage(it.target, ct.apply(it.image));
            break;
        }
    }
    // Painted last, the same place flushFill will give it in items_, so ending the fill leaves the
    // order as it was.
    if (open_ && !fillPath_.isEmpty())
        paintFill(fillPath_, fillColor_, fillColor2_);
}

} // namespace rt
