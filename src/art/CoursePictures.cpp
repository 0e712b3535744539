/*
 * Draws the golf course pictures in code with QPainter: a plan view of one hole, a view of the
 * whole course, square link icons and a strip of patrons' names. The hole view and the course view
 * read the same table of hole shapes, so a changed par alters both. Each call makes its own image,
 * painter and, where it needs one, random generator, so nothing carries over between calls.
 * Painting runs from back to front, while pen, brush and font stay set from one step to the next,
 * so the order of the steps and of the random draws shapes the result.
 */
#include "art/CoursePictures.h"
#include "art/Palette.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <array>

namespace fenmark::course_pictures {

namespace {

const QString FONT = QStringLiteral("DejaVu Sans");

constexpr QRgb ROUGH = 0x4E7D3A;
constexpr QRgb ROUGH_DARK = 0x3B6A2C;
constexpr QRgb GORSE = 0x5C6B1E;
constexpr QRgb FAIRWAY = 0x7DB65A;
constexpr QRgb GREEN_SURFACE = 0x9BD178;
constexpr QRgb SAND = 0xE8D9A8;
constexpr QRgb WATER = 0x3E7FA8;
constexpr QRgb SEA = 0x2D6A8F;

// The colours above are plain RRGGBB values with a zero top byte, so alpha is forced to 255 here.
// Translucent paint is made directly with a four-part QColor instead.
QColor rgb(quint32 c) { return QColor(QRgb(0xFF000000u | c)); }

// Same picture on every run: a small generator seeded by the hole.
struct Lcg {
    quint32 s;
    // Unsigned overflow gives the modulus of 2^32. The low 8 bits, the least random in this kind
    // of generator, are dropped, and the remaining 24 are divided by 2^24, so the result is at
    // least 0 and below 1.
    double next() {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1u << 24);
    }
};

// What each hole looks like from above: the bend of its fairway (negative bends left), water in
// play (0 none, 1 a pond short of the green, 2 the burn across the fairway), bunkers, and whether
// the sea runs along it.
struct HoleShape {
    int par;
    // Used twice: times 150 for the control point of the fairway and times 30 for the height of
    // the green. Play runs left to right and y grows downwards, so a positive bend goes down the
    // picture, to the player's right.
    double bend;
    int water;
    int bunkers;
    bool shore;
};

// Entry i describes hole i + 1, with the values in the field order of HoleShape. The first nine
// entries are also the outward half of the aerial view and the last nine the inward half.
constexpr std::array<HoleShape, 18> SHAPES{{
    {4, 0.30, 0, 4, true},  {4, -0.40, 0, 5, true}, {3, 0.00, 1, 3, true},  {4, 0.55, 0, 6, true},
    {4, -0.20, 2, 3, true}, {3, 0.00, 0, 5, true},  {5, 0.50, 1, 6, true},  {4, -0.50, 0, 4, true},
    {4, 0.20, 0, 3, false}, {4, -0.30, 2, 4, false}, {3, 0.00, 0, 4, false}, {4, 0.40, 0, 5, false},
    {4, -0.60, 0, 4, false}, {5, -0.40, 1, 7, false}, {4, 0.30, 0, 4, false}, {3, 0.00, 1, 2, false},
    {4, 0.50, 2, 3, false}, {4, -0.20, 2, 4, false},
}};

// Quadratic Bezier from a (t = 0) to b (t = 1). The curve is pulled towards c without passing
// through it: at t = 0.5 the weights are 0.25, 0.5 and 0.25.
QPointF along(const QPointF& a, const QPointF& c, const QPointF& b, double t) {
    const double u = 1 - t;
    return u * u * a + 2 * u * t * c + t * t * b;
}

// Scatters flat ellipses whose centres lie inside the area; a radius of up to 10 lets them spill a
// little over its edge. About one in four is gorse. The generator comes by reference, and every
// tuft takes four numbers, so a new tuft count moves whatever is drawn at random afterwards.
void roughTexture(QPainter& p, const QRectF& area, Lcg& rnd, int tufts) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < tufts; ++i) {
        const QPointF at(area.left() + rnd.next() * area.width(), area.top() + rnd.next() * area.height());
        const double r = 3 + rnd.next() * 7;
        p.setBrush(rgb(rnd.next() < 0.25 ? GORSE : ROUGH_DARK));
        p.drawEllipse(at, r, r * 0.7);
    }
}

