#pragma once
#include <QImage>
#include <QPointF>

class QPainter;

namespace rt {

// A picture drawn at a constant opacity below 1 (the rows under the cut) blends far faster from a copy
// with that opacity multiplied into its pixels, drawn at full opacity. The copy is made the second time
// the same pixels are drawn at the same opacity (a fade changes it every frame and keeps blending as
// before) and gives the very pixels the painter's own blend gives.
class FadedPixels {
public:
    // Draws `image` at `at` as the painter would at its opacity. Pays only for premultiplied pictures
    // moved by whole or part pixels; anything else is drawn as it is.
    void draw(QPainter& p, const QPointF& at, const QImage& image);
    void clear();
    bool holdsPixels() const { return !pixels_.isNull(); }

private:
    QImage pixels_;
    qint64 sourceKey_ = 0;
    int alpha_ = -1;
    qint64 seenKey_ = 0; // what was drawn last, to make the copy only once it repeats
    int seenAlpha_ = -1;
};

} // namespace rt
