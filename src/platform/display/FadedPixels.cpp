#include "platform/display/FadedPixels.h"

#include <QPainter>

namespace rt {

namespace {
// The painter's own product of a premultiplied pixel and a constant alpha (0..255).
inline quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}
} // namespace

void FadedPixels::clear() {
    pixels_ = QImage();
    sourceKey_ = 0;
    alpha_ = seenAlpha_ = -1;
    seenKey_ = 0;
}

void FadedPixels::draw(QPainter& p, const QPointF& at, const QImage& image) {
    const double opacity = p.opacity();
    if (opacity >= 1.0 || opacity <= 0.0 || image.format() != QImage::Format_ARGB32_Premultiplied ||
        p.worldTransform().type() > QTransform::TxTranslate ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver) {
        p.drawImage(at, image);
        return;
    }
    // The raster painter's constant alpha for this opacity, as it derives it.
    const int alpha = (int(opacity * 256) * 255) >> 8;
    const qint64 key = image.cacheKey();
    if (pixels_.isNull() || sourceKey_ != key || alpha_ != alpha) {
        const bool repeated = seenKey_ == key && seenAlpha_ == alpha;
        seenKey_ = key;
        seenAlpha_ = alpha;
        if (!repeated) {
            pixels_ = QImage();
            p.drawImage(at, image);
            return;
        }
        if (pixels_.size() != image.size() || !pixels_.isDetached())
            pixels_ = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        // Bounds and lines are read once: a call per pixel kept the loop from being vectorised.
        const int w = image.width(), h = image.height();
        const qsizetype srcStride = image.bytesPerLine() / 4, dstStride = pixels_.bytesPerLine() / 4;
        const auto* src = reinterpret_cast<const quint32*>(image.constBits());
        auto* dst = reinterpret_cast<quint32*>(pixels_.bits());
        const quint32 a = quint32(alpha);
        for (int y = 0; y < h; ++y, src += srcStride, dst += dstStride)
            for (int x = 0; x < w; ++x)
                dst[x] = byteMul(src[x], a);
        sourceKey_ = key;
        alpha_ = alpha;
    }
    p.setOpacity(1.0);
    p.drawImage(at, pixels_);
    p.setOpacity(opacity);
}

} // namespace rt
