#pragma once
#include "platform/display/DisplayObject.h"

#include <QImage>

namespace rt {

// Pixels: pictures loaded from feeds, library pictures and flattened rows.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, quint32 fillARGB = 0xFFFFFFFF);
    explicit BitmapData(QImage image);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool transparent() const { return transparent_; }
    const QImage& image() const { return image_; }
    QImage& image() { return image_; }

    // Draws the subtree of `source` in its own coordinates (its own position, scale and rotation are
    // ignored), under `matrix`, cut off at the bitmap's edges. Remembers the dump of what was drawn.
    void draw(const DisplayObject& source, const QTransform& matrix = QTransform());
    void fillRect(const QRect& r, quint32 argb);
    quint32 getPixel32(int x, int y) const;
    const QString& drawnFrom() const { return drawnFrom_; }

private:
    QImage image_;
    bool transparent_;
    QString drawnFrom_;
};

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false)
        : data_(std::move(data)), smoothing_(smoothing) {}
    QString className() const override { return QStringLiteral("Bitmap"); }
    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d) { data_ = std::move(d); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s) { smoothing_ = s; }

    QRectF contentBounds() const override;
    void paint(RenderContext& ctx) const override;
    bool hitsContent(const QPointF& local) const override { return contentBounds().contains(local); }
    QPainterPath maskShape() const override;
    QString describe() const override;

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

} // namespace rt
