// The Tee Times page frame and its group rows, and the follow picker's rows.
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

using art::namedClip;
using art::namedSprite;

const QString FONT = QStringLiteral("DejaVu Sans");

// Makes a label that ignores the mouse and can't be selected. The format goes in before the text,
// so the text is set with its font, colour and alignment already in place.
std::shared_ptr<rt::TextField> field(const QString& name, const QString& text, double size, quint32 colour, bool bold,
                                     const QString& align, double x, double y, double w, double h) {
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    rt::TextFormat f(FONT, size, colour, bold);
    f.align = align;
    t->setDefaultTextFormat(f);
    t->setText(text);
    t->setSelectable(false);
    t->setMouseEnabled(false);
    t->setPosition(x, y);
    t->setWidth(w);
    t->setHeight(h);
    return t;
}

// A round day button with a chevron pointing the way it steps.
std::shared_ptr<rt::MovieClip> dayButton(const QString& name, bool next) {
    // Disc and chevron share a 44 by 44 box centred on (22, 22). The two chevrons mirror each
    // other about x = 22: the tip is at 28 for next and at 16 for previous.
    auto b = namedClip(name);
    auto disc = namedSprite(QStringLiteral("bg"));
    disc->graphics().beginFill(palette::GREEN);
    disc->graphics().drawCircle(22, 22, 21);
    disc->graphics().endFill();
    b->addChild(disc);
    auto icon = std::make_shared<rt::Shape>();
    icon->graphics().lineStyle(4, palette::GOLD_LIGHT);
    if (next) {
        icon->graphics().moveTo(18, 12);
        icon->graphics().lineTo(28, 22);
        icon->graphics().lineTo(18, 32);
    } else {
        icon->graphics().moveTo(26, 12);
        icon->graphics().lineTo(16, 22);
        icon->graphics().lineTo(26, 32);
    }
    b->addChild(icon);
    return b;
}

constexpr double HEADER_TOP = 64;  // title area; the column-label strip lies under it
constexpr double HEADER_STRIP = 26;

void buildTeeTimeContainer(rt::MovieClip& c) {
    // The rows built by buildTeeTimeSegment use this same width. Their columns line up with the
    // header labels only while both take the same fractions of it, so change them together.
    const double w = Library::screenWidth() - 10;
    const double h = Library::screenHeight() - 90;
    auto bg = namedSprite(QStringLiteral("bg"));
    bg->graphics().beginFill(palette::GREY_LIGHT);
    bg->graphics().drawRect(0, 0, w, h);
    bg->graphics().endFill();
    c.addChild(bg);

    auto header = namedClip(QStringLiteral("header"));
    auto hbg = namedSprite(QStringLiteral("bg"));
    hbg->graphics().beginFill(palette::WHITE);
    hbg->graphics().drawRect(0, 0, w, HEADER_TOP);
    hbg->graphics().endFill();
    hbg->graphics().beginFill(palette::GOLD);
    // The gold rule is painted over the last 3 pixels of the white title area, y 61 to 64, and the
    // green strip follows from 64 to 90.
    hbg->graphics().drawRect(0, HEADER_TOP - 3, w, 3);
    hbg->graphics().endFill();
    hbg->graphics().beginFill(palette::GREEN);
    hbg->graphics().drawRect(0, HEADER_TOP, w, HEADER_STRIP);
    hbg->graphics().endFill();
    header->addChild(hbg);
    // Starts empty. The 56 pixels left free on each side hold a 44 pixel day button with a gap of
    // 6 on either side of it.
    auto text = field(QStringLiteral("headerText"), QString(), 22, 0x001C4B, true, rt::TextFormatAlign::CENTER, 56, 4,
                      w - 112, HEADER_TOP - 8);
    text->setMultiline(true);
    text->setWordWrap(true);
    header->addChild(text);
    auto left = dayButton(QStringLiteral("leftButton"), false);
    left->setPosition(6, 10);
    header->addChild(left);
    auto right = dayButton(QStringLiteral("rightButton"), true);
    // The button is 44 wide, so w - 50 leaves the same margin of 6 on the right as the left button
    // has on its side.
    right->setPosition(w - 50, 10);
    header->addChild(right);
    // The time column takes the first quarter of the width and the players the next half. The last
    // quarter, where the rows put the country, has no label.
    header->addChild(field(QStringLiteral("Time"), QStringLiteral("TEE TIME"), 12, palette::GOLD_LIGHT, true,
                           rt::TextFormatAlign::LEFT, 8, HEADER_TOP + 5, w * 0.25 - 8, 20));
    header->addChild(field(QStringLiteral("PlayerName"), QStringLiteral("PLAYERS"), 12, palette::GOLD_LIGHT, true,
                           rt::TextFormatAlign::LEFT, w * 0.25, HEADER_TOP + 5, w * 0.5, 20));
    c.addChild(header);

    // Has the same size as the page's bg and is added last, so it lies above the header. This
    // builder doesn't attach it to anything as a mask.
    auto mask = namedClip(QStringLiteral("myMask"));
    mask->graphics().beginFill(palette::WHITE);
    mask->graphics().drawRect(0, 0, w, h);
    mask->graphics().endFill();
    c.addChild(mask);
}

