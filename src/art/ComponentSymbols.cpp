#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

using art::namedClip;

const QString FONT = QStringLiteral("DejaVu Sans");

// The shared list row: a white card with a gold rule under it, a square thumbnail slot with its
// mask, the text block and a chevron. Callers size the card and place the text and the chevron.
void buildNewsSegment(rt::MovieClip& row) {
    const double w = Library::screenWidth() - 10;
    constexpr double H = 90;
    constexpr double THUMB = 70;

    auto bg = namedClip(QStringLiteral("bg"));
    bg->graphics().beginFill(palette::WHITE);
    bg->graphics().drawRect(0, 0, w, H);
    bg->graphics().endFill();
    bg->graphics().beginFill(palette::GOLD);
    bg->graphics().drawRect(0, H - 2, w, 2);
    bg->graphics().endFill();
    row.addChild(bg);

    // Where the image container sits; the row puts its working container in this place.
    auto slot = namedClip(QStringLiteral("imageContainer"));
    slot->setPosition(10, 10);
    row.addChild(slot);

    auto mask = namedClip(QStringLiteral("mcMask"));
    mask->graphics().beginFill(palette::GREEN);
    mask->graphics().drawRect(0, 0, THUMB, THUMB);
    mask->graphics().endFill();
    mask->setPosition(10, 10);
    row.addChild(mask);

    auto text = std::make_shared<rt::TextField>();
    text->setName(QStringLiteral("descriptionText"));
    text->setDefaultTextFormat(rt::TextFormat(FONT, 18, palette::INK));
    text->setMultiline(true);
    text->setWordWrap(true);
    text->setSelectable(false);
    text->setMouseEnabled(false);
    text->setPosition(THUMB + 20, 8);
    text->setWidth(w - THUMB - 60);
    text->setHeight(H - 16);
    row.addChild(text);

    auto arrow = namedClip(QStringLiteral("arrow_mc"));
    arrow->graphics().lineStyle(3, palette::GREEN);
    arrow->graphics().moveTo(0, 0);
    arrow->graphics().lineTo(8, 9);
    arrow->graphics().lineTo(0, 18);
    arrow->setPosition(w - 24, (H - 18) / 2);
    row.addChild(arrow);
}

// The animated bar: a rounded track whose frames colour it per statistic, and the fill on top
// that callers tint. 112 wide, the width a bar starts at.
void buildBouncyBar(rt::MovieClip& bar) {
    constexpr double W = 112;
    constexpr double H = 14;

    auto bg = namedClip(QStringLiteral("bg"));
    const QString labels[] = {QStringLiteral("eagles"), QStringLiteral("birdies"), QStringLiteral("par"),
                              QStringLiteral("bogeys"), QStringLiteral("double bogeys")};
    const quint32 tracks[] = {palette::GOLD_LIGHT, palette::GREEN_LIGHT, palette::GREY_LIGHT, palette::GREY,
                              palette::RED};
    bg->setTotalFrames(5);
    for (int i = 0; i < 5; ++i) {
        bg->addFrameLabel(labels[i], i + 1);
        auto track = std::make_shared<rt::Shape>();
        track->graphics().beginFill(tracks[i]);
        track->graphics().drawRoundRect(0, 0, W, H, H);
        track->graphics().endFill();
        bg->addTimelineChild(track, i + 1, i + 1);
    }
    bg->gotoAndStop(1);
    bar.addChild(bg);

    auto inner = namedClip(QStringLiteral("statBarInner"));
    inner->graphics().beginFill(palette::GREEN);
    inner->graphics().drawRoundRect(2, 2, W - 4, H - 4, H - 4);
    inner->graphics().endFill();
    bar.addChild(inner);
}

} // namespace

void registerComponentSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("News_Segment"), buildNewsSegment);
    lib.registerSymbol(QStringLiteral("BouncyBar"), buildBouncyBar);
}

} // namespace fenmark
