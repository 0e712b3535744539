/*
 * Draws the art of two symbols in code: a splash background and a spinning loader.
 * registerShellSymbols gives the Library one builder per name, and each builder adds its drawing
 * and its child sprites to the clip passed in. The splash reads the screen size from Library while
 * it is being built, so its layout is fixed at that moment. Both builders only place the parts; no
 * movement is set up here.
 */
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"

#include <QFont>
#include <QPainter>
#include <QtMath>

namespace fenmark {

namespace {

using art::namedSprite;

// The wordmark of the splash, drawn once into a picture.
QImage logoImage(int width) {
    // The ring, flag and text boxes take their vertical places from h, so the wordmark scales with
    // its width. At width 360, h is 180, "THE" is 20 pixels high and "FENMARK" 36. The pen width,
    // letter spacing and the flag's sideways offsets stay fixed.
    const int h = width / 2;
    QImage img(width, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPen gold(QColor(0xC9, 0xA2, 0x27), 3);
    p.setPen(gold);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(width / 2.0, h * 0.32), h * 0.22, h * 0.22);
    // A flag on its pin inside the ring.
    p.drawLine(QPointF(width / 2.0 - 4, h * 0.18), QPointF(width / 2.0 - 4, h * 0.46));
    QPolygonF flag;
    flag << QPointF(width / 2.0 - 4, h * 0.18) << QPointF(width / 2.0 + 22, h * 0.24)
         << QPointF(width / 2.0 - 4, h * 0.30);
    p.setBrush(QColor(0xC9, 0xA2, 0x27));
    p.drawPolygon(flag);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(h / 9);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.6, width, h * 0.14), Qt::AlignCenter, QStringLiteral("THE"));
    f.setPixelSize(h / 5);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, h * 0.72, width, h * 0.26), Qt::AlignCenter, QStringLiteral("FENMARK"));
    return img;
}

void buildSplash(rt::MovieClip& bg) {
    const int w = Library::screenWidth();
    const int h = Library::screenHeight();
    bg.graphics().beginGradientFill(palette::GREEN, palette::GREEN_DARK);
    bg.graphics().drawRect(0, 0, w, h);
    bg.graphics().endFill();

    // A broad diagonal highlight that sweeps across the picture.
    auto shine = namedSprite(QStringLiteral("shine"));
    auto& g = shine->graphics();
    // A slanted band 90 wide that leans 300 to the right on its way down.
    g.beginFill(palette::GOLD_LIGHT, 0.08);
    g.moveTo(0, 0);
    g.lineTo(90, 0);
    g.lineTo(390, h + 174);
    g.lineTo(300, h + 174);
    g.lineTo(0, 0);
    g.endFill();
    // Starts 87 above the screen and, being h + 174 tall, ends 87 below it. On a screen 320 wide
    // it spans x from -520 to -130, wholly off the left side.
    shine->setPosition(-w - 200, -87);
    bg.addChild(shine);

    auto logo = namedSprite(QStringLiteral("logo"));
    // Three quarters of the screen width, with the width capped at 480: 320 gives 240, and 480 or
    // more gives 360.
    const int lw = std::min(w, 480) * 3 / 4;
    QImage img = logoImage(lw);
    // Drawn round the sprite's origin, so the position set next is the logo's centre.
    logo->graphics().drawImage(img, QRectF(-lw / 2.0, -img.height() / 2.0, lw, img.height()));
    logo->setPosition(w / 2.0, h * 0.42);
    bg.addChild(logo);
}

// A ring of twelve strokes, fading round the circle, centred on the origin.
std::shared_ptr<rt::Sprite> spinner(const QString& name, quint32 colour) {
    auto s = namedSprite(name);
    auto& g = s->graphics();
    for (int i = 0; i < 12; ++i) {
        double a = qDegreesToRadians(i * 30.0);
        // Divided by 11, not 12, so that the last stroke reaches full opacity: the first has 0.15
        // and the twelfth 1.0.
        double alpha = 0.15 + 0.85 * (i / 11.0);
        g.lineStyle(4, colour, alpha);
        g.moveTo(std::cos(a) * 9, std::sin(a) * 9);
        g.lineTo(std::cos(a) * 17, std::sin(a) * 17);
    }
    return s;
}

void buildSpinningLoader(rt::MovieClip& clip) {
    auto disc = std::make_shared<rt::Shape>();
    disc->graphics().beginFill(palette::GREEN_DARK, 0.55);
    disc->graphics().drawCircle(0, 0, 26);
    disc->graphics().endFill();
    clip.addChild(disc);
    auto black = spinner(QStringLiteral("blackSpinner"), palette::GOLD);
    auto white = spinner(QStringLiteral("whiteSpinner"), palette::WHITE);
    // Half of the 30 degree step, which puts the white strokes in the gaps between the gold ones.
    white->setRotation(15);
    white->setScaleX(0.6);
    white->setScaleY(0.6);
    clip.addChild(black);
    clip.addChild(white);
}

} // namespace

void registerShellSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("appBG"), buildSplash);
    lib.registerSymbol(QStringLiteral("SpinningLoader"), buildSpinningLoader);
}

} // namespace fenmark
