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
void buildDigitalClockView(rt::MovieClip& clip) {
    const double w = Library::screenWidth() - 10;
    clip.graphics().beginFill(palette::GREEN_DARK, 0.92);
    clip.graphics().drawRoundRect(0, 0, w, 120, 14);
    clip.graphics().endFill();
    auto title = clockField(QStringLiteral("titleText"), 18, palette::GOLD_LIGHT, true, w - 20, 28);
    title->setPosition(10, 10);
    clip.addChild(title);
    auto counter = clockField(QStringLiteral("clockText"), 34, palette::WHITE, true, w - 20, 46);
    counter->setPosition(10, 40);
    clip.addChild(counter);
    auto bars = std::make_shared<rt::Sprite>();
    bars->setName(QStringLiteral("bottom_bars"));
    for (int i = 0; i < 4; ++i) {
        bars->graphics().beginFill(palette::GOLD, 0.85);
        bars->graphics().drawRect(20 + i * (w - 40) / 4, 0, (w - 40) / 4 - 8, 4);
        bars->graphics().endFill();
    }
    bars->setY(96);
    clip.addChild(bars);
}

// The smaller countdown of the news screen: the counter alone.
void buildDigitalClockViewNews(rt::MovieClip& clip) {
    const double w = Library::screenWidth() - 10;
    clip.graphics().beginFill(palette::GREEN_DARK, 0.92);
    clip.graphics().drawRoundRect(0, 0, w, 60, 12);
    clip.graphics().endFill();
    auto counter = clockField(QStringLiteral("clockText"), 28, palette::WHITE, true, w - 20, 40);
    counter->setPosition(10, 10);
    clip.addChild(counter);
}

} // namespace

void registerClockSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("DigitalClockView"), buildDigitalClockView);
    lib.registerSymbol(QStringLiteral("DigitalClockViewNews"), buildDigitalClockViewNews);
}

} // namespace fenmark
