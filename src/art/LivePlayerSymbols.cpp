// The live players' clips: the blue background of the radio, the live player's bar and the bar of
// the live streaming service's player.
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

using art::namedClip;

// Drawn at the app's player size; the players stretch it to theirs.
constexpr double PLAYER_W = 762;
constexpr double PLAYER_H = 437;
constexpr quint32 RADIO_BLUE = 0x1B4F9C;

void buildBlueBackground(rt::MovieClip &c) {
    c.graphics().beginFill(RADIO_BLUE);
    c.graphics().drawRect(0, 0, PLAYER_W, PLAYER_H);
    c.graphics().endFill();
    c.setMouseEnabled(false);
}

std::shared_ptr<rt::MovieClip> slot(const char *name, double x, double y) {
    auto s = namedClip(QString::fromLatin1(name));
    s->setPosition(x, y);
    return s;
}

std::shared_ptr<rt::TextField> title(double x, double y, double size) {
    auto t = std::make_shared<rt::TextField>();
    t->setName(QStringLiteral("titleTxt"));
    t->setDefaultTextFormat(rt::TextFormat(QStringLiteral("DejaVu Sans"), size, palette::WHITE));
    t->setSelectable(false);
    t->setMouseEnabled(false);
    t->setPosition(x, y);
    return t;
}

// 60 high, drawn at the app's player width (the stage's height less the status strip, not the
// stage's height: the bar's right-hand buttons would lie under the player's mask). The buttons
// keep these places; only the background follows the player's width.
void buildAMSControls(rt::MovieClip &c) {
    const double w = PLAYER_W;
    auto bg = namedClip(QStringLiteral("background"));
    bg->graphics().beginFill(0x0E0E0E, 0.85);
    bg->graphics().drawRect(0, 0, w, 60);
    bg->graphics().endFill();
    c.addChild(bg);
    c.addChild(slot("playButton", 6, 15));
    c.addChild(slot("pauseButton", 6, 15));
    c.addChild(slot("volumeControl", 40, 15));
    c.addChild(slot("fullscreenButton", w - 70, 15));
    c.addChild(slot("closeButton", w - 36, 15));
    c.addChild(title(74, 17, 17));
}

// 36 high; the bar lays its children out itself.
void buildLivestreamControlsBar(rt::MovieClip &c) {
    auto bg = namedClip(QStringLiteral("background"));
    bg->graphics().beginFill(0x0E0E0E, 0.85);
    bg->graphics().drawRect(0, 0, 450, 36);
    bg->graphics().endFill();
    c.addChild(bg);
    for (const char *name : {"pauseButton", "playButton", "muteButton", "fullscreenButton", "closeButton"})
        c.addChild(slot(name, 0, 3));
    c.addChild(title(0, 7, 14));
}

// The service's player fills the clip; its bar lies over its bottom edge.
void buildKorLivestreamPlayer(rt::MovieClip &c) {
    c.addChild(namedClip(QStringLiteral("controlsBar")));
}

} // namespace

void registerLivePlayerSymbols(Library &lib) {
    lib.registerSymbol(QStringLiteral("blueBackground"), buildBlueBackground);
    lib.registerSymbol(QStringLiteral("AMSControls"), buildAMSControls);
    lib.registerSymbol(QStringLiteral("LivestreamControlsBar"), buildLivestreamControlsBar);
    lib.registerSymbol(QStringLiteral("KorLivestreamPlayer"), buildKorLivestreamPlayer);
}

} // namespace fenmark
