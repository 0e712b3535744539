/*
 * Draws two symbols in code, the modal alert and a clip of message cards, and registers their
 * builders with the library. Each builder receives a clip and fills it with named children, taking
 * its widths from the screen width at the moment it runs. The local helpers make the named
 * sprites, text fields and cards that both builders are put together from.
 */
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

#include <algorithm>

namespace fenmark {

namespace {

const QString FONT = QStringLiteral("DejaVu Sans");

std::shared_ptr<rt::Sprite> sprite(const QString& name) {
    auto s = std::make_shared<rt::Sprite>();
    s->setName(name);
    return s;
}

// Makes a centred field that takes no pointer input, so a tap on a label goes to the button under
// it. The format is set before the text so that the text takes it on. One flag sets both multiline
// and word wrap: titles and button labels stay on one line, while messages may wrap.
std::shared_ptr<rt::TextField> text(const QString& name, const QString& content, double size, quint32 colour,
                                    bool bold, double x, double y, double w, double h, bool wrap) {
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    rt::TextFormat f(FONT, size, colour, bold);
    f.align = rt::TextFormatAlign::CENTER;
    t->setDefaultTextFormat(f);
    t->setSelectable(false);
    t->setMouseEnabled(false);
    t->setMultiline(wrap);
    t->setWordWrap(wrap);
    t->setPosition(x, y);
    t->setWidth(w);
    t->setHeight(h);
    t->setText(content);
    return t;
}

// The modal alert: a dimming backdrop (stretched to the screen by the app) and a centred popup.
void buildAlertScreen(rt::MovieClip& clip) {
    const int W = Library::screenWidth();
    // Leaves 40 units of the screen free until the popup reaches its limit: a width of 360 gives
    // 320, and 440 or more gives 400.
    const double pw = std::min(W - 40, 400);
    // The height is fixed and the rows are placed to fit it: the title ends at 48, the rule sits
    // at 54, the message runs from 70 to 126 and the footer from 136 to 202.
    const double ph = 210;

    // Drawn fully opaque, so any transparency has to come from the sprite's own alpha. It is added
    // before the popup and therefore lies behind it.
    auto backdrop = sprite(QStringLiteral("alpha_layer"));
    backdrop->graphics().beginFill(palette::INK, 1);
    backdrop->graphics().drawRect(0, 0, 100, 100);
    backdrop->graphics().endFill();
    clip.addChild(backdrop);

    auto popup = sprite(QStringLiteral("popup"));
    auto& g = popup->graphics();
    g.lineStyle(2, palette::GOLD);
    g.beginFill(palette::GREEN);
    g.drawRoundRect(0, 0, pw, ph, 18);
    g.endFill();
    // Clears the gold outline, which would otherwise also be drawn around the thin rule.
    g.lineStyle();
    g.beginFill(palette::GOLD);
    g.drawRect(20, 54, pw - 40, 2);
    g.endFill();

    popup->addChild(text(QStringLiteral("titleText"), QStringLiteral("Title"), 22, palette::WHITE, true, 20, 16,
                         pw - 40, 32, false));
    popup->addChild(text(QStringLiteral("messageText"), QString(), 17, palette::WHITE, false, 20, 70, pw - 40, 56,
                         true));

    auto footer = sprite(QStringLiteral("footer"));
    footer->graphics().beginFill(palette::GREEN_DARK, 0.6);
    footer->graphics().drawRect(0, 0, pw, 66);
    footer->graphics().endFill();
    footer->setY(ph - 74);
    popup->addChild(footer);

    // Added after the footer so that it lies on top of it. The button is inset 10 from both sides
    // of the popup and from the footer's top and bottom: it starts at 146 and is 46 high, ending
    // at 192.
    auto button = sprite(QStringLiteral("okBtn"));
    auto bg = sprite(QStringLiteral("bg"));
    bg->graphics().beginFill(palette::GOLD);
    bg->graphics().drawRoundRect(0, 0, pw - 20, 46, 12);
    bg->graphics().endFill();
    button->addChild(bg);
    auto label = text(QStringLiteral("button_text"), QStringLiteral("OK"), 20, palette::GREEN_DARK, true, 0, 10,
                      pw - 20, 28, false);
    button->addChild(label);
    button->setButtonMode(true);
    button->setPosition(10, ph - 64);
    popup->addChild(button);

    clip.addChild(popup);
}

// One row of the table below. The key is plain Latin-1 text and the message is read as UTF-8.
struct PanelFrame {
    const char* key;
    const char* message;
};

// One frame per situation; the key is the frame's label.
const PanelFrame PANEL_FRAMES[] = {
    {"news", "Top stories are not available at the moment.\nPlease try again later."},
    {"bulletins", "Bulletins are not available at the moment.\nPlease try again later."},
    {"weather", "The weather forecast is not available at the moment.\nPlease try again later."},
    {"videos", "Videos are not available at the moment.\nPlease try again later."},
    {"holes", "Hole details are not available at the moment.\nPlease try again later."},
    {"leaderboard", "The leaderboard is not available at the moment.\nPlease try again later."},
    {"teetimes", "Tee times for this day are not available yet.\nPlease try again later."},
    {"playoff", "Playoff details are not available at the moment.\nPlease try again later."},
    {"followingPlayerError", "Player details are not available at the moment.\nPlease try again later."},
    {"following", "You are not following any players yet.\nTap here to choose players to follow."},
    {"players", "This player's profile is not available at the moment."},
};

// The text field is inset 16 at the sides and 24 at top and bottom, so a card 140 high leaves it
// 92. The button variant gets a lighter fill, the plus sign and button mode.
std::shared_ptr<rt::Sprite> panelCard(const QString& name, const QString& message, double w, double h,
                                      bool button) {
    auto card = sprite(name);
    auto& g = card->graphics();
    g.lineStyle(2, palette::GOLD);
    g.beginFill(button ? palette::GREEN_LIGHT : palette::GREEN);
    g.drawRoundRect(0, 0, w, h, 16);
    g.endFill();
    card->addChild(text(QStringLiteral("panelText"), message, 17, palette::WHITE, false, 16, 24, w - 32, h - 48,
                        true));
    if (button) {
        // A gold plus in a ring: the call to act.
        auto plus = std::make_shared<rt::Shape>();
        auto& p = plus->graphics();
        p.lineStyle(3, palette::GOLD);
        p.drawCircle(0, 0, 14);
        p.moveTo(-7, 0);
        p.lineTo(7, 0);
        p.moveTo(0, -7);
        p.lineTo(0, 7);
        // The plus is drawn around its own origin, so this places its centre. On a card 170 high
        // that is 148, and the ring of radius 14 reaches from 134 to 162, inside the edge.
        plus->setPosition(w / 2, h - 22);
        card->addChild(plus);
        card->setButtonMode(true);
    }
    return card;
}

void buildDefaultContent(rt::MovieClip& clip) {
    const int W = Library::screenWidth();
    const double w = W - 60;
    // Taken from the table, so a new row gets its frame without a change here.
    const int frames = int(std::size(PANEL_FRAMES));
    clip.setTotalFrames(frames);
    for (int i = 0; i < frames; ++i) {
        const QString key = QString::fromLatin1(PANEL_FRAMES[i].key);
        const QString message = QString::fromUtf8(PANEL_FRAMES[i].message);
        // The whole key has to match, so "followingPlayerError" gets a plain card although it
        // starts the same way.
        const bool button = key == u"following";
        auto card = panelCard(button ? QStringLiteral("following_mc") : QStringLiteral("panel"), message, w,
                              button ? 170 : 140, button);
        // Frames count from 1 while the table counts from 0: "news" at index 0 is frame 1 and
        // "players" at index 10 is frame 11. The card's first and last frame are the same, so one
        // card shows at a time.
        clip.addFrameLabel(key, i + 1);
        clip.addTimelineChild(card, i + 1, i + 1);
    }
    // Stops on the first card, since a clip left playing would run through all the messages.
    clip.gotoAndStop(1);
}

} // namespace

// Passes the builder functions themselves, not finished clips. The names are the keys of the two
// symbols, so a change here must be matched wherever they are requested.
void registerAlertSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("Alert_screen"), buildAlertScreen);
    lib.registerSymbol(QStringLiteral("DefaultContentMC"), buildDefaultContent);
}

} // namespace fenmark