// The point is the foot of the pole. The pole rises 26 pixels and the cloth flies to the left from
// its top, with its tip 14 pixels out. The cup is painted last so that it covers the foot of the
// pole.
void flag(QPainter& p, const QPointF& hole) {
    p.setPen(QPen(rgb(palette::WHITE), 2));
    p.drawLine(hole, hole - QPointF(0, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(palette::GOLD));
    QPolygonF cloth;
    cloth << hole - QPointF(0, 26) << hole - QPointF(-14, 21) << hole - QPointF(0, 16);
    p.drawPolygon(cloth);
    p.setBrush(rgb(palette::INK));
    p.drawEllipse(hole, 2.2, 1.5);
}

// The text is centred in the square around the disc, at a pixel size equal to the radius. The
// painter keeps this bold font and the gold pen afterwards, so a caller that writes more text has
// to set its own.
void badge(QPainter& p, const QPointF& centre, const QString& text, double r) {
    p.setPen(QPen(rgb(palette::WHITE), 2));
    p.setBrush(rgb(palette::GREEN_DARK));
    p.drawEllipse(centre, r, r);
    QFont f(FONT);
    f.setBold(true);
    f.setPixelSize(int(r));
    p.setFont(f);
    p.setPen(rgb(palette::GOLD_LIGHT));
    p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, text);
}

} // namespace