constexpr double LINE = 22;
constexpr double ROW_PAD = 8;

void buildTeeTimeSegment(rt::MovieClip& row) {
    const double w = Library::screenWidth() - 10;
    // Room for five lines however many are filled: 8 * 2 + 22 * 5 = 126. The 5 must match the loop
    // below, or lines would run past the row or leave a gap.
    const double h = ROW_PAD * 2 + LINE * 5;
    auto bg = namedSprite(QStringLiteral("bg"));
    bg->graphics().beginFill(palette::WHITE);
    bg->graphics().drawRect(0, 0, w, h);
    bg->graphics().endFill();
    bg->graphics().beginFill(palette::GOLD_LIGHT);
    // The dividing line sits on the row's own last pixel, so it adds nothing to the height.
    bg->graphics().drawRect(0, h - 1, w, 1);
    bg->graphics().endFill();
    row.addChild(bg);
    row.addChild(field(QStringLiteral("timeText"), QString(), 16, palette::GREEN, true, rt::TextFormatAlign::LEFT, 8,
                       ROW_PAD, w * 0.25 - 8, LINE + 2));
    for (int k = 0; k < 5; ++k) {
        row.addChild(field(QStringLiteral("playerText%1").arg(k), QString(), 15, palette::INK, false,
                           rt::TextFormatAlign::LEFT, w * 0.25, ROW_PAD + k * LINE, w * 0.5, LINE));
        // Set 2 pixels lower than the player's name because its type is smaller, 13 against 15.
        row.addChild(field(QStringLiteral("countryText%1").arg(k), QString(), 13, palette::GREY, false,
                           rt::TextFormatAlign::LEFT, w * 0.75, ROW_PAD + k * LINE + 2, w * 0.25, LINE));
    }
}

void buildFollowingPlayerSegment(rt::MovieClip& row) {
    const double w = Library::screenWidth() - 10;
    const double h = 80;
    auto bg = namedClip(QStringLiteral("bg"));
    bg->graphics().beginFill(palette::WHITE);
    bg->graphics().drawRect(0, 0, w, h);
    bg->graphics().endFill();
    bg->graphics().beginFill(palette::GREY_LIGHT);
    bg->graphics().drawRect(0, h - 2, w, 2);
    bg->graphics().endFill();
    row.addChild(bg);
    // Centred in the row's height: (80 - 32) / 2 = 24. It ends at w - 84, which leaves 24 pixels
    // before the box at w - 60.
    auto name = field(QStringLiteral("nameText"), QString(), 22, palette::INK, false, rt::TextFormatAlign::LEFT, 16,
                      (h - 32) / 2, w - 100, 32);
    row.addChild(name);
    const double box = 40;
    auto radio = namedClip(QStringLiteral("radioBox"));
    // The line style is set before the fill, so the box gets a green outline.
    radio->graphics().lineStyle(3, palette::GREEN);
    radio->graphics().beginFill(palette::WHITE);
    radio->graphics().drawRoundRect(0, 0, box, box, 8);
    radio->graphics().endFill();
    radio->setPosition(w - box - 20, (h - box) / 2);
    row.addChild(radio);
    // A sibling of radioBox, not its child, and added after it so that it is drawn on top. Being a
    // clip of its own, it can be shown or hidden without touching the box.
    auto tick = namedClip(QStringLiteral("inner_radio_box"));
    tick->graphics().beginFill(palette::GOLD);
    tick->graphics().drawRoundRect(0, 0, box - 12, box - 12, 6);
    tick->graphics().endFill();
    // Set only after the gold square is finished, so the square has no outline and just the tick
    // mark is stroked.
    tick->graphics().lineStyle(4, palette::GREEN_DARK);
    tick->graphics().moveTo(6, 14);
    tick->graphics().lineTo(12, 21);
    tick->graphics().lineTo(23, 7);
    // Reads the box's position, so radio must be placed first. The offset of 6 centres the 28
    // pixel square in the 40 pixel box: 6 + 28 + 6.
    tick->setPosition(radio->x() + 6, radio->y() + 6);
    row.addChild(tick);
}

} // namespace

// Passes the builders on as functions and calls none of them directly. Each one depends only on
// the clip it is given and on Library's screen size.
void registerTeeTimeSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("TeeTimeContainer"), buildTeeTimeContainer);
    lib.registerSymbol(QStringLiteral("TeeTimeSegment"), buildTeeTimeSegment);
    lib.registerSymbol(QStringLiteral("FollowingPlayerSegment"), buildFollowingPlayerSegment);
}

} // namespace fenmark
