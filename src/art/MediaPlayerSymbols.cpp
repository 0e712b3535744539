// The multi-bitrate player's own clips: the backdrop and frame of the video, the buffering
// animation, the error panel and the control bar with its buttons.
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

#include <cmath>
#include <utility>

namespace fenmark {

namespace {

using art::namedClip;

// Drawn at the player's default video size; the video view stretches both to the area the video
// may use.
constexpr double W = 774;
constexpr double H = 473;

void buildVideoBackground(rt::MovieClip &c) {
    c.graphics().beginFill(0x242424);
    c.graphics().drawRect(0, 0, W, H);
    c.graphics().endFill();
    c.setMouseEnabled(false);
}

// A soft dark edge over the video: bands fading inwards, the middle left open.
void buildInnerShadow(rt::MovieClip &c) {
    auto &g = c.graphics();
    constexpr int BANDS = 4;
    for (int i = 0; i < BANDS; ++i) {
        const double a = 0.35 * (BANDS - i) / BANDS;
        const double d = i;
        g.beginFill(0x000000, a);
        g.drawRect(d, d, W - 2 * d, 1);
        g.drawRect(d, H - 1 - d, W - 2 * d, 1);
        g.drawRect(d, d + 1, 1, H - 2 - 2 * d);
        g.drawRect(W - 1 - d, d + 1, 1, H - 2 - 2 * d);
        g.endFill();
    }
    c.setMouseEnabled(false);
    c.setMouseChildren(false);
}

// Twelve frames of a ring of dots, the bright one moving round; registration point at the centre.
void buildBufferingView(rt::MovieClip &c) {
    constexpr int FRAMES = 12;
    constexpr int DOTS = 12;
    constexpr double R = 22;
    c.setTotalFrames(FRAMES);
    for (int f = 1; f <= FRAMES; ++f) {
        auto s = std::make_shared<rt::Shape>();
        for (int d = 0; d < DOTS; ++d) {
            const int age = (f - 1 - d + DOTS) % DOTS;
            const double angle = 2 * M_PI * d / DOTS - M_PI / 2;
            s->graphics().beginFill(palette::WHITE, 1.0 - 0.07 * age);
            s->graphics().drawCircle(R * std::cos(angle), R * std::sin(angle), 4);
            s->graphics().endFill();
        }
        c.addTimelineChild(s, f, f);
    }
    c.setMouseEnabled(false);
    c.setMouseChildren(false);
}

// 250 by 100, dark red edge round black; the message field and the close button inside.
void buildErrorDisplayView(rt::MovieClip &c) {
    auto bg = namedClip(QStringLiteral("_background"));
    bg->graphics().beginFill(0x990000);
    bg->graphics().drawRect(0, 0, 250, 100);
    bg->graphics().endFill();
    bg->graphics().beginFill(0x000000);
    bg->graphics().drawRect(2, 2, 246, 96);
    bg->graphics().endFill();

    auto mc = std::make_shared<rt::TextField>();
    mc->setName(QStringLiteral("_mc"));
    mc->setPosition(10, 10);
    mc->setWidth(230);
    mc->setHeight(80);
    mc->setMultiline(true);
    mc->setWordWrap(true);
    mc->setSelectable(false);
    mc->setMouseEnabled(false);
    bg->addChild(mc);

    auto close = namedClip(QStringLiteral("_closeButton"));
    close->setPosition(200, 3);
    auto closeText = std::make_shared<rt::TextField>();
    closeText->setName(QStringLiteral("_closeText"));
    closeText->setDefaultTextFormat(rt::TextFormat(QStringLiteral("DejaVu Sans"), 11, 0xFF0000));
    closeText->setWidth(50);
    closeText->setHeight(20);
    closeText->setSelectable(false);
    closeText->setMouseEnabled(false);
    closeText->setText(QStringLiteral("CLOSE"));
    close->addChild(closeText);
    bg->addChild(close);
    c.addChild(bg);
}

// The scrub bar: the track (whose class gives the margins), the downloaded and played parts, the
// handle and the time display at the right. Widths are set by the bar; 100 is the drawn length.
constexpr double TRACK_Y = 8;
constexpr double TRACK_H = 8;

// A child shape, not the clip's own drawing: the background class adopts the symbol's children.
void buildScrubBarBackground(rt::MovieClip &c) {
    auto track = std::make_shared<rt::Shape>();
    track->graphics().beginFill(0x3A3A3A);
    track->graphics().drawRoundRect(0, 0, 100, TRACK_H, 4);
    track->graphics().endFill();
    c.addChild(track);
}

std::shared_ptr<rt::MovieClip> bar(const QString &name, quint32 colour) {
    auto b = namedClip(name);
    b->graphics().beginFill(colour);
    b->graphics().drawRect(0, 0, 100, TRACK_H);
    b->graphics().endFill();
    b->setY(TRACK_Y);
    return b;
}

void buildScrubBarView(rt::MovieClip &c) {
    auto bg = namedClip(QStringLiteral("background"));
    bg->setY(TRACK_Y);
    c.addChild(bg);
    c.addChild(bar(QStringLiteral("downloadProgress"), 0x6A6A6A));
    c.addChild(bar(QStringLiteral("currentProgress"), palette::GOLD));
    auto handle = namedClip(QStringLiteral("handle"));
    handle->graphics().beginFill(palette::WHITE);
    handle->graphics().drawRoundRect(0, 0, 10, 18, 4);
    handle->graphics().endFill();
    handle->setY(TRACK_Y + TRACK_H / 2 - 9);
    c.addChild(handle);
    auto time = std::make_shared<rt::TextField>();
    time->setName(QStringLiteral("timeDisplay"));
    rt::TextFormat f(QStringLiteral("DejaVu Sans"), 12, 0xCCCCCC);
    f.align = rt::TextFormatAlign::RIGHT;
    time->setDefaultTextFormat(f);
    time->setSelectable(false);
    time->setMouseEnabled(false);
    time->setWidth(110);
    time->setHeight(20);
    time->setY(TRACK_Y + TRACK_H / 2 - 10);
    c.addChild(time);
}

// A button's two-frame "icon": frame 1 the off picture, frame 2 the on picture.
void addIcon(rt::MovieClip &c, std::shared_ptr<rt::Shape> off, std::shared_ptr<rt::Shape> on) {
    auto icon = namedClip(QStringLiteral("icon"));
    icon->setTotalFrames(2);
    icon->addTimelineChild(std::move(off), 1, 1);
    icon->addTimelineChild(std::move(on), 2, 2);
    c.addChild(icon);
}

// A speaker; frame 2 adds the cross of silence.
void buildMuteButton(rt::MovieClip &c) {
    c.graphics().beginFill(0x000000, 0.01); // the whole square takes the finger
    c.graphics().drawRect(0, 0, 30, 30);
    c.graphics().endFill();
    auto speaker = [] {
        auto s = std::make_shared<rt::Shape>();
        s->graphics().beginFill(palette::WHITE);
        s->graphics().drawRect(6, 11, 5, 8);
        s->graphics().moveTo(11, 11);
        s->graphics().lineTo(17, 6);
        s->graphics().lineTo(17, 24);
        s->graphics().lineTo(11, 19);
        s->graphics().endFill();
        return s;
    };
    auto waves = speaker();
    waves->graphics().lineStyle(2, palette::WHITE);
    waves->graphics().moveTo(20, 11);
    waves->graphics().lineTo(22, 15);
    waves->graphics().lineTo(20, 19);
    auto cross = speaker();
    cross->graphics().lineStyle(2, palette::GOLD);
    cross->graphics().moveTo(20, 11);
    cross->graphics().lineTo(26, 19);
    cross->graphics().moveTo(26, 11);
    cross->graphics().lineTo(20, 19);
    addIcon(c, waves, cross);
}

// The mute button's place and the 101-frame indicator: frame n + 1 fills n percent of the bar.
void buildVolumeControlView(rt::MovieClip &c) {
    c.addChild(namedClip(QStringLiteral("muteButton")));
    auto indicator = namedClip(QStringLiteral("volumeIndicator"));
    indicator->setPosition(32, 9);
    indicator->setTotalFrames(101);
    indicator->graphics().beginFill(0x3A3A3A);
    indicator->graphics().drawRect(0, 0, 40, 12);
    indicator->graphics().endFill();
    for (int f = 2; f <= 101; ++f) {
        auto level = std::make_shared<rt::Shape>();
        level->graphics().beginFill(palette::GOLD);
        level->graphics().drawRect(0, 0, 40.0 * (f - 1) / 100, 12);
        level->graphics().endFill();
        indicator->addTimelineChild(level, f, f);
    }
    c.addChild(indicator);
}

// Control-bar buttons: 30 by 30, a white mark on a dark square.
void buttonFace(rt::MovieClip &c) {
    c.graphics().beginFill(0x2A2A2A);
    c.graphics().drawRoundRect(0, 0, 30, 30, 6);
    c.graphics().endFill();
}

void buildPlayButton(rt::MovieClip &c) {
    buttonFace(c);
    c.graphics().beginFill(palette::WHITE);
    c.graphics().moveTo(11, 8);
    c.graphics().lineTo(23, 15);
    c.graphics().lineTo(11, 22);
    c.graphics().endFill();
}

void buildPauseButton(rt::MovieClip &c) {
    buttonFace(c);
    c.graphics().beginFill(palette::WHITE);
    c.graphics().drawRect(9, 8, 4, 14);
    c.graphics().drawRect(17, 8, 4, 14);
    c.graphics().endFill();
}

void buildStopButton(rt::MovieClip &c) {
    buttonFace(c);
    c.graphics().beginFill(palette::WHITE);
    c.graphics().drawRect(9, 9, 12, 12);
    c.graphics().endFill();
}

void buildCloseButton(rt::MovieClip &c) {
    buttonFace(c);
    c.graphics().lineStyle(3, palette::WHITE);
    c.graphics().moveTo(9, 9);
    c.graphics().lineTo(21, 21);
    c.graphics().moveTo(21, 9);
    c.graphics().lineTo(9, 21);
}

// The full-screen toggle: corner marks pointing out (normal display, frame 1) or in (frame 2).
void buildFullScreenButton(rt::MovieClip &c) {
    buttonFace(c);
    auto corners = [](bool out) {
        auto s = std::make_shared<rt::Shape>();
        auto &g = s->graphics();
        g.lineStyle(2, palette::WHITE);
        // Each corner an L: bent at the button's corner with its arms inwards (out), or bent near
        // the middle with its arms outwards (in). sx, sy are +1 for the left and top corners.
        const double edge = out ? 7 : 12;
        const double arm = out ? 5 : -5;
        for (const auto &[sx, sy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
            const double cx = sx > 0 ? edge : 30 - edge;
            const double cy = sy > 0 ? edge : 30 - edge;
            g.moveTo(cx, cy + arm * sy);
            g.lineTo(cx, cy);
            g.lineTo(cx + arm * sx, cy);
        }
        return s;
    };
    addIcon(c, corners(true), corners(false));
}

// The captions toggle: "CC" drawn as two brackets in a box, grey while hidden (frame 1), gold
// while shown (frame 2).
void buildClosedCaptionButton(rt::MovieClip &c) {
    buttonFace(c);
    auto captions = [](quint32 colour) {
        auto s = std::make_shared<rt::Shape>();
        auto &g = s->graphics();
        g.lineStyle(2, colour);
        g.drawRoundRect(5, 8, 20, 14, 3);
        for (double x : {9.0, 16.0}) {
            g.moveTo(x + 5, 12);
            g.lineTo(x, 12);
            g.lineTo(x, 18);
            g.lineTo(x + 5, 18);
        }
        return s;
    };
    addIcon(c, captions(0x8A8A8A), captions(palette::GOLD));
}

// The bar: a background the width of the player and the places of its children, which the bar
// lays out itself.
void buildControlbarView(rt::MovieClip &c) {
    auto bg = namedClip(QStringLiteral("background"));
    bg->graphics().beginFill(0x0E0E0E, 0.85);
    bg->graphics().drawRect(0, 0, W, 60);
    bg->graphics().endFill();
    c.addChild(bg);
    for (const char *name : {"playButton", "pauseButton", "stopButton", "closeButton", "fullscreenButton",
                             "closedCaptionButton"}) {
        auto slot = namedClip(QString::fromLatin1(name));
        slot->setY(15);
        c.addChild(slot);
    }
    auto volume = namedClip(QStringLiteral("volumeControl"));
    volume->setY(15);
    c.addChild(volume);
    auto title = std::make_shared<rt::TextField>();
    title->setName(QStringLiteral("titleTxt"));
    title->setDefaultTextFormat(rt::TextFormat(QStringLiteral("DejaVu Sans"), 17, palette::WHITE));
    title->setSelectable(false);
    title->setMouseEnabled(false);
    title->setY(17);
    c.addChild(title);
    auto scrub = namedClip(QStringLiteral("scrubBar"));
    scrub->setY(17);
    c.addChild(scrub);
}

} // namespace

void registerMediaPlayerSymbols(Library &lib) {
    lib.registerSymbol(QStringLiteral("VideoBackground"), buildVideoBackground);
    lib.registerSymbol(QStringLiteral("InnerShadow"), buildInnerShadow);
    lib.registerSymbol(QStringLiteral("BufferingView"), buildBufferingView);
    lib.registerSymbol(QStringLiteral("ErrorDisplayView"), buildErrorDisplayView);
    lib.registerSymbol(QStringLiteral("ScrubBarBackground"), buildScrubBarBackground);
    lib.registerSymbol(QStringLiteral("ScrubBarView"), buildScrubBarView);
    lib.registerSymbol(QStringLiteral("MuteButton"), buildMuteButton);
    lib.registerSymbol(QStringLiteral("VolumeControlView"), buildVolumeControlView);
    lib.registerSymbol(QStringLiteral("PlayButton"), buildPlayButton);
    lib.registerSymbol(QStringLiteral("PauseButton"), buildPauseButton);
    lib.registerSymbol(QStringLiteral("StopButton"), buildStopButton);
    lib.registerSymbol(QStringLiteral("CloseButton"), buildCloseButton);
    lib.registerSymbol(QStringLiteral("FullScreenButton"), buildFullScreenButton);
    lib.registerSymbol(QStringLiteral("ClosedCaptionButton"), buildClosedCaptionButton);
    lib.registerSymbol(QStringLiteral("ControlbarView"), buildControlbarView);
}

} // namespace fenmark
