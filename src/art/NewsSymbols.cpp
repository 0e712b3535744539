/*
 * Builds three screen symbols in code: a news article page, its picture-and-text content, and a
 * weather screen. Each builder is handed a clip and fills it with named children. The article
 * builder goes back to the library for its content symbol, so both have to be registered before a
 * page is built. The weather icon is a timeline of still frames: small drawing helpers are
 * combined by painters, a table ties forecast words to painters, and the weather builder paints
 * each table entry three times, each under its own frame label.
 */
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

#include <QtMath>

namespace fenmark {

namespace {

using art::namedClip;
using art::addPagePanels;
using art::textField;

constexpr quint32 RAIN = 0x4F7C91;

// The article page: a light band behind the title with a gold rule, the white panel under it, the
// title field on the band and the content clip (picture and body text) on the panel.
void buildNewsArticle(rt::MovieClip& page) {
    const double w = Library::screenWidth() - 10;

    addPagePanels(page, w);

    // Starting at 16 with a width of w - 30 leaves 14 free at the right edge of the page.
    auto title = textField(QStringLiteral("titleText"), 22, palette::INK, w - 30, 40);
    title->setX(16);
    page.addChild(title);

    // The result may be null; the page then keeps its panels and title but has no child named
    // "content". The name is set here so that the child can be found without knowing the symbol it
    // came from.
    if (auto content = Library::instance().create(QStringLiteral("news_article_content_13"))) {
        content->setName(QStringLiteral("content"));
        content->setX(0);
        page.addChild(content);
    }
}

// The article's content: the picture's slot and mask, and the body text under them.
void buildNewsArticleContent(rt::MovieClip& content) {
    const double w = Library::screenWidth() - 10;

    // Where the image container sits; the article puts its working container in this place.
    auto slot = namedClip(QStringLiteral("imageContainer"));
    content.addChild(slot);

    auto mask = namedClip(QStringLiteral("mcMask"));
    mask->graphics().beginFill(palette::GREEN);
    // The body text starts at 248, which is this height of 228 plus a gap of 20, so the two
    // numbers have to change together. The rectangle is only drawn and added here; this builder
    // does not attach it to the slot as a mask.
    mask->graphics().drawRect(0, 0, 342, 228);
    mask->graphics().endFill();
    content.addChild(mask);

    auto text = textField(QStringLiteral("bodyText"), 18, palette::INK, w - 30, 40);
    text->setY(248);
    content.addChild(text);
}

// ---- weather icons, 220 x 160 ----

void sun(rt::Graphics& g, double cx, double cy, double r) {
    g.lineStyle(5, palette::GOLD);
    // Eight rays, 45 degrees apart, run from 8 to 20 outside the disc. With r = 40 they span radii
    // 48 to 60, so a sun centred at y = 80 reaches from 20 to 140 and fits the 160 high icon.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        g.moveTo(cx + std::cos(a) * (r + 8), cy + std::sin(a) * (r + 8));
        g.lineTo(cx + std::cos(a) * (r + 20), cy + std::sin(a) * (r + 20));
    }
    // Turns the stroke off before the disc is filled. Otherwise the disc would get a 5 wide
    // outline, and so would a cloud drawn next on the same graphics.
    g.lineStyle();
    g.beginFill(palette::GOLD);
    g.drawCircle(cx, cy, r);
    g.endFill();
}

// All offsets and radii grow with scale from the corner (x, y), but y is not the top of the cloud:
// the larger circle is centred 30 * scale down with a radius of 40 * scale, so it rises 10 * scale
// above y.
void cloud(rt::Graphics& g, double x, double y, double scale, quint32 colour) {
    g.beginFill(colour);
    g.drawEllipse(x, y + 30 * scale, 150 * scale, 60 * scale);
    g.drawCircle(x + 50 * scale, y + 38 * scale, 32 * scale);
    g.drawCircle(x + 95 * scale, y + 30 * scale, 40 * scale);
    g.endFill();
}

// Draws count slanted strokes 26 apart, each leaning 6 to the left on its way down. For x = 50 and
// count = 5 the lower ends are at 50, 76, 102, 128 and 154. A count of zero draws nothing.
void drops(rt::Graphics& g, double x, double y, int count, quint32 colour, double length) {
    g.lineStyle(4, colour);
    for (int i = 0; i < count; ++i) {
        const double dx = x + i * 26;
        g.moveTo(dx + 6, y);
        g.lineTo(dx, y + length);
    }
    g.lineStyle();
}

// Dots 28 apart, with each odd one 14 lower so that the row zigzags.
void flakes(rt::Graphics& g, double x, double y, int count) {
    g.beginFill(palette::WHITE);
    for (int i = 0; i < count; ++i)
        g.drawCircle(x + i * 28, y + (i % 2) * 14, 6);
    g.endFill();
}

// One zigzag outline inside a box 32 wide and 60 high whose corner is (x, y). The last side is not
// drawn explicitly: ending the fill closes the shape from (x + 28, y) back to the start.
void bolt(rt::Graphics& g, double x, double y) {
    g.beginFill(palette::GOLD_LIGHT);
    g.moveTo(x + 20, y);
    g.lineTo(x, y + 34);
    g.lineTo(x + 14, y + 34);
    g.lineTo(x + 6, y + 60);
    g.lineTo(x + 32, y + 22);
    g.lineTo(x + 18, y + 22);
    g.lineTo(x + 28, y);
    g.endFill();
}

// Lines are 20 apart and run from 20 to 200; odd ones are 20 shorter at both ends. Fog asks for 4
// from y = 90, giving 90, 110, 130 and 150, the last that still fits the icon.
void haze(rt::Graphics& g, double y, int lines) {
    g.lineStyle(6, palette::GREY_LIGHT);
    for (int i = 0; i < lines; ++i) {
        const double inset = (i % 2) * 20;
        g.moveTo(20 + inset, y + i * 20);
        g.lineTo(200 - inset, y + i * 20);
    }
    g.lineStyle();
}

void wind(rt::Graphics& g) {
    g.lineStyle(6, palette::WHITE);
    g.moveTo(20, 50);
    g.lineTo(170, 50);
    g.lineTo(185, 35);
    g.moveTo(20, 80);
    g.lineTo(200, 80);
    g.moveTo(40, 110);
    g.lineTo(150, 110);
    g.lineTo(165, 125);
    g.lineStyle();
}

// The moon of the night icons, where the day ones have the sun.
void moon(rt::Graphics& g, double cx, double cy, double r) {
    g.beginFill(palette::GOLD_LIGHT);
    g.drawCircle(cx, cy, r);
    g.endFill();
    // The crescent is painted, not cut out: a dark green disc covers the upper right of the gold
    // one. It blends in only on a backdrop of the same green, and the order of the two fills
    // matters.
    g.beginFill(palette::GREEN_DARK);
    g.drawCircle(cx + r * 0.45, cy - r * 0.3, r * 0.85);
    g.endFill();
}

// The moon is drawn 6 larger than the sun for the same r, since it has no rays to add to its size.
// Painters call this before cloud() so that the cloud covers part of the disc.
void sky(rt::Graphics& g, bool night, double cx, double cy, double r) {
    if (night)
        moon(g, cx, cy, r + 6);
    else
        sun(g, cx, cy, r);
}

// Frame 1: no forecast the icon knows. A thermometer says "see the text below" without claiming
// any weather.
void paintUnknown(rt::Graphics& g) {
    g.beginFill(palette::WHITE);
    // The corner size equals the tube's width of 24, which rounds its ends fully. The grey column
    // and bulb are painted afterwards, inside the white ones.
    g.drawRoundRect(98, 14, 24, 104, 24);
    g.drawCircle(110, 128, 22);
    g.endFill();
    g.beginFill(palette::GREY);
    g.drawRect(106, 52, 8, 70);
    g.drawCircle(110, 128, 14);
    g.endFill();
    g.lineStyle(3, palette::GREY_LIGHT);
    for (int i = 0; i < 4; ++i) {
        g.moveTo(128, 30 + i * 18);
        g.lineTo(140, 30 + i * 18);
    }
    g.lineStyle();
}

using Painter = void (*)(rt::Graphics&, bool night);

// The painters share one signature so that the table can hold them as plain function pointers.
// Those without a sky leave the bool unnamed, and their day and night frames look the same.
void paintClear(rt::Graphics& g, bool night) { sky(g, night, 110, 80, 40); }
void paintIntervals(rt::Graphics& g, bool night) {
    sky(g, night, 140, 55, 30);
    cloud(g, 20, 55, 0.9, palette::WHITE);
}
void paintLightCloud(rt::Graphics& g, bool) { cloud(g, 30, 30, 1.05, palette::WHITE); }
void paintThickCloud(rt::Graphics& g, bool) {
    cloud(g, 60, 10, 0.8, palette::GREY);
    cloud(g, 20, 45, 1.0, palette::GREY_LIGHT);
}
void paintDrizzle(rt::Graphics& g, bool) {
    cloud(g, 30, 0, 1.0, palette::GREY_LIGHT);
    drops(g, 70, 110, 3, RAIN, 14);
}
void paintLightRain(rt::Graphics& g, bool) {
    cloud(g, 30, 0, 1.0, palette::GREY_LIGHT);
    drops(g, 70, 105, 3, RAIN, 24);
}
void paintHeavyRain(rt::Graphics& g, bool) {
    cloud(g, 30, 0, 1.0, palette::GREY);
    drops(g, 50, 100, 5, RAIN, 38);
}
void paintLightShowers(rt::Graphics& g, bool night) {
    sky(g, night, 150, 40, 24);
    cloud(g, 20, 20, 0.9, palette::GREY_LIGHT);
    drops(g, 60, 110, 3, RAIN, 24);
}
void paintHeavyShowers(rt::Graphics& g, bool night) {
    sky(g, night, 150, 40, 24);
    cloud(g, 20, 20, 0.9, palette::GREY);
    drops(g, 45, 105, 5, RAIN, 36);
}
void paintSleet(rt::Graphics& g, bool) {
    cloud(g, 30, 0, 1.0, palette::GREY_LIGHT);
    drops(g, 55, 105, 2, RAIN, 28);
    flakes(g, 120, 115, 2);
}
void paintSleetShowers(rt::Graphics& g, bool night) {
    sky(g, night, 150, 40, 24);
    cloud(g, 20, 20, 0.9, palette::GREY_LIGHT);
    drops(g, 55, 110, 2, RAIN, 24);
    flakes(g, 120, 118, 2);
}
void paintSnow(rt::Graphics& g, bool) {
    cloud(g, 30, 0, 1.0, palette::GREY_LIGHT);
    flakes(g, 60, 110, 4);
}
void paintSnowShowers(rt::Graphics& g, bool night) {
    sky(g, night, 150, 40, 24);
    cloud(g, 20, 20, 0.9, palette::GREY_LIGHT);
    flakes(g, 60, 115, 3);
}
void paintHail(rt::Graphics& g, bool) {
    cloud(g, 30, 0, 1.0, palette::GREY);
    g.beginFill(palette::WHITE);
    for (int i = 0; i < 5; ++i)
        g.drawCircle(55 + i * 26, 112 + (i % 2) * 16, 4);
    g.endFill();
}
void paintThunder(rt::Graphics& g, bool) {
    cloud(g, 30, 0, 1.0, palette::GREY);
    bolt(g, 90, 90);
    drops(g, 50, 100, 2, RAIN, 30);
}
void paintFog(rt::Graphics& g, bool) {
    cloud(g, 40, 0, 0.8, palette::GREY_LIGHT);
    haze(g, 90, 4);
}
void paintWind(rt::Graphics& g, bool) { wind(g); }

// One frame per forecast, labelled by the forecast lower-cased with everything but its letters
// and digits taken out ("Light Rain Showers" is "lightrainshowers", "Partly cloudy (night)" is
// "partlycloudynight"). Each word below also has its "...day" and "...night" labels; the sky ones
// show the moon by night.
struct Icon {
    const char* label;
    Painter paint;
};

// Several words may share a painter; plain "rain" is drawn as heavy rain and plain "showers" as
// light ones. The order sets the frame numbers: entry k, counted from 0, takes the three frames
// from 2 + 3k. "partlycloudy" is entry 7, so its frames are 23 to 25 and "partlycloudynight" is
// 25. An added row needs no other change, because the frame total is worked out from the table
// size.
const Icon ICONS[] = {
    {"sunny", paintClear},
    {"clear", paintClear},
    {"clearsky", paintClear},
    {"fine", paintClear},
    {"sunnyintervals", paintIntervals},
    {"sunnyspells", paintIntervals},
    {"brightintervals", paintIntervals},
    {"partlycloudy", paintIntervals},
    {"lightcloud", paintLightCloud},
    {"cloudy", paintLightCloud},
    {"whitecloud", paintLightCloud},
    {"thickcloud", paintThickCloud},
    {"overcast", paintThickCloud},
    {"greycloud", paintThickCloud},
    {"drizzle", paintDrizzle},
    {"lightrain", paintLightRain},
    {"rain", paintHeavyRain},
    {"heavyrain", paintHeavyRain},
    {"lightshowers", paintLightShowers},
    {"lightshower", paintLightShowers},
    {"lightrainshowers", paintLightShowers},
    {"lightrainshower", paintLightShowers},
    {"showers", paintLightShowers},
    {"sunnyshowers", paintLightShowers},
    {"heavyshowers", paintHeavyShowers},
    {"heavyshower", paintHeavyShowers},
    {"heavyrainshowers", paintHeavyShowers},
    {"heavyrainshower", paintHeavyShowers},
    {"sleet", paintSleet},
    {"sleetshowers", paintSleetShowers},
    {"sleetshower", paintSleetShowers},
    {"snow", paintSnow},
    {"lightsnow", paintSnow},
    {"heavysnow", paintSnow},
    {"snowshowers", paintSnowShowers},
    {"snowshower", paintSnowShowers},
    {"lightsnowshowers", paintSnowShowers},
    {"heavysnowshowers", paintSnowShowers},
    {"hail", paintHail},
    {"hailshowers", paintHail},
    {"hailshower", paintHail},
    {"thunder", paintThunder},
    {"thunderstorm", paintThunder},
    {"thunderstorms", paintThunder},
    {"thunderystorms", paintThunder},
    {"thunderyshowers", paintThunder},
    {"thundershowers", paintThunder},
    {"thundershower", paintThunder},
    {"fog", paintFog},
    {"foggy", paintFog},
    {"mist", paintFog},
    {"misty", paintFog},
    {"hazy", paintFog},
    {"strongwinds", paintWind},
    {"windy", paintWind},
    {"gales", paintWind},
};

void buildWeatherScreen(rt::MovieClip& screen) {
    const double w = Library::screenWidth() - 10;

    auto icon = namedClip(QStringLiteral("imageHolder"));
    const char* const times[] = {"", "day", "night"};
    // One frame for the thermometer plus three for each table entry: 1 + 56 * 3 = 169.
    icon->setTotalFrames(1 + int(std::size(ICONS) * std::size(times)));
    int frame = 1;
    auto s = std::make_shared<rt::Shape>();
    paintUnknown(s->graphics());
    icon->addTimelineChild(s, frame, frame);
    for (const Icon& entry : ICONS)
        for (const char* time : times) {
            // Incremented before use, because frame 1 is already taken by the thermometer.
            ++frame;
            auto shape = std::make_shared<rt::Shape>();
            entry.paint(shape->graphics(), QLatin1String(time) == QLatin1String("night"));
            // First and last frame are the same, so each shape shows on a single frame.
            icon->addTimelineChild(shape, frame, frame);
            icon->addFrameLabel(QLatin1String(entry.label) + QLatin1String(time), frame);
        }
    // Rests on the thermometer until a forecast label is chosen, and keeps the timeline from
    // running through the icons.
    icon->gotoAndStop(1);
    screen.addChild(icon);

    // Added after the icon, so it is stacked above the icon wherever the two overlap.
    auto bg = namedClip(QStringLiteral("bg"));
    bg->graphics().beginFill(palette::WHITE);
    bg->graphics().drawRoundRect(0, 0, w, 400, 16);
    bg->graphics().endFill();
    bg->graphics().beginFill(palette::GOLD);
    bg->graphics().drawRect(0, 0, w, 4);
    bg->graphics().endFill();
    screen.addChild(bg);

    auto details = textField(QStringLiteral("detailsText"), 30, palette::INK, w - 40, 200);
    screen.addChild(details);
}

} // namespace

// The content name must stay the same as the one buildNewsArticle asks for, or the article is
// built without its picture and text.
void registerNewsSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("NewsArticle"), buildNewsArticle);
    lib.registerSymbol(QStringLiteral("news_article_content_13"), buildNewsArticleContent);
    lib.registerSymbol(QStringLiteral("WeatherScreen"), buildWeatherScreen);
}

} // namespace fenmark
