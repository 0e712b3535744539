/*
 * Paints the sample's portraits and course scenes with QPainter. A picture's seed starts its own
 * Rng, which picks colours and positions, so a picture can be drawn again without regard to the
 * others. Shapes are laid down from back to front, and later ones cover earlier ones, so the order
 * of the calls is part of the picture.
 */
#include "Pictures.h"

#include "Championship.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace feedserver {

namespace {

const QColor GREEN(0x0B, 0x4D, 0x2C);
const QColor GOLD(0xC8, 0xA4, 0x3B);

QColor pickColor(Rng& rng, const QList<QColor>& colors) {
    return colors[rng.below(int(colors.size()))];
}

}  // namespace

QImage Pictures::portrait(int seed, int size) {
    Rng rng(std::uint64_t(seed) * 7919u + 17u);
    // A new QImage has undefined pixels, so the background has to fill it before any shape is
    // drawn.
    QImage img(size, size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor back = QColor::fromHsv(90 + rng.below(80), 60 + rng.below(60), 150 + rng.below(60));
    p.fillRect(img.rect(), back);
    const QColor skin = pickColor(rng, {QColor(0xF1, 0xC2, 0x9B), QColor(0xD8, 0xA0, 0x76),
                                        QColor(0xA8, 0x6F, 0x4A), QColor(0x6E, 0x44, 0x2C)});
    const QColor shirt = pickColor(rng, {GREEN, QColor(0x1E, 0x3A, 0x8A), QColor(0x8A, 0x1E, 0x2E),
                                         QColor(0xEE, 0xEE, 0xEE), QColor(0x33, 0x33, 0x33)});
    const QColor cap = pickColor(rng, {Qt::white, GOLD, QColor(0x22, 0x22, 0x22), GREEN});
    // The shapes are laid out on a 96 by 96 grid and scaled: at size 192 the factor is 2 and the
    // 40 by 44 head becomes 80 by 88.
    const double s = size / 96.0;
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    p.drawEllipse(QRectF(14 * s, 66 * s, 68 * s, 60 * s));
    p.setBrush(skin);
    p.drawRect(QRectF(40 * s, 56 * s, 16 * s, 14 * s));
    p.drawEllipse(QRectF(28 * s, 22 * s, 40 * s, 44 * s));
    p.setBrush(cap);
    // Qt counts angles in sixteenths of a degree, so this is the upper half of the ellipse.
    p.drawChord(QRectF(27 * s, 16 * s, 42 * s, 34 * s), 0, 180 * 16);
    p.drawRect(QRectF(44 * s, 30 * s, 30 * s, 4 * s));
    return img;
}

// Positions are fractions of the width and height, and the number of draws does not depend on the
// size. The same seed therefore gives the same composition at different sizes, which the news
// pictures and their thumbnails use.
QImage Pictures::scene(int seed, int width, int height, bool playButton) {
    Rng rng(std::uint64_t(seed) * 104729u + 3u);
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = height * (0.40 + 0.15 * rng.unit());
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor::fromHsv(205 + rng.below(15), 120 + rng.below(60), 230));
    sky.setColorAt(1, QColor(0xDD, 0xEE, 0xF6));
    p.fillRect(QRectF(0, 0, width, horizon), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE0, 0x80));
    const double sun = height * 0.12;
    p.drawEllipse(QPointF(width * (0.15 + 0.7 * rng.unit()), horizon * 0.35), sun, sun);
    // Dunes, then the fairway winding to the green.
    QPainterPath dunes;
    dunes.moveTo(0, horizon);
    // Seven points, each at or above the horizon, so the dunes overlap the bottom edge of the sky.
    for (int i = 0; i <= 6; ++i)
        dunes.lineTo(width * i / 6.0, horizon - height * 0.06 * rng.unit());
    dunes.lineTo(width, height);
    dunes.lineTo(0, height);
    dunes.closeSubpath();
    p.setBrush(QColor(0x6E, 0x8B, 0x3D));
    p.drawPath(dunes);
    QPainterPath fairway;
    const double mid = width * (0.35 + 0.3 * rng.unit());
    fairway.moveTo(mid - width * 0.05, horizon + 2);
    fairway.cubicTo(mid - width * 0.3, height * 0.7, mid + width * 0.1, height * 0.8, mid - width * 0.35, height);
    fairway.lineTo(mid + width * 0.35, height);
    fairway.cubicTo(mid + width * 0.3, height * 0.8, mid + width * 0.1, height * 0.7, mid + width * 0.05, horizon + 2);
    fairway.closeSubpath();
    p.setBrush(QColor(0x4C, 0xA0, 0x4C));
    p.drawPath(fairway);
    p.setBrush(QColor(0xE8, 0xD9, 0xA6));
    p.drawEllipse(QPointF(mid + width * 0.12, horizon + height * 0.22), width * 0.06, height * 0.04);
    // The flag.
    const QPointF hole(mid, horizon + height * 0.06);
    p.setPen(QPen(Qt::white, qMax(1.0, width / 160.0)));
    p.drawLine(hole, hole - QPointF(0, height * 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(GOLD);
    // Subtracting a negative x moves the point right, so the pennant flies to the right of the
    // pole.
    p.drawPolygon(QPolygonF({hole - QPointF(0, height * 0.2), hole - QPointF(-width * 0.06, height * 0.17),
                             hole - QPointF(0, height * 0.14)}));
    // Drawn last so that the translucent disc darkens the finished scene behind the white
    // triangle.
    if (playButton) {
        const QPointF c(width / 2.0, height / 2.0);
        const double r = height * 0.18;
        p.setBrush(QColor(0, 0, 0, 140));
        p.drawEllipse(c, r, r);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({c + QPointF(-r * 0.35, -r * 0.5), c + QPointF(r * 0.55, 0),
                                 c + QPointF(-r * 0.35, r * 0.5)}));
    }
    return img;
}

}  // namespace feedserver
