/*
 * Reads an object's size, resizes it for a frame by the named method, then centres it. Frame sizes
 * are cut to whole pixels before they are compared. The position is worked out from the size the
 * object has after scaling, so it must come last.
 */
#include "toolkit/components/image/ImageUtils.h"

#include "platform/display/DisplayObject.h"

#include <cmath>
#include <limits>

namespace fenmark {

namespace {

// Infinity is capped at the quint32 maximum, and 100.9 becomes 100.
double wholePixels(double v) {
    if (!(v > 0)) // negative and not a number
        return 0;
    return std::floor(std::min(v, double(std::numeric_limits<quint32>::max())));
}

// To the nearest whole pixel, halves upward (-10.5 gives -10).
double roundHalfUp(double v) { return std::floor(v + 0.5); }

} // namespace

void ImageUtils::fitImageToFrame(rt::DisplayObject& object, double frameWidth, double frameHeight,
                                 const QString& method) {
    const double fw = wholePixels(frameWidth);
    const double fh = wholePixels(frameHeight);
    const double w = object.width();
    const double h = object.height();

    // An empty object has no ratio to keep: it is only centred.
    if (w > 0 && h > 0) {
        const double r = w / h;
        // A zero frame height counts as not wider, which avoids dividing by it.
        const bool wider = fh > 0 ? r >= fw / fh : false;
        auto fitInside = [&] {
            if (wider) {
                object.setWidth(fw);
                object.setHeight(fw / r);
            } else {
                object.setHeight(fh);
                object.setWidth(r * fh);
            }
        };
        if (method == METHOD_STRETCH) {
            object.setWidth(fw);
            object.setHeight(fh);
        } else if (method == METHOD_FIT) {
            // A picture already inside the frame keeps its size, so this method only shrinks.
            if (!(w <= fw && h <= fh))
                fitInside();
        } else if (method == METHOD_FIT_SCALEUP) {
            fitInside();
        } else if (method == METHOD_FILL) {
            // The opposite side to fitInside is matched, so the picture covers the frame: 200x100
            // in 100x100 stays 200 wide and gets x = -50.
            if (wider) {
                object.setHeight(fh);
                object.setWidth(r * fh);
            } else {
                object.setWidth(fw);
                object.setHeight(fw / r);
            }
        }
    }

    object.setX(roundHalfUp((fw - object.width()) / 2));
    object.setY(roundHalfUp((fh - object.height()) / 2));
}

} // namespace fenmark
