// The video overlay's header strip: drawn along the long side of the screen, 43 pixels thick, then
// turned by the video manager.
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

using art::namedClip;

// The thickness the player's offset is built on.
constexpr double THICKNESS = 43;

void buildVideoHeader(rt::MovieClip& h) {
    // Drawn at a nominal length; the manager stretches it to the screen's long side.
    const double length = 800;
    auto bg = namedClip(QStringLiteral("bg"));
    bg->graphics().beginGradientFill(palette::GREEN, palette::GREEN_DARK);
    bg->graphics().drawRect(0, 0, length, THICKNESS);
    bg->graphics().endFill();
    // The gold rule runs along the edge that meets the player.
    bg->graphics().beginFill(palette::GOLD);
    bg->graphics().drawRect(0, THICKNESS - 2, length, 2);
    bg->graphics().endFill();
    h.addChild(bg);

    auto title = std::make_shared<rt::TextField>();
    title->setName(QStringLiteral("titleText"));
    title->setDefaultTextFormat(rt::TextFormat(QStringLiteral("DejaVu Sans"), 17, palette::WHITE, true));
    title->setSelectable(false);
    title->setMouseEnabled(false);
    title->setWidth(300);
    title->setHeight(26);
    h.addChild(title);

    auto done = namedClip(QStringLiteral("doneBtn"));
    done->graphics().beginFill(palette::GOLD);
    done->graphics().drawRoundRect(0, 0, 72, 31, 8);
    done->graphics().endFill();
    auto label = std::make_shared<rt::TextField>();
    label->setName(QStringLiteral("label"));
    rt::TextFormat f(QStringLiteral("DejaVu Sans"), 15, palette::GREEN_DARK, true);
    f.align = rt::TextFormatAlign::CENTER;
    label->setDefaultTextFormat(f);
    label->setSelectable(false);
    label->setMouseEnabled(false);
    label->setWidth(72);
    label->setHeight(24);
    label->setY(4);
    label->setText(QStringLiteral("Done"));
    done->addChild(label);
    h.addChild(done);
}

} // namespace

void registerVideoOverlaySymbols(Library& lib) { lib.registerSymbol(QStringLiteral("VideoHeader"), buildVideoHeader); }

} // namespace fenmark
