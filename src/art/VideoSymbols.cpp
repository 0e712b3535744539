// The RiziDidu tab's art: the Videos row, the Live Video page and the Live Audio page.
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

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

// The Live Video page: two stream panels, and the art shown before they are filled.
void buildLiveVideoScreen(rt::MovieClip& page) {
    const double w = Library::screenWidth() - 20;
    constexpr double PANEL_H = 150;

    auto pre = std::make_shared<rt::Sprite>();
    pre->setName(QStringLiteral("pre_tournament"));
    auto& g = pre->graphics();
    g.beginFill(palette::GREEN_DARK);
    g.drawRoundRect(0, 0, w, 240, CORNER);
    g.endFill();
    // A camera: body, lens and the gold light of a live feed.
    const double cx = w / 2;
    g.beginFill(palette::WHITE);
    g.drawRoundRect(cx - 70, 110, 110, 72, 12);
    g.moveTo(cx + 40, 132);
    g.lineTo(cx + 78, 112);
    g.lineTo(cx + 78, 180);
    g.lineTo(cx + 40, 160);
    g.lineTo(cx + 40, 132);
    g.endFill();
    g.beginFill(palette::GREEN_DARK);
    g.drawCircle(cx - 15, 146, 20);
    g.endFill();
    g.beginFill(palette::GOLD);
    g.drawCircle(cx - 52, 124, 6);
    g.endFill();
    auto title = field(QStringLiteral("preText"), 22, palette::GOLD_LIGHT, true, w - 40, 70);
    title->setDefaultTextFormat(rt::TextFormat(FONT, 22, palette::GOLD_LIGHT, true, {}, {}, {}, {},
                                               rt::TextFormatAlign::CENTER));
    title->setText(QStringLiteral("Live from Kelderwick\nThe Fenmark"));
    title->setPosition(20, 24);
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
    constexpr double PANEL_Y = 76, PANEL_H = 220, BUTTON_Y = 380, BUTTON_H = 70;

    auto image = namedClip(QStringLiteral("image"));

    auto header = namedClip(QStringLiteral("header"));
    header->graphics().beginFill(palette::GREEN_DARK);
    header->graphics().drawRoundRect(0, 0, w, 60, CORNER);
    header->graphics().endFill();
    header->graphics().beginFill(palette::GOLD);
    header->graphics().drawRect(16, 56, w - 32, 3);
    header->graphics().endFill();
    auto heading = field(QStringLiteral("headerText"), 22, palette::WHITE, true, w - 32, 34);
    heading->setDefaultTextFormat(
        rt::TextFormat(FONT, 22, palette::WHITE, true, {}, {}, {}, {}, rt::TextFormatAlign::CENTER));
    heading->setText(QStringLiteral("Live Radio from Kelderwick"));
    heading->setPosition(16, 13);
    header->addChild(heading);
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
    auto label = field(QStringLiteral("label"), 20, palette::GREEN_DARK, true, w - 90, 30);
    label->setText(QStringLiteral("Watch Videos On Demand"));
    label->setPosition(20, 20);
    vod->addChild(label);
    vod->graphics().lineStyle(4, palette::GREEN_DARK);
    vod->graphics().moveTo(w - 40, 24);
    vod->graphics().lineTo(w - 28, 35);
    vod->graphics().lineTo(w - 40, 46);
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
