#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

#include <cmath>

namespace fenmark {

namespace {

std::shared_ptr<rt::TextField> clockField(const QString& name, int size, quint32 colour, bool bold, double w, double h) {
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    rt::TextFormat f;
    f.font = QStringLiteral("DejaVu Sans");
    f.size = size;
    f.color = colour;
    f.bold = bold;
    f.align = rt::TextFormatAlign::CENTER;
    t->setDefaultTextFormat(f);
    t->setWidth(w);
    t->setHeight(h);
    t->setSelectable(false);
    t->setMouseEnabled(false);
    return t;
}

// The countdown of the live screens: a band for the two-line title, the counter under it and a
// strip of gold bars at the foot, on a dark panel. Drawn at two thirds of the screen width: the
// screens show it at 1.5 times its size. The counter is sized so that three-figure days fit.
constexpr double PAD = 6;
constexpr double TITLE_SIZE = 12;
constexpr double TITLE_H = 34; // two lines of the title size
const QString WIDEST_COUNTER = QStringLiteral("000 : 00 : 00 : 00");

double clockWidth() { return (Library::screenWidth() - 10) / 1.5; }

double counterSize(double maximum, double w) { return art::sizeToFit(WIDEST_COUNTER, maximum, 8, true, w - 2 * PAD); }

void panel(rt::MovieClip& clip, double w, double h) {
    auto bg = art::namedSprite(QStringLiteral("bg"));
    bg->graphics().beginFill(palette::GREEN_DARK, 0.92);
    bg->graphics().drawRoundRect(0, 0, w, h, 10);
    bg->graphics().endFill();
    clip.addChild(bg);
}

void buildDigitalClockView(rt::MovieClip& clip) {
    const double w = clockWidth();
    const double size = counterSize(24, w);
    const double counterH = std::ceil(size * 1.4);
    const double counterY = PAD + TITLE_H + 2;
    const double barsY = counterY + counterH + 4;
    panel(clip, w, barsY + 3 + PAD + 2);
    auto title = clockField(QStringLiteral("titleText"), TITLE_SIZE, palette::GOLD_LIGHT, true, w - 2 * PAD, TITLE_H);
    title->setMultiline(true);
    title->setPosition(PAD, PAD);
    clip.addChild(title);
    auto counter = clockField(QStringLiteral("clockText"), int(size), palette::WHITE, true, w - 2 * PAD, counterH);
    counter->setPosition(PAD, counterY);
    clip.addChild(counter);
    auto bars = std::make_shared<rt::Sprite>();
    bars->setName(QStringLiteral("bottom_bars"));
    for (int i = 0; i < 4; ++i) {
        bars->graphics().beginFill(palette::GOLD, 0.85);
        bars->graphics().drawRect(12 + i * (w - 24) / 4, 0, (w - 24) / 4 - 6, 3);
        bars->graphics().endFill();
    }
    bars->setY(barsY);
    clip.addChild(bars);
}

// The smaller countdown of the news screen: the counter alone.
void buildDigitalClockViewNews(rt::MovieClip& clip) {
    const double w = clockWidth();
    const double size = counterSize(20, w);
    const double counterH = std::ceil(size * 1.5);
    panel(clip, w, counterH + 2 * PAD);
    auto counter = clockField(QStringLiteral("clockText"), int(size), palette::WHITE, true, w - 2 * PAD, counterH);
    counter->setPosition(PAD, PAD);
    clip.addChild(counter);
}

} // namespace

void registerClockSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("DigitalClockView"), buildDigitalClockView);
    lib.registerSymbol(QStringLiteral("DigitalClockViewNews"), buildDigitalClockViewNews);
}

} // namespace fenmark
