/*
 * Scales and shifts colour channels as value * multiplier + offset, cut to 0..255. concat() folds
 * a child's transform into its parent's, so a single transform reaches the pixels, and both
 * apply() overloads return their input as it is when the transform is the identity.
 */
#pragma once
#include <QColor>
#include <QImage>

namespace rt {

// Multipliers and offsets per channel, as a tint or a fade; applied to colours and pictures at render time.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    // Offsets are in channel steps on the 0..255 scale, not fractions.
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool operator==(const ColorTransform&) const = default;
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // The whole object painted in one colour (the tint used for buttons and icons).
    void setColor(quint32 rgb) {
        // Alpha is left alone, so a faded object stays faded. 0x336699 gives offsets 51, 102 and
        // 153.
        redMultiplier = greenMultiplier = blueMultiplier = 0;
        redOffset = (rgb >> 16) & 0xFF;
        greenOffset = (rgb >> 8) & 0xFF;
        blueOffset = rgb & 0xFF;
    }
    quint32 color() const {
        return (quint32(redOffset) << 16) | (quint32(greenOffset) << 8) | quint32(blueOffset);
    }
    // Child transform concatenated under this parent transform.
    ColorTransform concat(const ColorTransform& c) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * c.redMultiplier;
        r.greenMultiplier = greenMultiplier * c.greenMultiplier;
        r.blueMultiplier = blueMultiplier * c.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * c.alphaMultiplier;
        // The child's result goes through the parent: a parent with multiplier 0.5 and offset 10
        // over a child offset of 20 gives 10 + 0.5 * 20 = 20.
        r.redOffset = redOffset + redMultiplier * c.redOffset;
        r.greenOffset = greenOffset + greenMultiplier * c.greenOffset;
        r.blueOffset = blueOffset + blueMultiplier * c.blueOffset;
        r.alphaOffset = alphaOffset + alphaMultiplier * c.alphaOffset;
        return r;
    }
    QColor apply(const QColor& in) const {
        if (isIdentity())
            return in;
        // Fractions are cut, then the range is enforced: 200 * 1.5 = 300 becomes 255.
        auto ch = [](double v, double m, double o) { return qBound(0, int(v * m + o), 255); };
        return QColor(ch(in.red(), redMultiplier, redOffset), ch(in.green(), greenMultiplier, greenOffset),
                      ch(in.blue(), blueMultiplier, blueOffset), ch(in.alpha(), alphaMultiplier, alphaOffset));
    }
    QImage apply(const QImage& in) const {
        if (isIdentity())
            return in;
        // Worked on straight alpha, because premultiplied colours would already carry the old
        // alpha; the result is premultiplied again at the end.
        QImage out = in.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                QColor c = apply(QColor::fromRgba(line[x]));
                line[x] = c.rgba();
            }
        }
        return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
};

} // namespace rt
