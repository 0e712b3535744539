/*
 * Draws five navigation clips from vector shapes and text fields. Widths come from the screen
 * width at the moment a builder runs, so a clip already built does not follow a later change of
 * size. The function at the end hands the builders to the library, which runs one when its symbol
 * is asked for. Tab items and sub-navigation items share onOffClip for their two-state background,
 * and every text field starts in label. Child names and frame labels are how other code reaches
 * the parts, so renaming one here breaks its lookup there.
 */
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

#include <QtMath>
#include <algorithm>

// The navigation art: tab items with their icons, the sub-navigation strip and its items, and the
// title bar that stands in for the sub-navigation while sub-screens are open.
namespace fenmark {

namespace {

// Each name serves as frame label, frame name and visible caption. The order must match the draws
// array in buildTabItem, which is read with the same index, so a new tab needs an entry in both.
const QStringList TAB_NAMES = {QStringLiteral("News"), QStringLiteral("RiziDidu"), QStringLiteral("Leaderboard"),
                               QStringLiteral("Course")};

constexpr double TAB_HEIGHT = 80;
constexpr double SUB_ITEM_DRAWN_HEIGHT = 40; // the controller takes 10 off, leaving 30
constexpr double TITLE_BAR_HEIGHT = 44;

// The floor of 120 keeps the widths derived from it positive even on a tiny or zero-width stage.
// Integer division drops fractions: at 480, a tab is 460 / 4 = 115 wide and a sub-navigation item
// 440 / 3 = 146.
int usableWidth() { return std::max(Library::screenWidth(), 120); }
int tabWidth() { return (usableWidth() - 20) / 4; }
int subItemWidth() { return (usableWidth() - 40) / 3; }

// Auto-sizing makes the field's width follow its text, which iconFrame and barButton depend on
// when they measure a caption. They must set the text before reading the width.
std::shared_ptr<rt::TextField> label(const QString& name, double size, quint32 colour, bool bold = true) {
    auto tf = std::make_shared<rt::TextField>();
    tf->setName(name);
    tf->setSelectable(false);
    tf->setMouseEnabled(false);
    tf->setDefaultTextFormat(rt::TextFormat(QStringLiteral("DejaVu Sans"), size, colour, bold));
    tf->setAutoSize(rt::TextFieldAutoSize::LEFT);
    return tf;
}

// A clip of two frames, "on" and "off", each its own drawing.
std::shared_ptr<rt::MovieClip> onOffClip(std::shared_ptr<rt::DisplayObject> on, std::shared_ptr<rt::DisplayObject> off) {
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setName(QStringLiteral("bg"));
    clip->setTotalFrames(2);
    clip->addFrameLabel(QStringLiteral("on"), 1);
    clip->addFrameLabel(QStringLiteral("off"), 2);
    // Each drawing lives on one frame only, so moving the playhead swaps the whole background.
    clip->addTimelineChild(std::move(on), 1, 1);
    clip->addTimelineChild(std::move(off), 2, 2);
    // Items start unselected. The jump goes by label, so the labels have to be added first.
    clip->gotoAndStop(QStringLiteral("off"));
    return clip;
}

// ---- tab icons: drawn in white on a 40 x 36 box; the controller tints them by selection, so the
// details are told apart by opacity, not by colour ----

constexpr double ICON_W = 40, ICON_H = 36;

void drawNewsIcon(rt::Graphics& g) {
    // A folded newspaper: the sheet, a headline block and text lines.
    g.beginFill(palette::WHITE, 0.35);
    g.drawRoundRect(4, 2, 32, 32, 6);
    g.endFill();
    g.beginFill(palette::WHITE, 1);
    g.drawRect(8, 7, 24, 6);
    // Lines alternate between 24 and 16 wide, 4.5 apart: the first is at y 16 and the last at
    // 29.5, ending at 31.5, inside the sheet's lower edge at 34.
    for (int i = 0; i < 4; ++i)
        g.drawRect(8, 16 + i * 4.5, i % 2 ? 16 : 24, 2);
    g.endFill();
}

void drawVideoIcon(rt::Graphics& g) {
    // A screen with a play mark and a small stand.
    g.beginFill(palette::WHITE, 0.35);
    g.drawRoundRect(1, 3, 38, 25, 6);
    g.endFill();
    g.beginFill(palette::WHITE, 1);
    g.drawRect(14, 30, 12, 3);
    g.moveTo(16, 9);
    g.lineTo(27, 15.5);
    g.lineTo(16, 22);
    g.lineTo(16, 9);
    g.endFill();
}

void drawLeaderboardIcon(rt::Graphics& g) {
    // Three rising bars, the podium of a board.
    g.beginFill(palette::WHITE, 1);
    // All three bars end at y 34 (20 + 14, 6 + 28, 13 + 21), where the faint base line begins.
    // Changing a bar's top means changing its height by the same amount.
    g.drawRect(3, 20, 10, 14);
    g.drawRect(15, 6, 10, 28);
    g.drawRect(27, 13, 10, 21);
    g.endFill();
    g.beginFill(palette::WHITE, 0.4);
    g.drawRect(0, 34, 40, 2);
    g.endFill();
}

void drawCourseIcon(rt::Graphics& g) {
    // A flag on its pin above the hole.
    g.beginFill(palette::WHITE, 0.4);
    g.drawEllipse(6, 27, 28, 8);
    g.endFill();
    g.beginFill(palette::WHITE, 1);
    // The pin ends at y 32, within the ellipse that spans 27 to 35, so it appears to stand in the
    // hole. The flag starts at x 20, the pin's right edge.
    g.drawRect(17, 2, 3, 30);
    g.moveTo(20, 2);
    g.lineTo(35, 8);
    g.lineTo(20, 14);
    g.lineTo(20, 2);
    g.endFill();
}

// One frame of the icon clip: the drawing over its caption, both centred on the wider of the two.
std::shared_ptr<rt::Sprite> iconFrame(const QString& name, void (*draw)(rt::Graphics&)) {
    auto frame = std::make_shared<rt::Sprite>();
    frame->setName(name);
    // The caption shrinks with the tab but stays between 9 and 13: a 115-wide tab gives 13.5, cut
    // to 13, a 95-wide one about 11.2, and a 75-wide one 8.8, raised to 9.
    const double size = std::clamp(tabWidth() / 8.5, 9.0, 13.0);
    auto caption = label(QStringLiteral("caption"), size, palette::WHITE);
    caption->setText(name);
    // A caption 60 wide makes the frame 60, with the icon at x 10 and the caption at 0. One 30
    // wide leaves the frame at 40, with the icon at 0 and the caption at 5.
    const double w = std::max(ICON_W, caption->width());
    auto icon = std::make_shared<rt::Shape>();
    draw(icon->graphics());
    icon->setPosition((w - ICON_W) / 2, 0);
    caption->setPosition((w - caption->width()) / 2, ICON_H + 6);
    frame->addChild(icon);
    frame->addChild(caption);
    return frame;
}

// The background goes in first so that the icon clip lies over it. The two have separate
// playheads: one shows the selection state, the other picks which tab's icon is seen.
void buildTabItem(rt::MovieClip& clip) {
    const double w = tabWidth();

    auto onDrawing = std::make_shared<rt::Sprite>();
    auto& on = onDrawing->graphics();
    on.beginGradientFill(palette::GREEN_LIGHT, palette::GREEN);
    on.drawRoundRect(0, 0, w, TAB_HEIGHT, 10);
    on.endFill();
    on.beginFill(palette::GOLD);
    on.drawRect(8, 0, w - 16, 4);
    on.endFill();

    auto offDrawing = std::make_shared<rt::Sprite>();
    auto& off = offDrawing->graphics();
    off.beginGradientFill(palette::WHITE, palette::GREY_LIGHT);
    off.drawRoundRect(0, 0, w, TAB_HEIGHT, 10);
    off.endFill();
    clip.addChild(onOffClip(onDrawing, offDrawing));

    auto img = std::make_shared<rt::MovieClip>();
    img->setName(QStringLiteral("imgHolder"));
    img->setTotalFrames(int(TAB_NAMES.size()));
    void (*draws[])(rt::Graphics&) = {drawNewsIcon, drawVideoIcon, drawLeaderboardIcon, drawCourseIcon};
    for (int i = 0; i < TAB_NAMES.size(); ++i) {
        // Frames count from 1 while the list counts from 0, hence i + 1 for both the label and the
        // drawing's single frame.
        img->addFrameLabel(TAB_NAMES[i], i + 1);
        img->addTimelineChild(iconFrame(TAB_NAMES[i], draws[i]), i + 1, i + 1);
    }
    img->gotoAndStop(1);
    img->setY(12);
    clip.addChild(img);
}

void buildSubNavBg(rt::MovieClip& clip) {
    // Drawn at its laid-out size so that the controller's sizing hardly scales it.
    const double w = usableWidth() - 10.5;
    // This comes to 50: the 30 an item keeps after the controller's reduction, plus 20. The gold
    // line takes the lowest 2 of it.
    const double h = 20 + SUB_ITEM_DRAWN_HEIGHT - 10;
    clip.graphics().beginGradientFill(palette::GREEN, palette::GREEN_DARK);
    clip.graphics().drawRect(0, 0, w, h);
    clip.graphics().endFill();
    clip.graphics().beginFill(palette::GOLD);
    clip.graphics().drawRect(0, h - 2, w, 2);
    clip.graphics().endFill();
}

void buildSubNavTint(rt::MovieClip& clip) {
    clip.graphics().beginFill(palette::GREEN_DARK, 0.85);
    // The height is 37, which is 7 more than the item's final 30, and the width at a 480 screen is
    // 448. Both follow the shared constants, so the tint changes along with the items.
    clip.graphics().drawRect(0, 0, usableWidth() - 32, SUB_ITEM_DRAWN_HEIGHT - 10 + 7);
    clip.graphics().endFill();
}

void buildSubNavItem(rt::MovieClip& clip) {
    const double w = subItemWidth();
    auto on = std::make_shared<rt::Sprite>();
    on->graphics().beginFill(palette::GREEN_LIGHT);
    on->graphics().drawRect(0, 0, w, SUB_ITEM_DRAWN_HEIGHT);
    on->graphics().endFill();
    on->graphics().beginFill(palette::GOLD);
    on->graphics().drawRect(0, SUB_ITEM_DRAWN_HEIGHT - 4, w, 4);
    on->graphics().endFill();
    auto off = std::make_shared<rt::Sprite>();
    off->graphics().beginFill(palette::GREEN);
    off->graphics().drawRect(0, 0, w, SUB_ITEM_DRAWN_HEIGHT);
    off->graphics().endFill();
    clip.addChild(onOffClip(on, off));
    // The shadow sits under the text; the controller centres both in the background.
    clip.addChild(label(QStringLiteral("sub_nav_text_shadow"), 14, palette::GREEN_DARK));
    // Both fields have the same font size, so the shadow matches the text's outline once they hold
    // the same string. They are left empty here.
    clip.addChild(label(QStringLiteral("sub_nav_text"), 14, palette::WHITE));
}

// The button is as wide as its caption needs, and its y centres it in the title bar: (44 - 30) / 2
// = 7. Its x is left to the caller.
std::shared_ptr<rt::Sprite> barButton(const QString& name, const QString& caption, quint32 fill, quint32 ink,
                                      bool chevron) {
    auto btn = std::make_shared<rt::Sprite>();
    btn->setName(name);
    btn->setButtonMode(true);
    auto text = label(QStringLiteral("label"), 14, ink);
    text->setText(caption);
    const double h = 30;
    // The chevron reaches x 17.5, so a lead of 22 keeps the caption clear of it. A caption 36 wide
    // gives a button of 22 + 36 + 12 = 70 with the chevron, or 60 without.
    const double lead = chevron ? 22 : 12;
    const double w = lead + text->width() + 12;
    auto& g = btn->graphics();
    g.beginFill(fill);
    g.drawRoundRect(0, 0, w, h, 10);
    g.endFill();
    if (chevron) {
        g.beginFill(ink);
        g.moveTo(15, 8);
        g.lineTo(8, 15);
        g.lineTo(15, 22);
        g.lineTo(17.5, 19.5);
        g.lineTo(13, 15);
        g.lineTo(17.5, 10.5);
        g.lineTo(15, 8);
        g.endFill();
    }
    text->setPosition(lead, (h - text->height()) / 2);
    btn->addChild(text);
    btn->setY((TITLE_BAR_HEIGHT - h) / 2);
    return btn;
}

void buildTitleBar(rt::MovieClip& clip) {
    const double w = usableWidth();
    auto& g = clip.graphics();
    g.beginGradientFill(palette::GREEN, palette::GREEN_DARK);
    g.drawRect(5, 0, w - 10, TITLE_BAR_HEIGHT);
    g.endFill();
    g.beginFill(palette::GOLD);
    g.drawRect(5, TITLE_BAR_HEIGHT - 2, w - 10, 2);
    g.endFill();

    auto title = label(QStringLiteral("titleText"), 16, palette::WHITE);
    // This undoes the auto-sizing from label. The field needs a fixed width across the bar, since
    // centring has no visible effect in a field that shrinks to its text.
    title->setAutoSize(rt::TextFieldAutoSize::NONE);
    rt::TextFormat centred;
    centred.align = rt::TextFormatAlign::CENTER;
    title->setDefaultTextFormat(centred);
    title->setText(QStringLiteral(" "));
    title->setWidth(w - 10);
    title->setHeight(24);
    title->setPosition(5, (TITLE_BAR_HEIGHT - 24) / 2);
    // Added before the buttons, because the field spans the whole bar and would otherwise lie over
    // them.
    clip.addChild(title);

    clip.addChild(barButton(QStringLiteral("backBtn"), QStringLiteral("Back"), palette::GOLD, palette::GREEN_DARK, true));
    auto done = barButton(QStringLiteral("doneBtn"), QStringLiteral("Done"), palette::WHITE, palette::GREEN_DARK, false);
    // The right edge lands 20 short of the usable width whatever the caption's length: at 480, a
    // button 60 wide goes to x 400.
    done->setX(w - 20 - done->width());
    clip.addChild(done);
}

} // namespace

// Nothing is drawn at this point; only the functions are stored. The names are exact,
// case-sensitive keys in mixed styles, and a request spelled differently finds no symbol.
void registerNavigationSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("TabItem"), buildTabItem);
    lib.registerSymbol(QStringLiteral("subNav_bg"), buildSubNavBg);
    lib.registerSymbol(QStringLiteral("sub_nav_bg_tint"), buildSubNavTint);
    lib.registerSymbol(QStringLiteral("SubNavItem"), buildSubNavItem);
    lib.registerSymbol(QStringLiteral("titleBar"), buildTitleBar);
}

} // namespace fenmark