// Layers the picture as rough, sea, tufts, fairway, water, tee, green, bunkers, flag and captions,
// each covering what lies below it. Positions along the hole come from one curve through along(),
// so fairway, water and bunkers move together when the bend or the par changes.
QImage holePicture(int hole) {
    constexpr int W = 420, H = 250;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the whole area is filled before anything else is
    // painted.
    img.fill(rgb(ROUGH));
    // Any other number gets plain rough, and the check must stay ahead of the table lookup: hole 0
    // would turn into a huge index.
    if (hole < 1 || hole > 18)
        return img;
    const HoleShape& s = SHAPES[size_t(hole - 1)];
    // The product wraps at 2^32, which puts neighbouring holes far apart: hole 1 starts at
    // 2654435761 and hole 2 at 1013904226.
    Lcg rnd{quint32(hole) * 2654435761u};

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    if (s.shore) {
        // The sea along the top, with its strip of beach.
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(SEA));
        QPainterPath sea;
        sea.moveTo(0, 0);
        sea.lineTo(W, 0);
        // Walks back from right to left so that the outline closes around the top edge. The step
        // of 30 divides 420 exactly, so the last point falls on x = 0. The hole number shifts the
        // phase of the wave.
        for (int x = W; x >= 0; x -= 30)
            sea.lineTo(x, 26 + 5 * std::sin(x / 37.0 + hole));
        sea.closeSubpath();
        p.drawPath(sea);
        p.setPen(QPen(rgb(SAND), 6));
        QPainterPath beach;
        beach.moveTo(0, 30 + 5 * std::sin(hole));
        // The same wave as the water's edge, 4 pixels lower, so the two lines stay parallel;
        // change both together.
        for (int x = 0; x <= W; x += 30)
            beach.lineTo(x, 30 + 5 * std::sin(x / 37.0 + hole));
        p.drawPath(beach);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
        for (int i = 0; i < 6; ++i) {
            // Keeps the wave marks on the water: y stays below 20 while the sea reaches at least
            // to 21, and x + 30 stays below 390.
            const double y = 6 + rnd.next() * 14, x = rnd.next() * (W - 60);
            p.drawLine(QPointF(x, y), QPointF(x + 30, y));
        }
    }
    // With a shore the tufts start at 38, the lowest reach of the sand: 30 plus 5 for the wave
    // plus 3 for half the stroke.
    roughTexture(p, QRectF(0, s.shore ? 38 : 0, W, H), rnd, 90);

    // Length from tee to green in pixels by par, which puts the centre of the green at x = 290,
    // 390 or 350.
    const double span = s.par == 3 ? 250 : s.par == 5 ? 350 : 310;
    const QPointF tee(40, H / 2.0 + 10), green(40 + span, H / 2.0 - 6 + s.bend * 30);
    // The control point sits 55% of the way along. For hole 4 (bend 0.55, span 310) it is (210.5,
    // 207.5) between a tee at (40, 135) and a green at (350, 135.5), and the curve itself sags to
    // about y = 171.
    const QPointF bendAt(40 + span * 0.55, H / 2.0 + s.bend * 150);

    // Fairway: from where the drive lands to the front of the green; none on the short holes.
    p.setBrush(Qt::NoBrush);
    if (s.par > 3) {
        QPainterPath fairway;
        fairway.moveTo(along(tee, bendAt, green, 0.22));
        // Counts in whole hundredths, so the end at 0.92 is reached exactly and no rounding error
        // builds up.
        for (int i = 23; i <= 92; ++i)
            fairway.lineTo(along(tee, bendAt, green, i / 100.0));
        QPen pen(rgb(FAIRWAY), 44, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(fairway);
        // Mowing stripes.
        pen.setWidthF(14);
        pen.setColor(QColor(255, 255, 255, 28));
        // The painter holds its own copy of the pen, so the narrower, translucent one has to be
        // set again before the path is stroked a second time.
        p.setPen(pen);
        p.drawPath(fairway);
    } else {
        p.setPen(QPen(rgb(FAIRWAY), 30, Qt::SolidLine, Qt::RoundCap));
        // Only a short apron before the green, whose far end the green then covers.
        p.drawLine(along(tee, bendAt, green, 0.82), along(tee, bendAt, green, 0.93));
    }

    // Water in play.
    p.setPen(Qt::NoPen);
    if (s.water == 1) {
        // Beside the line rather than on it: 28 pixels below the curve, at 78% of the way to the
        // green.
        const QPointF pond = along(tee, bendAt, green, 0.78) + QPointF(0, 28);
        p.setBrush(rgb(WATER));
        p.drawEllipse(pond, 34, 20);
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawEllipse(pond + QPointF(-8, -5), 12, 4);
    } else if (s.water == 2) {
        // The remainder varies the crossing between holes: 0.8 for holes 5 and 17, 0.7 for hole 10
        // and 0.6 for hole 18. Only the x of that point is used, as the burn runs the full height
        // of the picture.
        const double t = 0.6 + 0.1 * (hole % 3);
        const double x = along(tee, bendAt, green, t).x();
        QPainterPath burn;
        burn.moveTo(x - 10, 0);
        for (int y = 0; y <= H; y += 25)
            burn.lineTo(x + 8 * std::sin(y / 30.0 + hole), y);
        p.setPen(QPen(rgb(WATER), 9, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(burn);
        // The tee and the green below are filled shapes that rely on having no outline.
        p.setPen(Qt::NoPen);
    }

    // Tee box.
    p.setBrush(rgb(GREEN_SURFACE));
    p.drawRoundedRect(QRectF(tee.x() - 14, tee.y() - 9, 28, 18), 4, 4);

    // Green with its fringe.
    p.setBrush(rgb(FAIRWAY));
    p.drawEllipse(green, 34, 26);
    p.setBrush(rgb(GREEN_SURFACE));
    // Smaller than the ellipse beneath, which leaves a fringe 7 pixels wide at the sides and 6
    // above and below.
    p.drawEllipse(green, 27, 20);

    // Bunkers: the first ones guard the green, the rest the landing area.
    p.setPen(QPen(rgb(0xC9B77E), 1.5));
    p.setBrush(rgb(SAND));
    for (int i = 0; i < s.bunkers; ++i) {
        QPointF at;
        if (i < 2) {
            // Angles near -81 and +81 degrees, each shifted by up to 0.3 radians. Without the
            // shift the sand lies about 5 pixels to the tee side and 30 above (i = 0) or below (i
            // = 1) the centre of the green.
            const double a = (i == 0 ? -0.9 : 0.9) * M_PI / 2 + (rnd.next() - 0.5) * 0.6;
            at = green + QPointF(-std::cos(a) * 34, std::sin(a) * 30);
        } else {
            const double t = 0.35 + rnd.next() * 0.4;
            // Even bunkers go above the line and odd ones below. The distance of 26 to 36 pixels
            // puts their centres beyond the fairway's half width of 22, measured straight up or
            // down.
            const double side = (i % 2 ? 1 : -1) * (26 + rnd.next() * 10);
            at = along(tee, bendAt, green, t) + QPointF(0, side);
        }
        p.drawEllipse(at, 9 + rnd.next() * 5, 6 + rnd.next() * 3);
    }

    // The cup is 6 pixels below the centre of the green and moves up to 2 pixels sideways from
    // hole to hole.
    flag(p, green + QPointF(4 * (rnd.next() - 0.5), 6));

    badge(p, QPointF(W - 30, H - 30), QString::number(hole), 20);
    QFont f(FONT);
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(rgb(palette::WHITE));
    // Right-aligned to end at x = 360, which leaves 10 pixels before the badge, whose disc starts
    // at 370.
    p.drawText(QRectF(W - 130, H - 30, 70, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Par %1").arg(s.par));
    return img;
}

// Works out all tee and green positions first and then paints them in passes. Only the par is
// taken from the shape table; bends, water and bunkers of single holes do not show at this scale.
QImage courseAerial() {
    constexpr int W = 460, H = 300;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(rgb(ROUGH));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed seed, so the view is the same on every call.
    Lcg rnd{20110714u};

    // The estuary to the north, the beach and the dunes behind it.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(SEA));
    QPainterPath sea;
    sea.moveTo(0, 0);
    sea.lineTo(W, 0);
    for (int x = W; x >= 0; x -= 20)
        sea.lineTo(x, 52 + 8 * std::sin(x / 45.0));
    sea.closeSubpath();
    p.drawPath(sea);
    QPainterPath beach;
    beach.moveTo(0, 52 + 8 * std::sin(0.0));
    for (int x = 0; x <= W; x += 20)
        beach.lineTo(x, 52 + 8 * std::sin(x / 45.0));
    p.setPen(QPen(rgb(SAND), 10));
    // Without this the open beach line would also be filled, because drawPath fills with the
    // current brush.
    p.setBrush(Qt::NoBrush);
    p.drawPath(beach);
    p.setPen(QPen(QColor(255, 255, 255, 80), 1.5));
    for (int i = 0; i < 10; ++i) {
        // The marks stay above y = 38, clear of the water's edge, which never rises above 44.
        const double y = 8 + rnd.next() * 30, x = rnd.next() * (W - 50);
        p.drawLine(QPointF(x, y), QPointF(x + 26, y));
    }
    roughTexture(p, QRectF(0, 62, W, H - 62), rnd, 260);

    // The burn winding across the inward half.
    QPainterPath burn;
    burn.moveTo(300, H);
    burn.cubicTo(280, 250, 330, 210, 300, 165);
    p.setPen(QPen(rgb(WATER), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(burn);

    // Out along the shore (1 to 9) and home inland (10 to 18): each hole from tee to green.
    struct Leg {
        QPointF tee, green;
    };
    // Kept in an array because fairways, greens and numbers are drawn in separate loops.
    std::array<Leg, 18> legs;
    const double outY[] = {92, 84, 96, 88, 100, 86, 94, 104, 130};
    double x = 70;
    for (int i = 0; i < 9; ++i) {
        const double len = SHAPES[size_t(i)].par == 3 ? 26 : SHAPES[size_t(i)].par == 5 ? 52 : 40;
        // The ninth hole turns back towards the inward half: its green lies 10 pixels left of its
        // tee and 14 below it. The others run right, so hole 1 goes from (70, 98) to (110, 92) and
        // the next tee is at x = 116.
        const double nx = i == 8 ? x - 10 : x + len;
        legs[size_t(i)] = {QPointF(x, outY[i] + 6), QPointF(nx, i == 8 ? outY[i] + 20 : outY[i])};
        x = nx + 6;
    }
    x = 400;
    const double inY[] = {190, 205, 192, 210, 198, 214, 200, 226, 246};
    for (int i = 0; i < 9; ++i) {
        const double len = SHAPES[size_t(9 + i)].par == 3 ? 24 : SHAPES[size_t(9 + i)].par == 5 ? 50 : 38;
        // This half runs right to left: hole 10 (par 4) goes from (400, 190) to (362, 194), and
        // hole 11 starts at x = 360.
        const double nx = x - len;
        legs[size_t(9 + i)] = {QPointF(x, inY[i]), QPointF(nx, inY[i] + 4)};
        x = nx - 2;
    }
    for (const Leg& l : legs) {
        p.setPen(QPen(rgb(FAIRWAY), 13, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l.tee, l.green);
    }
    p.setPen(Qt::NoPen);
    // A second pass, so that no fairway stroke can cover the green of a neighbouring hole.
    for (const Leg& l : legs) {
        p.setBrush(rgb(GREEN_SURFACE));
        p.drawEllipse(l.green, 7, 6);
        p.setBrush(rgb(SAND));
        p.drawEllipse(l.green + QPointF(6, 6), 3, 2);
    }
    QFont f(FONT);
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    for (int i = 0; i < 18; ++i) {
        // Numbers go below the tees on the way out and above them on the way home, on the side
        // facing the other half.
        const QPointF at = legs[size_t(i)].tee + QPointF(i < 9 ? -8 : 8, i < 9 ? 14 : -12);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(6, 58, 32, 200));
        p.drawEllipse(at, 7.5, 7.5);
        p.setPen(rgb(palette::WHITE));
        p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, QString::number(i + 1));
    }

    // The clubhouse by the first tee and the eighteenth green, with its car park.
    p.setPen(QPen(rgb(palette::GREY), 1));
    p.setBrush(rgb(palette::GREY_LIGHT));
    p.drawRect(QRectF(20, 236, 70, 44));
    p.setBrush(rgb(palette::WHITE));
    p.drawRect(QRectF(34, 250, 34, 22));
    // The roof comes last: it hides the top of the walls and overhangs them by 4 pixels on each
    // side.
    p.setBrush(rgb(0x7A2E22));
    p.drawRect(QRectF(30, 246, 42, 8));

    // Compass.
    p.setPen(QPen(rgb(palette::WHITE), 2));
    p.drawLine(QPointF(W - 24, H - 20), QPointF(W - 24, H - 48));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(palette::GOLD));
    QPolygonF needle;
    needle << QPointF(W - 24, H - 56) << QPointF(W - 30, H - 44) << QPointF(W - 18, H - 44);
    p.drawPolygon(needle);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(rgb(palette::WHITE));
    p.drawText(QRectF(W - 34, H - 20, 20, 16), Qt::AlignCenter, QStringLiteral("N"));
    return img;
}

// Only 1 gets a gold tile, the rest are green. Any value other than 0, 1 or 2 ends in the default
// branch and draws the follow icon.
QImage linkLogo(int which) {
    constexpr int S = 110;
    QImage img(S, S, QImage::Format_ARGB32_Premultiplied);
    // Leaves the corners outside the rounded tile clear.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(which == 1 ? palette::GOLD : palette::GREEN));
    p.drawRoundedRect(QRectF(4, 4, S - 8, S - 8), 22, 22);
    const QColor ink = rgb(palette::WHITE);
    switch (which) {
    case 0: { // the organiser's other app: a phone with a flag on its screen
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(34, 18, 42, 74), 8, 8);
        p.setBrush(rgb(palette::GREEN_LIGHT));
        p.drawRect(QRectF(39, 28, 32, 50));
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(50, 70), QPointF(50, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(palette::GOLD));
        QPolygonF cloth;
        cloth << QPointF(50, 40) << QPointF(64, 45) << QPointF(50, 50);
        p.drawPolygon(cloth);
        break;
    }
    case 1: { // the web site: a globe
        p.setPen(QPen(ink, 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(S / 2.0, S / 2.0), 32, 32);
        p.drawEllipse(QPointF(S / 2.0, S / 2.0), 14, 32);
        p.drawLine(QPointF(S / 2.0 - 32, S / 2.0), QPointF(S / 2.0 + 32, S / 2.0));
        break;
    }
    case 2: { // like: a heart
        QPainterPath heart;
        // The right half mirrors the left about x = 55, so a point at x has its partner at 110 -
        // x, such as 20 and 90. Move both when reshaping.
        heart.moveTo(55, 86);
        heart.cubicTo(20, 62, 18, 30, 40, 28);
        heart.cubicTo(50, 27, 55, 36, 55, 40);
        heart.cubicTo(55, 36, 60, 27, 70, 28);
        heart.cubicTo(92, 30, 90, 62, 55, 86);
        p.setBrush(ink);
        p.drawPath(heart);
        break;
    }
    default: { // follow: a speech bubble with a plus
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(20, 24, 70, 50), 14, 14);
        QPolygonF tail;
        tail << QPointF(36, 70) << QPointF(30, 90) << QPointF(54, 72);
        p.drawPolygon(tail);
        // Drawn in the tile's own green, so the plus looks cut out of the bubble.
        p.setPen(QPen(rgb(palette::GREEN), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(55, 36), QPointF(55, 62));
        p.drawLine(QPointF(42, 49), QPointF(68, 49));
        break;
    }
    }
    return img;
}

QImage patronsStrip() {
    constexpr int W = 440, H = 55;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList names{QStringLiteral("HOLMWAY"), QStringLiteral("Tidewater & Co"), QStringLiteral("GREYLING")};
    // Divided as a double, since 440 / 3 in whole numbers would lose two thirds of a pixel per
    // cell. Each frame is inset by 4, which leaves 8 pixels between neighbours.
    const double cell = W / 3.0;
    for (int i = 0; i < 3; ++i) {
        const QRectF r(i * cell + 4, 6, cell - 8, H - 12);
        p.setPen(QPen(rgb(palette::GOLD), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 6, 6);
        QFont f(FONT);
        f.setBold(i != 1);
        f.setItalic(i == 1);
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(rgb(palette::GREEN_DARK));
        p.drawText(r, Qt::AlignCenter, names[i]);
    }
    return img;
}

} // namespace fenmark::course_pictures
