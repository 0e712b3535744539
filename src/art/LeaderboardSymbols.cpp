/*
 * Builds the leaderboard's visual parts: a header and a player row for portrait, the same pair for
 * landscape, and the playoff button. Registration hands the library one builder per symbol name,
 * and each builder fills the clip it is given with named shapes, text fields and boxes made by the
 * small helpers. Widths are worked out from the screen size when a builder runs. Header and row
 * share no layout data: each repeats the same column fractions, so a column changed in one must be
 * changed in the other, or the labels no longer stand over their values.
 */
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

#include <algorithm>

namespace fenmark {

namespace {

using art::namedClip;
using art::namedSprite;

const QString FONT = QStringLiteral("DejaVu Sans");

// A one-line label whose words belong to the art.
std::shared_ptr<rt::TextField> label(const QString& name, const QString& text, double size, quint32 colour,
                                     bool bold, const QString& align, double x, double y, double w, double h) {
    // The field takes its size from the caller and does not grow with its words, so w and h have
    // to leave room for the text. It ignores the mouse and cannot be selected.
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

// An empty HTML field that the row classes write into.
std::shared_ptr<rt::TextField> htmlField(const QString& name, double size, quint32 colour, double x, double y,
                                         double w, double h) {
    // Starts empty, in regular weight and aligned left, with the same mouse and selection settings
    // as any label.
    auto t = label(name, QString(), size, colour, false, rt::TextFormatAlign::LEFT, x, y, w, h);
    t->setMultiline(true);
    return t;
}

// A score box: a rounded tile ("bg") with its text field ("boxText") centred on it.
std::shared_ptr<rt::MovieClip> scoreBox(const QString& name, double w, double h, quint32 fill, quint32 line,
                                        quint32 ink, double size) {
    auto box = namedClip(name);
    auto bg = namedSprite(QStringLiteral("bg"));
    bg->graphics().lineStyle(1, line);
    bg->graphics().beginFill(fill);
    bg->graphics().drawRoundRect(0, 0, w, h, 8);
    bg->graphics().endFill();
    box->addChild(bg);
    // The text height is taken as 1.5 times the font size and centred on that. At size 16 in a box
    // 40 high the field starts at y = 8 and is 28 high; the extra 4 pixels are slack at the
    // bottom.
    auto text = label(QStringLiteral("boxText"), QString(), size, ink, true, rt::TextFormatAlign::CENTER, 0,
                      (h - size * 1.5) / 2, w, size * 1.5 + 4);
    text->setMultiline(true);
    box->addChild(text);
    return box;
}

// Movement arrow with one frame per direction; each frame shows its own chevron.
std::shared_ptr<rt::MovieClip> directionArrow() {
    auto clip = namedClip(QStringLiteral("direction_arrow"));
    clip->setTotalFrames(3);
    // Frames count from 1, and these numbers have to match the frames the three shapes are placed
    // on below.
    clip->addFrameLabel(QStringLiteral("up"), 1);
    clip->addFrameLabel(QStringLiteral("same"), 2);
    clip->addFrameLabel(QStringLiteral("down"), 3);
    auto up = std::make_shared<rt::Shape>();
    up->graphics().beginFill(palette::GREEN_LIGHT);
    up->graphics().moveTo(0, 8);
    up->graphics().lineTo(5, 0);
    up->graphics().lineTo(10, 8);
    up->graphics().lineTo(0, 8);
    up->graphics().endFill();
    auto same = std::make_shared<rt::Shape>();
    same->graphics().beginFill(palette::GREY);
    // A bar 2 pixels thick, centred in the 8 pixel height of the triangles, so the marker does not
    // jump between frames.
    same->graphics().drawRect(0, 3, 10, 2);
    same->graphics().endFill();
    auto down = std::make_shared<rt::Shape>();
    down->graphics().beginFill(palette::RED);
    down->graphics().moveTo(0, 0);
    down->graphics().lineTo(10, 0);
    down->graphics().lineTo(5, 8);
    down->graphics().lineTo(0, 0);
    down->graphics().endFill();
    clip->addTimelineChild(up, 1, 1);
    clip->addTimelineChild(same, 2, 2);
    clip->addTimelineChild(down, 3, 3);
    // Starts on "same", so a row shows the neutral bar until another frame is chosen.
    clip->gotoAndStop(2);
    return clip;
}

// A chevron pointing right, the row's "more" hint.
std::shared_ptr<rt::Sprite> chevron(const QString& name, quint32 colour) {
    // Only a stroke, 6 wide and 14 high, with its origin at the top left; rows place it 7 pixels
    // above their middle line to centre it.
    auto s = namedSprite(name);
    s->graphics().lineStyle(3, colour);
    s->graphics().moveTo(0, 0);
    s->graphics().lineTo(6, 7);
    s->graphics().lineTo(0, 14);
    return s;
}

// The bar under the player at the cut, with its label.
void addCutLine(rt::MovieClip& row, double y, double w) {
    // The y passed in is the row's own height, so the bar hangs below the row and adds 20 pixels
    // to it.
    auto line = namedSprite(QStringLiteral("cutLine"));
    line->graphics().beginFill(palette::GOLD);
    line->graphics().drawRect(0, 0, w, 20);
    line->graphics().endFill();
    line->setY(y);
    row.addChild(line);
    // Bar and words are separate children of the row, so hiding or moving one does not affect the
    // other.
    row.addChild(label(QStringLiteral("cutText"), QStringLiteral("PROJECTED CUT"), 11, palette::GREEN_DARK, true,
                       rt::TextFormatAlign::CENTER, 0, y + 2, w, 18));
}

// A round touch target with an icon drawn on it: a circular arrow or a plus.
std::shared_ptr<rt::MovieClip> headerButton(const QString& name, bool plus) {
    // The disc is centred on (22, 22) with radius 21, so the button takes up about 44 by 44 pixels
    // from its origin, and both icons are drawn around that same centre.
    auto b = namedClip(name);
    auto disc = namedSprite(QStringLiteral("bg"));
    disc->graphics().beginFill(palette::GREEN_LIGHT);
    disc->graphics().drawCircle(22, 22, 21);
    disc->graphics().endFill();
    b->addChild(disc);
    auto icon = std::make_shared<rt::Shape>();
    auto& g = icon->graphics();
    g.lineStyle(3, palette::GOLD_LIGHT);
    if (plus) {
        g.moveTo(22, 12);
        g.lineTo(22, 32);
        g.moveTo(12, 22);
        g.lineTo(32, 22);
    } else {
        // Three quarters of a ring and its arrow head.
        const int steps = 18;
        for (int i = 0; i <= steps; ++i) {
            // Runs from 27 to 297 degrees in 18 steps of 15. The factor 1.5 comes first and makes
            // the division a floating-point one; i / steps alone would be 0 until the last step.
            double a = (0.15 + 1.5 * i / steps) * 3.14159265358979;
            // Sine is subtracted because y grows downwards. The first point is therefore about
            // (30.9, 17.5), at the upper right of the ring.
            double px = 22 + std::cos(a) * 10, py = 22 - std::sin(a) * 10;
            if (i == 0)
                g.moveTo(px, py);
            else
                g.lineTo(px, py);
        }
        g.lineStyle(-1);
        g.beginFill(palette::GOLD_LIGHT);
        // The head is a filled triangle over the ring's starting point, so the arrow appears to
        // travel clockwise.
        g.moveTo(27, 9);
        g.lineTo(36, 15);
        g.lineTo(27, 21);
        g.lineTo(27, 9);
        g.endFill();
    }
    b->addChild(icon);
    return b;
}

// Stacks the title between two round buttons, the column labels from y = 74 to 94, and a gold rule
// at 98, in a band 100 high.
void buildLeaderboardHeader(rt::MovieClip& h) {
    const double w = Library::screenWidth() - 10;
    auto bg = namedClip(QStringLiteral("bg"));
    bg->graphics().beginGradientFill(palette::GREEN, palette::GREEN_DARK);
    bg->graphics().drawRect(0, 0, w, 100);
    bg->graphics().endFill();
    bg->graphics().beginFill(palette::GOLD);
    bg->graphics().drawRect(0, 98, w, 2);
    bg->graphics().endFill();
    h.addChild(bg);
    // Inset by 60 on both sides to stay clear of the buttons, which need about 50 each.
    auto title = htmlField(QStringLiteral("titleTextfield"), 18, palette::WHITE, 60, 8, w - 120, 52);
    title->setWordWrap(true);
    h.addChild(title);
    const double labelY = 74;
    // Fractions of the width, matched by index with the two lists below, so a new column needs an
    // entry in all three and a higher loop count. They add up to 0.97; the last 3% stays empty at
    // the right edge.
    const double shares[] = {0.13, 0.54, 0.10, 0.10, 0.10};
    const char* names[] = {"posText", "nameText", "holeText", "parText", "totalText"};
    const char* words[] = {"POS", "PLAYER", "THRU", "RND", "TOTAL"};
    double x = 0;
    for (int i = 0; i < 5; ++i) {
        const double cw = w * shares[i];
        auto align = i == 1 ? rt::TextFormatAlign::LEFT : rt::TextFormatAlign::CENTER;
        h.addChild(label(QString::fromLatin1(names[i]), QString::fromLatin1(words[i]), 12, palette::GOLD_LIGHT, true,
                         align, x, labelY, cw, 20));
        // Each column starts where the previous one ends. With w = 470 the name starts at 61.1 and
        // the first score column at 314.9.
        x += cw;
    }
    auto refresh = headerButton(QStringLiteral("refreshButton"), false);
    refresh->setPosition(6, 12);
    h.addChild(refresh);
    auto add = headerButton(QStringLiteral("addPlayerButton"), true);
    add->setPosition(w - 50, 12);
    h.addChild(add);
}

// The row is 60 high. Its two background panels go in first, with position and name over the left
// one and three score boxes over the right one.
void buildLeaderboardSegment(rt::MovieClip& row) {
    const double w = Library::screenWidth() - 10;
    // The sum of the first two header columns, 0.13 + 0.54, so the panels meet exactly where the
    // score columns begin.
    const double left = w * 0.67;
    auto leftSeg = namedSprite(QStringLiteral("leftSeg"));
    leftSeg->graphics().beginFill(palette::WHITE);
    leftSeg->graphics().drawRect(0, 0, left, 60);
    leftSeg->graphics().endFill();
    leftSeg->graphics().beginFill(palette::GREY_LIGHT);
    leftSeg->graphics().drawRect(0, 59, left, 1);
    leftSeg->graphics().endFill();
    row.addChild(leftSeg);
    auto rightSeg = namedSprite(QStringLiteral("rightSeg"));
    // The colours of the left panel are swapped here: grey with a white rule, so the white boxes
    // stand out.
    rightSeg->graphics().beginFill(palette::GREY_LIGHT);
    rightSeg->graphics().drawRect(0, 0, w - left, 60);
    rightSeg->graphics().endFill();
    rightSeg->graphics().beginFill(palette::WHITE);
    rightSeg->graphics().drawRect(0, 59, w - left, 1);
    rightSeg->graphics().endFill();
    rightSeg->setX(left);
    row.addChild(rightSeg);
    row.addChild(htmlField(QStringLiteral("posText"), 18, palette::INK, 4, 18, w * 0.13 - 4, 26));
    row.addChild(htmlField(QStringLiteral("nameText"), 18, palette::INK, w * 0.13, 18, w * 0.54, 26));
    // Each box is 6 narrower than its column and starts 3 pixels in, which centres it under the
    // header label. With w = 470 the box is 41 wide in a column of 47.
    const double boxW = w * 0.10 - 6;
    double x = left + 3;
    for (const char* n : {"holeBox", "parBox", "totalBox"}) {
        auto box = scoreBox(QString::fromLatin1(n), boxW, 40, palette::WHITE, palette::GREEN, palette::INK, 16);
        box->setPosition(x, 10);
        row.addChild(box);
        x += w * 0.10;
    }
    auto arrow = chevron(QStringLiteral("arrow"), palette::GREY);
    // Ends 8 pixels before the edge of the left panel and overlaps the right end of the name
    // field, so a very long name can run under it.
    arrow->setPosition(left - 14, 23);
    row.addChild(arrow);
    auto dir = directionArrow();
    // The marker is 10 wide and sits at the right end of the position column, 2 pixels before the
    // name. Its height of 8 from y = 26 centres it in the row.
    dir->setPosition(w * 0.13 - 12, 26);
    row.addChild(dir);
    addCutLine(row, 60, w);
}

// As wide and as high as a portrait player row.
void buildLeaderboardPlayOffButton(rt::MovieClip& b) {
    const double w = Library::screenWidth() - 10;
    auto bg = namedSprite(QStringLiteral("bg"));
    bg->graphics().beginGradientFill(palette::GOLD_LIGHT, palette::GOLD);
    bg->graphics().drawRoundRect(0, 0, w, 60, 10);
    bg->graphics().endFill();
    b.addChild(bg);
    // Starts at 14 and ends at w - 36, which keeps the words 10 pixels clear of the chevron.
    auto text = label(QStringLiteral("playOffText"), QStringLiteral("PLAYOFF IN PROGRESS - VIEW THE PLAYOFF"), 16,
                      palette::GREEN_DARK, true, rt::TextFormatAlign::LEFT, 14, 18, w - 50, 26);
    text->setMultiline(true);
    b.addChild(text);
    // The chevron is wrapped in a clip of its own, and the position is set on that wrapper.
    auto arrow = namedClip(QStringLiteral("arrow_mc"));
    arrow->addChild(chevron(QStringLiteral("chevron"), palette::GREEN_DARK));
    arrow->setPosition(w - 26, 23);
    b.addChild(arrow);
}

// The landscape title bar: laid out along the long side of the screen, then turned by the code.
void buildLandscapeHeader(rt::MovieClip& h) {
    // The screen height serves as the width because this bar runs along the long side. The
    // landscape row uses the same expression, and the two must stay equal for the columns to line
    // up.
    const double w = Library::screenHeight() - 38;
    auto bg = namedClip(QStringLiteral("bg"));
    bg->graphics().beginGradientFill(palette::GREEN, palette::GREEN_DARK);
    bg->graphics().drawRect(0, 0, w, 50);
    bg->graphics().endFill();
    bg->graphics().beginFill(palette::GOLD);
    bg->graphics().drawRect(0, 48, w, 2);
    bg->graphics().endFill();
    h.addChild(bg);
    // Left empty, 300 wide and at x = 0: the text is centred within the field, not across the bar.
    h.addChild(label(QStringLiteral("titleText"), QString(), 20, palette::WHITE, true, rt::TextFormatAlign::CENTER, 0,
                     12, 300, 28));
    auto done = namedClip(QStringLiteral("doneBtn"));
    done->graphics().beginFill(palette::GOLD);
    done->graphics().drawRoundRect(0, 0, 70, 32, 8);
    done->graphics().endFill();
    done->addChild(label(QStringLiteral("label"), QStringLiteral("Done"), 14, palette::GREEN_DARK, true,
                         rt::TextFormatAlign::CENTER, 0, 6, 70, 22));
    // Leaves 10 pixels to the right edge, as the button is 70 wide.
    done->setPosition(w - 80, 9);
    h.addChild(done);
    // Parallel to the two lists below, as in the portrait header. Position and name take 0.36, the
    // seven score columns 0.09 each, 0.99 in all.
    const double shares[] = {0.05, 0.31, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09};
    const char* names[] = {"posText", "nameText", "holeText", "r1Text", "r2Text", "r3Text", "r4Text", "parText",
                           "totalText"};
    const char* words[] = {"POS", "PLAYER", "THRU", "R1", "R2", "R3", "R4", "PAR", "TOTAL"};
    // The label strip under the title bar, then each label where the previous ends.
    auto strip = namedSprite(QStringLiteral("labelStrip"));
    strip->graphics().beginFill(palette::GREEN_DARK);
    strip->graphics().drawRect(0, 0, w, 24);
    strip->graphics().endFill();
    // Directly below the 50 pixel bar. The strip is 24 high and the labels, at y = 52 and 20 high,
    // fit inside it, so the whole header is 74 high.
    strip->setY(50);
    h.addChild(strip);
    double x = 0;
    for (int i = 0; i < 9; ++i) {
        const double cw = w * shares[i];
        auto align = i == 1 ? rt::TextFormatAlign::LEFT : rt::TextFormatAlign::CENTER;
        h.addChild(label(QString::fromLatin1(names[i]), QString::fromLatin1(words[i]), 12, palette::GOLD_LIGHT, true,
                         align, x, 52, cw, 20));
        x += cw;
    }
}

// The wide form of the player row, 50 high instead of 60. It uses the child names of the portrait
// row and adds a box for each of four rounds.
void buildLandscapeSegment(rt::MovieClip& row) {
    const double w = Library::screenHeight() - 38;
    // Position plus name, 0.05 + 0.31 in the header, so the first box falls under THRU.
    const double left = w * 0.36;
    auto leftSeg = namedSprite(QStringLiteral("leftSeg"));
    leftSeg->graphics().beginFill(palette::WHITE);
    leftSeg->graphics().drawRect(0, 0, left, 50);
    leftSeg->graphics().endFill();
    leftSeg->graphics().beginFill(palette::GREY_LIGHT);
    leftSeg->graphics().drawRect(0, 49, left, 1);
    leftSeg->graphics().endFill();
    row.addChild(leftSeg);
    auto rightSeg = namedSprite(QStringLiteral("rightSeg"));
    rightSeg->graphics().beginFill(palette::GREY_LIGHT);
    rightSeg->graphics().drawRect(0, 0, w - left, 50);
    rightSeg->graphics().endFill();
    rightSeg->graphics().beginFill(palette::WHITE);
    rightSeg->graphics().drawRect(0, 49, w - left, 1);
    rightSeg->graphics().endFill();
    rightSeg->setX(left);
    row.addChild(rightSeg);
    row.addChild(htmlField(QStringLiteral("posText"), 16, 0x000000, 2, 13, w * 0.05 - 2, 24));
    row.addChild(htmlField(QStringLiteral("nameText"), 16, 0x000000, w * 0.05, 13, w * 0.31, 24));
    // Same inset as in portrait: with w = 762 a column is 68.58 wide and its box 62.58, with 3
    // pixels free on either side.
    const double boxW = w * 0.09 - 6;
    double x = left + 3;
    // The order has to follow the header's labels from THRU to TOTAL, since a box gets its place
    // only from its turn in this loop.
    for (const char* n : {"holeBox", "r1Box", "r2Box", "r3Box", "r4Box", "parBox", "totalBox"}) {
        auto box = scoreBox(QString::fromLatin1(n), boxW, 36, palette::WHITE, palette::GREEN, 0x000000, 16);
        // 7 above and 7 below the box of 36 fill the row height of 50.
        box->setPosition(x, 7);
        row.addChild(box);
        x += w * 0.09;
    }
    auto arrow = chevron(QStringLiteral("arrow"), palette::GREY);
    arrow->setPosition(left - 14, 18);
    row.addChild(arrow);
    auto dir = directionArrow();
    // Here the position column is only 5% of the width, so the marker takes a larger part of it
    // than in portrait.
    dir->setPosition(w * 0.05 - 12, 21);
    row.addChild(dir);
    addCutLine(row, 50, w);
}

} // namespace

// Ties each symbol name to its builder. The names are the keys for the library, so their mixed
// spelling has to be kept exactly, and a new builder has no effect until it is added here.
void registerLeaderboardSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("LeaderboardHeader"), buildLeaderboardHeader);
    lib.registerSymbol(QStringLiteral("LeaderboardSegment"), buildLeaderboardSegment);
    lib.registerSymbol(QStringLiteral("LeaderboardPlayOffButton"), buildLeaderboardPlayOffButton);
    lib.registerSymbol(QStringLiteral("leaderboard_landscape_header"), buildLandscapeHeader);
    lib.registerSymbol(QStringLiteral("LeaderboardLandscapeSegment"), buildLandscapeSegment);
}

} // namespace fenmark
