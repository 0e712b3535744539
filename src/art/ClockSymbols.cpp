#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace fenmark {

namespace {

std::shared_ptr<rt::TextField> clockField(const QString& name, int size, quint32 colour, bool bold, double w, double h) {
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    rt::TextFormat f;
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

// The countdown of the live screens: a title, the counter and a strip of gold bars under it.
// Drawn at two thirds of the screen width: the screens show it at 1.5 times its size.
double clockWidth() { return (Library::screenWidth() - 10) / 1.5; }

void buildDigitalClockView(rt::MovieClip& clip) {
    const double w = clockWidth();
    clip.graphics().beginFill(palette::GREEN_DARK, 0.92);
    clip.graphics().drawRoundRect(0, 0, w, 84, 10);
    clip.graphics().endFill();
    auto title = clockField(QStringLiteral("titleText"), 13, palette::GOLD_LIGHT, true, w - 12, 20);
    title->setPosition(6, 6);
    clip.addChild(title);
    auto counter = clockField(QStringLiteral("clockText"), 24, palette::WHITE, true, w - 12, 34);
    counter->setPosition(6, 28);
    clip.addChild(counter);
    auto bars = std::make_shared<rt::Sprite>();
    bars->setName(QStringLiteral("bottom_bars"));
    for (int i = 0; i < 4; ++i) {
        bars->graphics().beginFill(palette::GOLD, 0.85);
        bars->graphics().drawRect(12 + i * (w - 24) / 4, 0, (w - 24) / 4 - 6, 3);
        bars->graphics().endFill();
    }
    bars->setY(70);
    clip.addChild(bars);
}

// The smaller countdown of the news screen: the counter alone.
void buildDigitalClockViewNews(rt::MovieClip& clip) {
    const double w = clockWidth();
    clip.graphics().beginFill(palette::GREEN_DARK, 0.92);
    clip.graphics().drawRoundRect(0, 0, w, 42, 10);
    clip.graphics().endFill();
    auto counter = clockField(QStringLiteral("clockText"), 20, palette::WHITE, true, w - 12, 30);
    counter->setPosition(6, 6);
    clip.addChild(counter);
}

} // namespace

void registerClockSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("DigitalClockView"), buildDigitalClockView);
    lib.registerSymbol(QStringLiteral("DigitalClockViewNews"), buildDigitalClockViewNews);
}

} // namespace fenmark
