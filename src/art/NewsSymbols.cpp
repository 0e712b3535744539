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

    auto title = textField(QStringLiteral("titleText"), 22, palette::INK, w - 30, 40);
    title->setX(16);
    page.addChild(title);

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
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        g.moveTo(cx + std::cos(a) * (r + 8), cy + std::sin(a) * (r + 8));
        g.lineTo(cx + std::cos(a) * (r + 20), cy + std::sin(a) * (r + 20));
    }
    g.lineStyle();
    g.beginFill(palette::GOLD);
    g.drawCircle(cx, cy, r);
    g.endFill();
}

void cloud(rt::Graphics& g, double x, double y, double scale, quint32 colour) {
    g.beginFill(colour);
    g.drawEllipse(x, y + 30 * scale, 150 * scale, 60 * scale);
    g.drawCircle(x + 50 * scale, y + 38 * scale, 32 * scale);
    g.drawCircle(x + 95 * scale, y + 30 * scale, 40 * scale);
    g.endFill();
}

void drops(rt::Graphics& g, double x, double y, int count, quint32 colour, double length) {
    g.lineStyle(4, colour);
    for (int i = 0; i < count; ++i) {
        const double dx = x + i * 26;
        g.moveTo(dx + 6, y);
        g.lineTo(dx, y + length);
    }
    g.lineStyle();
}

void flakes(rt::Graphics& g, double x, double y, int count) {
    g.beginFill(palette::WHITE);
    for (int i = 0; i < count; ++i)
        g.drawCircle(x + i * 28, y + (i % 2) * 14, 6);
    g.endFill();
}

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

using Painter = void (*)(rt::Graphics&);

// One frame per forecast the feed sends, labelled by the forecast run together in lower case.
// Frame 1 stays for a forecast without a label of its own: a sun behind a cloud, readable as
// "see the text below".
struct Icon {
    const char* label;
    Painter paint;
};

void paintDefault(rt::Graphics& g) {
    sun(g, 140, 55, 28);
    cloud(g, 20, 50, 0.9, palette::GREY_LIGHT);
}
void paintSunny(rt::Graphics& g) { sun(g, 110, 80, 40); }
void paintIntervals(rt::Graphics& g) {
    sun(g, 140, 55, 30);
    cloud(g, 20, 55, 0.9, palette::WHITE);
}
void paintCloudy(rt::Graphics& g) { cloud(g, 30, 30, 1.05, palette::WHITE); }
void paintOvercast(rt::Graphics& g) {
    cloud(g, 60, 10, 0.8, palette::GREY);
    cloud(g, 20, 45, 1.0, palette::GREY_LIGHT);
}
void paintLightRain(rt::Graphics& g) {
    cloud(g, 30, 0, 1.0, palette::GREY_LIGHT);
    drops(g, 70, 105, 3, RAIN, 24);
}
void paintRain(rt::Graphics& g) {
    cloud(g, 30, 0, 1.0, palette::GREY);
    drops(g, 50, 100, 5, RAIN, 38);
}
void paintShowers(rt::Graphics& g) {
    sun(g, 150, 40, 24);
    cloud(g, 20, 20, 0.9, palette::GREY_LIGHT);
    drops(g, 60, 110, 3, RAIN, 28);
}
void paintThunder(rt::Graphics& g) {
    cloud(g, 30, 0, 1.0, palette::GREY);
    bolt(g, 90, 90);
    drops(g, 50, 100, 2, RAIN, 30);
}
void paintFog(rt::Graphics& g) {
    cloud(g, 40, 0, 0.8, palette::GREY_LIGHT);
    haze(g, 90, 4);
}
void paintSnow(rt::Graphics& g) {
    cloud(g, 30, 0, 1.0, palette::GREY_LIGHT);
    flakes(g, 60, 110, 4);
}
void paintSleet(rt::Graphics& g) {
    cloud(g, 30, 0, 1.0, palette::GREY_LIGHT);
    drops(g, 55, 105, 2, RAIN, 28);
    flakes(g, 120, 115, 2);
}
void paintWindy(rt::Graphics& g) { wind(g); }

const Icon ICONS[] = {
    {"sunny", paintSunny},
    {"clear", paintSunny},
    {"fine", paintSunny},
    {"sunnyintervals", paintIntervals},
    {"sunnyspells", paintIntervals},
    {"partlycloudy", paintIntervals},
    {"brightintervals", paintIntervals},
    {"cloudy", paintCloudy},
    {"whitecloud", paintCloudy},
    {"overcast", paintOvercast},
    {"greycloud", paintOvercast},
    {"lightrain", paintLightRain},
    {"drizzle", paintLightRain},
    {"lightshowers", paintShowers},
    {"showers", paintShowers},
    {"sunnyshowers", paintShowers},
    {"rain", paintRain},
    {"heavyrain", paintRain},
    {"heavyshowers", paintRain},
    {"thunder", paintThunder},
    {"thunderstorms", paintThunder},
    {"thunderystorms", paintThunder},
    {"thunderyshowers", paintThunder},
    {"fog", paintFog},
    {"mist", paintFog},
    {"hazy", paintFog},
    {"snow", paintSnow},
    {"sleet", paintSleet},
    {"hail", paintSleet},
    {"windy", paintWindy},
};

void buildWeatherScreen(rt::MovieClip& screen) {
    const double w = Library::screenWidth() - 10;

    auto icon = namedClip(QStringLiteral("imageHolder"));
    const int frames = 1 + int(std::size(ICONS));
    icon->setTotalFrames(frames);
    auto add = [&](Painter paint, int frame) {
        auto s = std::make_shared<rt::Shape>();
        paint(s->graphics());
        icon->addTimelineChild(s, frame, frame);
    };
    add(paintDefault, 1);
    for (int i = 0; i < int(std::size(ICONS)); ++i) {
        icon->addFrameLabel(QString::fromLatin1(ICONS[i].label), i + 2);
        add(ICONS[i].paint, i + 2);
    }
    icon->gotoAndStop(1);
    screen.addChild(icon);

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

void registerNewsSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("NewsArticle"), buildNewsArticle);
    lib.registerSymbol(QStringLiteral("news_article_content_13"), buildNewsArticleContent);
    lib.registerSymbol(QStringLiteral("WeatherScreen"), buildWeatherScreen);
}

} // namespace fenmark
