#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"

#include <QPainter>

namespace rt {

BitmapData::BitmapData(int width, int height, bool transparent, quint32 fillARGB)
    : image_(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192),
             transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32),
      transparent_(transparent) {
    image_.fill(transparent ? QColor::fromRgba(fillARGB) : QColor::fromRgb(fillARGB | 0xFF000000));
}

BitmapData::BitmapData(QImage image) : image_(std::move(image)), transparent_(image_.hasAlphaChannel()) {
    if (image_.format() != QImage::Format_ARGB32_Premultiplied && image_.format() != QImage::Format_RGB32)
        image_ = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void BitmapData::draw(const DisplayObject& source, const QTransform& matrix) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    bool ok = false;
    QTransform rootToSource = source.concatenatedTransform().inverted(&ok);
    RenderContext ctx{&p, ColorTransform(), 1.0, matrix, (ok ? rootToSource : QTransform()) * matrix,
                      QRectF(0, 0, image_.width(), image_.height())};
    p.setWorldTransform(matrix);
    source.paint(ctx);
    p.end();
    drawnFrom_ = dumpTree(source);
}

void BitmapData::fillRect(const QRect& r, quint32 argb) {
    QPainter p(&image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, QColor::fromRgba(argb));
}

quint32 BitmapData::getPixel32(int x, int y) const {
    if (!image_.valid(x, y))
        return 0;
    // Colour and alpha as stored by the app, not the premultiplied form the painter keeps.
    QRgb p = image_.pixel(x, y);
    return image_.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
}

QRectF Bitmap::contentBounds() const {
    if (!data_)
        return {};
    return QRectF(0, 0, data_->width(), data_->height());
}

void Bitmap::paint(RenderContext& ctx) const {
    if (!data_)
        return;
    ctx.painter->setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);
    if (ctx.color.isIdentity())
        ctx.painter->drawImage(QPointF(0, 0), data_->image());
    else
        ctx.painter->drawImage(QPointF(0, 0), ctx.color.apply(data_->image()));
}

QPainterPath Bitmap::maskShape() const {
    QPainterPath p;
    p.addRect(contentBounds());
    return p;
}

QString Bitmap::describe() const {
    if (!data_)
        return QStringLiteral("bitmap=none");
    return QStringLiteral("bitmap=%1x%2").arg(data_->width()).arg(data_->height());
}

} // namespace rt
