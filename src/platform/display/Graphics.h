#pragma once
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <memory>
#include <vector>

class QPainter;

namespace rt {

struct ColorTransform;
class DisplayObject;

// Vector drawing of a sprite or shape, recorded as fills and strokes and replayed on every render.
class Graphics {
public:
    // The object drawn on hears of every change (its bounds and the frame).
    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}
    Graphics(const Graphics& o) : Graphics(nullptr) { copyFrom(o); }
    Graphics& operator=(const Graphics& o) {
        copyFrom(o);
        changed();
        return *this;
    }

    void clear();
    void beginFill(quint32 rgb, double alpha = 1.0);
    void beginGradientFill(quint32 rgbTop, quint32 rgbBottom, double alpha = 1.0); // vertical gradient
    void endFill();
    void lineStyle(double thickness = -1, quint32 rgb = 0, double alpha = 1.0); // thickness < 0: no line
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);
    // A picture (SVG icon rendered or built-in image) placed in the drawing.
    void drawImage(const QImage& image, const QRectF& target);

    bool empty() const { return items_.empty() && !open_; }
    QRectF bounds() const;                 // including strokes
    bool hitTest(const QPointF& p) const;  // inside a fill, a stroke or an image
    QPainterPath fillShape() const;        // union of fills (for masks)
    void paint(QPainter& p, const ColorTransform& ct) const;

private:
    void changed();
    void copyFrom(const Graphics& o) {
        items_ = o.items_;
        open_ = o.open_;
        fillPath_ = o.fillPath_;
        fillColor_ = o.fillColor_;
        fillColor2_ = o.fillColor2_;
        lineWidth_ = o.lineWidth_;
        lineColor_ = o.lineColor_;
        linePath_ = o.linePath_;
        pen_ = o.pen_;
    }
    DisplayObject* owner_ = nullptr;
    struct Item {
        enum Kind { Fill, Stroke, Image } kind;
        QPainterPath path;
        QColor color;
        QColor color2; // gradient end; invalid when flat
        double width = 0;
        QImage image;
        QRectF target;
    };
    void flushFill();
    void strokeSegment(const QPainterPath& seg);
    void addShape(const QPainterPath& shape);

    std::vector<Item> items_;
    bool open_ = false;
    QPainterPath fillPath_;
    QColor fillColor_;
    QColor fillColor2_;
    double lineWidth_ = -1;
    QColor lineColor_;
    QPainterPath linePath_;
    QPointF pen_;
};

} // namespace rt
