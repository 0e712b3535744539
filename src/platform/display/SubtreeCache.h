#pragma once
#include "platform/display/ColorTransform.h"
#include "platform/display/FadedPixels.h"

#include <QImage>
#include <QPoint>
#include <QTransform>

namespace rt {

class DisplayObject;
struct RenderContext;

// The device pixels of a subtree that is drawn once and blitted while nothing in it changes. A subtree
// that changed since the last frame is painted directly; it is cached once it stays as it is for a frame.
class SubtreeCache {
public:
    // Paints `node` (the painter already carries its transform and opacity) through its cache.
    static void paint(const DisplayObject& node, RenderContext& ctx);

    // Will `node`, painted under `toDevice` and `color` at full opacity, blit kept opaque pixels over
    // all of `area` (device coordinates)? Then nothing painted under it shows there.
    static bool coversOpaquely(const DisplayObject& node, const QTransform& toDevice, const ColorTransform& color,
                               const QRectF& area);

    bool holdsPixels() const { return !pixels_.isNull(); }
    bool holdsFadedCopy() const { return faded_.holdsPixels(); }

private:
    bool matches(const DisplayObject& node, const ColorTransform& color, const QTransform& shape) const;

    QImage pixels_;
    FadedPixels faded_;
    QPoint origin_;         // device position of the pixels' top left corner
    QTransform shape_;      // the device transform less its whole-pixel offset
    ColorTransform color_;
    quint64 serial_ = 0;    // what the subtree showed when drawn
    quint64 pixelsEpoch_ = 0;
    quint64 seenSerial_ = 0; // what it showed at the last frame
};

} // namespace rt
