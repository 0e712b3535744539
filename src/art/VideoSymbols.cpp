// The RiziDidu tab's art: the Videos row, the Live Video page and the Live Audio page.
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace fenmark {

namespace {

using art::namedClip;

const QString FONT = QStringLiteral("DejaVu Sans");
constexpr double ROW_H = 115;
constexpr double CORNER = 14;

std::shared_ptr<rt::TextField> field(const QString& name, double size, quint32 colour, bool bold, double w,
                                     double h) {
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    rt::TextFormat f(FONT, size, colour, bold);
    t->setDefaultTextFormat(f);
    t->setMultiline(true);
    t->setWordWrap(true);
    t->setSelectable(false);
    t->setMouseEnabled(false);
    t->setWidth(w);
    t->setHeight(h);
    return t;
}

// A play icon: a gold disc with a white triangle, `d` across.
void drawPlay(rt::Graphics& g, double d) {
    g.beginFill(palette::GOLD);
    g.drawCircle(d / 2, d / 2, d / 2);
    g.endFill();
    g.beginFill(palette::WHITE);
    g.moveTo(d * 0.38, d * 0.27);
    g.lineTo(d * 0.76, d * 0.5);
    g.lineTo(d * 0.38, d * 0.73);
    g.lineTo(d * 0.38, d * 0.27);
    g.endFill();
}

// One frame of the row card: which corners are round depends on the row's place in its group.
std::shared_ptr<rt::Shape> card(double w, double h, bool roundTop, bool roundBottom) {
    auto s = std::make_shared<rt::Shape>();
    auto& g = s->graphics();
    g.beginFill(palette::WHITE);
    g.drawRoundRect(0, 0, w, h, CORNER);
    if (!roundTop)
        g.drawRect(0, 0, w, h / 2);
    if (!roundBottom)
        g.drawRect(0, h / 2, w, h / 2);
    g.endFill();
    if (!roundBottom) {
        // The rule between two rows of one group.
        g.beginFill(palette::GREY_LIGHT);
        g.drawRect(8, h - 1, w - 16, 1);
        g.endFill();
    }
    return s;
}

// The Videos row: date label over a white card, thumbnail on the left, text, play icon on the right.
void buildVideoSegment(rt::MovieClip& row) {
    const double w = Library::screenWidth() - 20;

    auto date = field(QStringLiteral("dateText"), 16, palette::WHITE, true, 160, 24);
    date->setWordWrap(false);
    date->setBackground(true);
    date->setBackgroundColor(palette::GREEN_LIGHT);
    row.addChild(date);

    auto bg = namedClip(QStringLiteral("bg"));
    const QString labels[] = {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom"),
                              QStringLiteral("single")};
    const bool tops[] = {true, false, false, true};
    const bool bottoms[] = {false, false, true, true};
    bg->setTotalFrames(4);
    for (int i = 0; i < 4; ++i) {
        bg->addFrameLabel(labels[i], i + 1);
        bg->addTimelineChild(card(w, ROW_H, tops[i], bottoms[i]), i + 1, i + 1);
    }
    bg->gotoAndStop(QStringLiteral("single"));
    row.addChild(bg);

    // Where the image container sits; the row puts its working container in this place.
    auto slot = namedClip(QStringLiteral("imageContainer"));
    slot->setPosition(7, 7);
    row.addChild(slot);

    auto mask = namedClip(QStringLiteral("mcMask"));
    mask->graphics().beginFill(palette::GREEN);
    mask->graphics().drawRect(0, 0, 100, 100);
    mask->graphics().endFill();
    mask->setPosition(7, 7);
    row.addChild(mask);

    auto text = field(QStringLiteral("descriptionText"), 16, palette::INK, false, w - 180, ROW_H - 14);
    text->setPosition(118, 7);
    row.addChild(text);

    auto play = namedClip(QStringLiteral("playButton"));
    drawPlay(play->graphics(), 44);
    play->setPosition(w - 56, (ROW_H - 44) / 2);
    row.addChild(play);

    auto blocker = std::make_shared<rt::Sprite>();
    blocker->setName(QStringLiteral("btnBlocker"));
    blocker->graphics().beginFill(palette::GREEN);
    blocker->graphics().drawRect(0, 0, 100, 24);
    blocker->graphics().endFill();
    row.addChild(blocker);
}

// A live stream's panel: a deep green card with a gold edge, its text and its play icon.
std::shared_ptr<rt::MovieClip> livePanel(const QString& name, double w, double h) {
    auto panel = namedClip(name);
    auto& g = panel->graphics();
    g.beginFill(palette::GOLD);
    g.drawRoundRect(0, 0, w, h, CORNER);
    g.endFill();
    g.beginFill(palette::GREEN);
    g.drawRoundRect(2, 2, w - 4, h - 4, CORNER - 2);
    g.endFill();
    auto text = field(QStringLiteral("watchText"), 16, palette::WHITE, false, w - 110, h - 24);
    text->setPosition(16, 12);
    panel->addChild(text);
    auto play = namedClip(QStringLiteral("play_button"));
    drawPlay(play->graphics(), 64);
    play->setPosition(w - 84, (h - 64) / 2);
    panel->addChild(play);
    return panel;
}

// A camera, `s` times its 150 x 72 drawing, from (x, y): body, lens and the gold light of a live feed.
void drawCamera(rt::Graphics& g, double x, double y, double s) {
    g.beginFill(palette::WHITE);
    g.drawRoundRect(x, y, 110 * s, 72 * s, 12 * s);
    g.moveTo(x + 110 * s, y + 22 * s);
    g.lineTo(x + 148 * s, y + 2 * s);
    g.lineTo(x + 148 * s, y + 70 * s);
    g.lineTo(x + 110 * s, y + 50 * s);
    g.lineTo(x + 110 * s, y + 22 * s);
    g.endFill();
    g.beginFill(palette::GREEN_DARK);
    g.drawCircle(x + 55 * s, y + 36 * s, 20 * s);
    g.endFill();
    g.beginFill(palette::GOLD);
    g.drawCircle(x + 18 * s, y + 14 * s, 6 * s);
    g.endFill();
}

// A heading of one or more lines, each in the largest size up to `size` that keeps it on its line.
std::shared_ptr<rt::TextField> heading(const QString& name, const QString& text, double size, quint32 colour,
                                       double w) {
    double fitted = size;
    for (const QString& line : text.split(QLatin1Char('\n')))
        fitted = std::min(fitted, art::sizeToFit(line, size, 10, true, w));
    const double h = std::ceil(fitted * 1.4) * (text.count(QLatin1Char('\n')) + 1) + 4;
    auto t = field(name, fitted, colour, true, w, h);
    t->setDefaultTextFormat(rt::TextFormat(FONT, fitted, colour, true, {}, {}, {}, {}, rt::TextFormatAlign::CENTER));
    t->setText(text);
    return t;
}

// Below this screen height the pages take their compact form, which leaves the countdown room.
constexpr int TALL_SCREEN = 700;

// The Live Video page: two stream panels, and the art shown before they are filled. The art keeps
// clear of the lower part of the page, where the countdown goes before the start.
void buildLiveVideoScreen(rt::MovieClip& page) {
    const double w = Library::screenWidth() - 20;
    const bool tall = Library::screenHeight() >= TALL_SCREEN;
    constexpr double PANEL_H = 150;

    auto pre = std::make_shared<rt::Sprite>();
    pre->setName(QStringLiteral("pre_tournament"));
    auto& g = pre->graphics();
    auto title = heading(QStringLiteral("preText"), QStringLiteral("Live from Kelderwick\nThe Fenmark"), 22,
                         palette::GOLD_LIGHT, tall ? w - 40 : w - 120);
    if (tall) {
        g.beginFill(palette::GREEN_DARK);
        g.drawRoundRect(0, 0, w, 200, CORNER);
        g.endFill();
        title->setPosition(20, 20);
        drawCamera(g, w / 2 - 74, 104, 1);
    } else {
        // One band: the title beside a small camera.
        const double bandH = std::max(70.0, title->height() + 16);
        g.beginFill(palette::GREEN_DARK);
        g.drawRoundRect(0, 0, w, bandH, CORNER);
        g.endFill();
        title->setPosition(12, (bandH - title->height()) / 2);
        drawCamera(g, w - 96, (bandH - 40) / 2, 80.0 / 148);
    }
    pre->addChild(title);
    page.addChild(pre);

    page.addChild(livePanel(QStringLiteral("live_video"), w, PANEL_H));
    auto ropes = livePanel(QStringLiteral("live_ropes"), w, PANEL_H);
    ropes->setY(PANEL_H + 20);
    page.addChild(ropes);
}

// The Live Audio page: a banner, the radio's panel with its play area, and the Videos button.
void buildVideoLiveScreen(rt::MovieClip& page) {
    const double w = Library::screenWidth() - 20;
    // On a short screen the panel and the button close up, so the button stays on the screen and
    // the countdown still finds room between banner and button.
    const bool tall = Library::screenHeight() >= TALL_SCREEN;
    const double PANEL_Y = 76, PANEL_H = tall ? 220 : 150, BUTTON_Y = PANEL_Y + PANEL_H + (tall ? 84 : 14),
                 BUTTON_H = tall ? 70 : 56;

    auto image = namedClip(QStringLiteral("image"));

    auto header = namedClip(QStringLiteral("header"));
    header->graphics().beginFill(palette::GREEN_DARK);
    header->graphics().drawRoundRect(0, 0, w, 60, CORNER);
    header->graphics().endFill();
    header->graphics().beginFill(palette::GOLD);
    header->graphics().drawRect(16, 56, w - 32, 3);
    header->graphics().endFill();
    auto banner = heading(QStringLiteral("headerText"), QStringLiteral("Live Radio from Kelderwick"), 22,
                          palette::WHITE, w - 32);
    banner->setPosition(16, std::round((56 - banner->height()) / 2));
    header->addChild(banner);
    image->addChild(header);

    auto panel = namedClip(QStringLiteral("bgImage"));
    panel->setY(PANEL_Y);
    // The backdrop: one frame per medium.
    auto backdrop = namedClip(QStringLiteral("bgImage"));
    backdrop->setTotalFrames(2);
    backdrop->addFrameLabel(QStringLiteral("video"), 1);
    backdrop->addFrameLabel(QStringLiteral("audio"), 2);
    for (int frame = 1; frame <= 2; ++frame) {
        auto s = std::make_shared<rt::Shape>();
        auto& g = s->graphics();
        g.beginFill(palette::GREEN);
        g.drawRoundRect(0, 0, w, PANEL_H, CORNER);
        g.endFill();
        if (frame == 2) {
            // Sound waves behind the text.
            g.lineStyle(4, palette::GREEN_LIGHT);
            for (int i = 0; i < 3; ++i) {
                const double r = 30 + i * 22;
                g.drawCircle(w - 80, PANEL_H / 2, r);
            }
            g.lineStyle();
        }
        backdrop->addTimelineChild(s, frame, frame);
    }
    backdrop->gotoAndStop(1);
    panel->addChild(backdrop);
    auto text = field(QStringLiteral("watchText"), 18, palette::WHITE, false, w - 150, PANEL_H - 30);
    text->setPosition(18, 18);
    panel->addChild(text);
    auto play = namedClip(QStringLiteral("playBtn"));
    drawPlay(play->graphics(), 72);
    play->setPosition(w - 116, (PANEL_H - 72) / 2);
    panel->addChild(play);
    image->addChild(panel);

    // The radio's play area lies over the panel and takes its taps.
    auto area = std::make_shared<rt::Sprite>();
    area->setName(QStringLiteral("liveVideoBtn"));
    area->graphics().beginFill(palette::WHITE, 0.0);
    area->graphics().drawRect(0, 0, w, PANEL_H);
    area->graphics().endFill();
    area->setY(PANEL_Y);
    image->addChild(area);

    auto vod = std::make_shared<rt::Sprite>();
    vod->setName(QStringLiteral("videoClipBtn"));
    vod->graphics().beginFill(palette::GOLD);
    vod->graphics().drawRoundRect(0, 0, w, BUTTON_H, CORNER);
    vod->graphics().endFill();
    const QString watch = QStringLiteral("Watch Videos On Demand");
    const double labelSize = art::sizeToFit(watch, 20, 10, true, w - 90);
    auto label = field(QStringLiteral("label"), labelSize, palette::GREEN_DARK, true, w - 90, std::ceil(labelSize * 1.5));
    label->setText(watch);
    label->setPosition(20, std::round((BUTTON_H - label->height()) / 2));
    vod->addChild(label);
    const double mid = BUTTON_H / 2;
    vod->graphics().lineStyle(4, palette::GREEN_DARK);
    vod->graphics().moveTo(w - 40, mid - 11);
    vod->graphics().lineTo(w - 28, mid);
    vod->graphics().lineTo(w - 40, mid + 11);
    vod->graphics().lineStyle();
    vod->setY(BUTTON_Y);
    image->addChild(vod);

    page.addChild(image);
}

} // namespace

void registerVideoSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("VideoSegment"), buildVideoSegment);
    lib.registerSymbol(QStringLiteral("LiveVideoScreen"), buildLiveVideoScreen);
    lib.registerSymbol(QStringLiteral("VideoLiveScreen"), buildVideoLiveScreen);
}

} // namespace fenmark
