/*
 * Draws a display subtree into an image once it has gone a frame unchanged, and from then on
 * copies that image to the device. paint compares the kept image with the node's change serial,
 * the global pixel epoch, the colour transform and the device transform; a match that covers the
 * visible part goes straight to the blit, and otherwise the subtree is painted again.
 * coversOpaquely makes the same comparison without painting.
 */
#include "platform/display/SubtreeCache.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"

#include <QPainter>
#include <cmath>

namespace rt {

namespace {
constexpr int kMaxSide = 4096;

// Floor keeps the remainder from 0 up to 1 for negative offsets too: dx = -2.25 gives whole -3 and
// remainder 0.75. A subtree moved by whole pixels can thus reuse its image.
QTransform withoutWholePixels(const QTransform& t, QPoint& whole) {
    whole = QPoint(int(std::floor(t.dx())), int(std::floor(t.dy())));
    return QTransform(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.dx() - whole.x(),
                      t.dy() - whole.y(), t.m33());
}
} // namespace

bool SubtreeCache::matches(const DisplayObject& node, const ColorTransform& color, const QTransform& shape) const {
    return !pixels_.isNull() && serial_ == node.changeSerial() && pixelsEpoch_ == BitmapData::pixelsEpoch() &&
           shape_ == shape && color_ == color;
}

bool SubtreeCache::coversOpaquely(const DisplayObject& node, const QTransform& toDevice, const ColorTransform& color,
                                  const QRectF& area) {
    if (!node.cacheAsBitmap())
        return false;
    const auto& cache = node.subtreeCache();
    QPoint whole;
    const QTransform shape = withoutWholePixels(toDevice, whole);
    // RGB32 is the mark paint leaves on an image with no transparency.
    return cache.matches(node, color, shape) && cache.pixels_.format() == QImage::Format_RGB32 &&
           QRectF(QRect(whole + cache.origin_, cache.pixels_.size())).contains(area);
}

void SubtreeCache::paint(const DisplayObject& node, RenderContext& ctx) {
    auto& cache = node.subtreeCache();
    QPoint whole;
    const QTransform shape = withoutWholePixels(ctx.toDevice, whole);
    QPainter& p = *ctx.painter;
    // These bounds are in device pixels less `whole`, so the device rectangle is moved by -whole
    // to meet them.
    const QRect device = shape.mapRect(node.contentBounds()).toAlignedRect();
    // Only what the device can show is kept (a background taller than the screen, its overhang cut
    // off, blits as an opaque copy); should more of it come into view, the whole subtree is kept.
    const QRect seen = device & QRect(-whole, QSize(p.device()->width(), p.device()->height()));
    // An off-screen node counts as fitting, which lets its image survive until it returns.
    const bool fits = seen.isEmpty() || QRect(cache.origin_, cache.pixels_.size()).contains(seen);
    if (!cache.matches(node, ctx.color, shape) || !fits) {
        // The serial must be the same in two paints running: a new one is painted directly now and
        // kept next time.
        const bool settled = cache.seenSerial_ == node.changeSerial();
        cache.seenSerial_ = node.changeSerial();
        const bool firstKept = !cache.matches(node, ctx.color, shape);
        const QRect box = firstKept ? seen : device;
        cache.faded_.clear();
        if (!settled || box.isEmpty() || box.width() > kMaxSide || box.height() > kMaxSide) {
            cache.pixels_ = QImage();
            node.paint(ctx); // still changing: not worth keeping
            return;
        }
        cache.pixels_ = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        cache.pixels_.fill(Qt::transparent);
        QPainter q(&cache.pixels_);
        q.setRenderHints(p.renderHints());
        const QTransform shift = QTransform::fromTranslate(-box.x(), -box.y());
        // shape has already lost `whole` but rootToDevice has not: with whole.x 100 and box.x 10,
        // shape moves by -10 and the root transform by -110.
        const QTransform rootShift = QTransform::fromTranslate(-whole.x() - box.x(), -whole.y() - box.y());
        RenderContext sub{&q, ctx.color, 1.0, shape * shift, ctx.rootToDevice * rootShift,
                          QRectF(0, 0, box.width(), box.height()), QRectF()};
        q.setWorldTransform(sub.toDevice);
        node.paint(sub);
        q.end();
        // An opaque picture (a full background) blits as a plain copy.
        bool opaque = true;
        for (int y = 0; y < cache.pixels_.height() && opaque; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(cache.pixels_.constScanLine(y));
            for (int x = 0; x < cache.pixels_.width(); ++x)
                if (qAlpha(line[x]) != 255) {
                    opaque = false;
                    break;
                }
        }
        // With every alpha at 255 the premultiplied bytes are already valid RGB32, so relabelling
        // needs no conversion.
        if (opaque)
            cache.pixels_.reinterpretAsFormat(QImage::Format_RGB32);
        cache.origin_ = box.topLeft();
        cache.shape_ = shape;
        cache.color_ = ctx.color;
        cache.serial_ = node.changeSerial();
        cache.pixelsEpoch_ = BitmapData::pixelsEpoch();
    }
    // The position below is in device pixels, so the node's own transform must not apply again.
    p.setWorldTransform(QTransform());
    cache.faded_.draw(p, whole + cache.origin_, cache.pixels_);
}

} // namespace rt
