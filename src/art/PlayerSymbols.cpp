// The player sub-screens: the profile, the statistics header and rows, the scorecard card and its
// cells, and the playoff screen with its rows.
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

using art::namedClip;

// The one font for text made by field() below.
const QString FONT = QStringLiteral("DejaVu Sans");

// The rectangle starts at the clip's own origin, so callers place it by moving the clip. They may
// also draw more on its graphics, as the statistics header does for its gold rule.
std::shared_ptr<rt::MovieClip> rect(const QString& name, double w, double h, quint32 colour) {
    auto c = namedClip(name);
    c->graphics().beginFill(colour);
    c->graphics().drawRect(0, 0, w, h);
    c->graphics().endFill();
    return c;
}

// Makes a label with one format for the whole text. It does not turn on wrapping, so callers that
// need several lines set multiline and word wrap themselves.
std::shared_ptr<rt::TextField> field(const QString& name, const QString& text, double size, quint32 colour, bool bold,
                                     double x, double y, double w, double h,
                                     const QString& align = rt::TextFormatAlign::LEFT) {
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    rt::TextFormat f(FONT, size, colour, bold);
    f.align = align;
    // The default format applies to text set after it, so this has to come before setText().
    t->setDefaultTextFormat(f);
    t->setText(text);
    t->setSelectable(false);
    // Keeps the label from taking presses meant for the clip under it, such as the "Done" text on
    // its button.
    t->setMouseEnabled(false);
    t->setPosition(x, y);
    t->setWidth(w);
    t->setHeight(h);
    return t;
}

// A round refresh button: a gold ring with an arrow head on green.
std::shared_ptr<rt::MovieClip> refreshButton() {
    auto b = namedClip(QStringLiteral("refreshButton"));
    b->graphics().beginFill(palette::GREEN);
    b->graphics().drawCircle(26, 26, 24);
    b->graphics().endFill();
    // The ring and arrow are stroked on a child shape, which keeps the line style off the filled
    // disc and puts them above it.
    auto icon = std::make_shared<rt::Shape>();
    icon->graphics().lineStyle(4, palette::GOLD_LIGHT);
    icon->graphics().drawCircle(26, 26, 11);
    icon->graphics().moveTo(33, 11);
    icon->graphics().lineTo(38, 18);
    icon->graphics().lineTo(30, 20);
    b->addChild(icon);
    return b;
}

void buildPlayerProfile(rt::MovieClip& c) {
    auto textMC = namedClip(QStringLiteral("profileTextMC"));
    auto text = field(QStringLiteral("profileText"), QString(), 20, palette::INK, false, 0, 0, 250, 40);
    // The height of 40 is only a start: the text is empty here, and once filled it can wrap to
    // more lines within the 250 width.
    text->setMultiline(true);
    text->setWordWrap(true);
    textMC->addChild(text);
    c.addChild(textMC);
    // Where the photo goes; the screen puts its working container in this place.
    auto slot = namedClip(QStringLiteral("imageContainer"));
    c.addChild(slot);
    c.addChild(rect(QStringLiteral("mcMask"), 200, 300, palette::GREEN));
}

void buildMyProfiePic(rt::MovieClip& c) {
    // The frame is added before the image container, so a photo put there covers it. Its 200 x 300
    // matches the mask in buildPlayerProfile.
    auto frame = rect(QStringLiteral("bg"), 200, 300, palette::GREY_LIGHT);
    c.addChild(frame);
    c.addChild(namedClip(QStringLiteral("imageContainer")));
}

// Width kept free for the colour key at the right of the statistics header. It sets both the key's
// position and the widths of the texts to its left, so they cannot run into each other. With w =
// 630 the name spans 10 to 420 and the key starts at 425.
constexpr double KEY_W = 200;

void buildStatisticsScreen(rt::MovieClip& c) {
    const double w = Library::screenWidth() - 10;
    auto band = rect(QStringLiteral("bg"), w, 96, palette::WHITE);
    // A second fill on the same graphics, painted over the bottom 3 of the 96 high white band.
    band->graphics().beginFill(palette::GOLD);
    band->graphics().drawRect(0, 93, w, 3);
    band->graphics().endFill();
    c.addChild(band);
    c.addChild(field(QStringLiteral("playerNameText"), QString(), 22, palette::GREEN, true, 10, 8, w - KEY_W - 20, 34));
    auto key = namedClip(QStringLiteral("keyMC"));
    key->setPosition(w - KEY_W - 5, 10);
    // The two key colours, blue for the player and red for the field, are repeated as the label
    // colours in buildStatisticsSegment. Change them in both places, or the key no longer matches
    // the rows.
    key->graphics().beginFill(0x005A87);
    key->graphics().drawRect(0, 6, 18, 14);
    key->graphics().endFill();
    key->graphics().beginFill(0xC10000);
    key->graphics().drawRect(0, 44, 18, 14);
    key->graphics().endFill();
    key->addChild(field(QStringLiteral("playerText"), QString(), 15, palette::INK, false, 26, 2, KEY_W - 30, 24));
    key->addChild(field(QStringLiteral("fieldText"), QStringLiteral("Field average"), 15, palette::INK, false, 26, 40,
                        KEY_W - 30, 24));
    c.addChild(key);
    c.addChild(field(QStringLiteral("subText"), QStringLiteral("Championship statistics"), 15, palette::GREY, false,
                     10, 50, w - KEY_W - 20, 24));
}

void buildStatisticsSegment(rt::MovieClip& c) {
    const double w = Library::screenWidth() - 10;
    auto bg = rect(QStringLiteral("bg"), w, 100, palette::WHITE);
    bg->graphics().beginFill(palette::GREY_LIGHT);
    bg->graphics().drawRect(0, 98, w, 2);
    bg->graphics().endFill();
    c.addChild(bg);
    c.addChild(field(QStringLiteral("stat_name"), QString(), 18, palette::INK, true, 10, 4, w - 20, 28));
    // The two bars and their labels; the bars themselves are added by the row class.
    auto display = namedClip(QStringLiteral("statsDisplay"));
    // Positions are relative to statsDisplay, which is left at the origin here. The labels are 22
    // apart, one for each bar, and the first starts 3 above the display's own origin.
    display->addChild(field(QStringLiteral("statLabelText"), QString(), 14, 0x005A87, true, 120, -3, 110, 20));
    display->addChild(field(QStringLiteral("fieldLabelText"), QString(), 14, 0xC10000, true, 120, 19, 110, 20));
    c.addChild(display);
}

// The card lies sideways: its width is the phone's height.
void buildScoreCardScreen(rt::MovieClip& c) {
    const double w = Library::screenHeight();
    const double h = Library::screenWidth();
    auto back = rect(QStringLiteral("cardBG"), w, h, palette::GREEN_DARK);
    c.addChild(back);
    // Uses the shared navigation art when the library can supply it, and otherwise a plain green
    // strip 50 high. Both end up with the name "bg", which is why the name is set after the
    // choice.
    auto band = Library::instance().create(QStringLiteral("subNav_bg"));
    if (!band)
        band = rect(QString(), w, 50, palette::GREEN);
    band->setName(QStringLiteral("bg"));
    c.addChild(band);
    c.addChild(field(QStringLiteral("titleText"), QString(), 20, palette::WHITE, true, 0, 12, 200, 28,
                     rt::TextFormatAlign::CENTER));
    // The button's face is on its own graphics and the label is a child as wide as the button, so
    // centred text sits in the middle of the 90.
    auto done = namedClip(QStringLiteral("doneBtn"));
    done->graphics().beginFill(palette::GOLD);
    done->graphics().drawRoundRect(0, 0, 90, 36, 10);
    done->graphics().endFill();
    done->addChild(field(QStringLiteral("label"), QStringLiteral("Done"), 17, palette::GREEN_DARK, true, 0, 7, 90, 24,
                         rt::TextFormatAlign::CENTER));
    c.addChild(done);
    c.addChild(field(QStringLiteral("nameText"), QString(), 18, palette::WHITE, true, 10, 0, 300, 28));
    c.addChild(field(QStringLiteral("postitionText"), QString(), 18, palette::GOLD_LIGHT, true, 0, 0, 200, 28,
                     rt::TextFormatAlign::RIGHT));
    // The two panels are made 100 high at the origin and added last, so they are stacked above the
    // items before them until they are moved or resized.
    c.addChild(rect(QStringLiteral("whiteBG"), w, 100, palette::WHITE));
    c.addChild(rect(QStringLiteral("leftColumn"), 100, 100, palette::GREY_LIGHT));
}

// One cell: the text over a frame per score to par; "score" frames the OUT, IN and TOTAL cells.
void buildScoreCardSegment(rt::MovieClip& c) {
    constexpr double S = 60;
    auto bg = namedClip(QStringLiteral("bg"));
    // The order is fixed by the switch below: label i names frame i + 1 and case i draws it. A new
    // entry needs a case, and both the frame total and the loop limit of 6 must grow with it.
    const QString labels[] = {QStringLiteral("eagle"), QStringLiteral("birdie"), QStringLiteral("par"),
                              QStringLiteral("bogey"), QStringLiteral("doubleBogey"), QStringLiteral("score")};
    bg->setTotalFrames(6);
    for (int i = 0; i < 6; ++i) {
        bg->addFrameLabel(labels[i], i + 1);
        // Each frame has its own shape, so a line style set in one case cannot carry over to the
        // next frame.
        auto s = std::make_shared<rt::Shape>();
        auto& g = s->graphics();
        // A white base for each frame, since the rings and squares are strokes only and would
        // leave the cell see-through.
        g.beginFill(palette::WHITE);
        g.drawRect(0, 0, S, S);
        g.endFill();
        switch (i) {
        case 0: // eagle: two gold rings
            g.lineStyle(3, palette::GOLD);
            // With S = 60 the centre is 30 and the rings have radii 26 and 20; the single birdie
            // ring has 24.
            g.drawCircle(S / 2, S / 2, S / 2 - 4);
            g.drawCircle(S / 2, S / 2, S / 2 - 10);
            break;
        case 1: // birdie: one ring
            g.lineStyle(3, palette::GOLD);
            g.drawCircle(S / 2, S / 2, S / 2 - 6);
            break;
        case 2: // par: plain
            g.lineStyle(1, palette::GREY_LIGHT);
            g.drawRect(0, 0, S, S);
            break;
        case 3: // bogey: one square
            g.lineStyle(3, palette::GREEN_LIGHT);
            g.drawRect(6, 6, S - 12, S - 12);
            break;
        case 4: // double bogey or worse: two squares
            g.lineStyle(3, palette::GREEN);
            // The squares have sides of 52 and 40, both centred in the cell.
            g.drawRect(4, 4, S - 8, S - 8);
            g.drawRect(10, 10, S - 20, S - 20);
            break;
        default: // sums
            g.beginFill(palette::GOLD_LIGHT);
            g.drawRect(0, 0, S, S);
            g.endFill();
            break;
        }
        bg->addTimelineChild(s, i + 1, i + 1);
    }
    // Frame 3 is "par", the plain cell, so a cell without a score shows no ring or square.
    // Stopping also keeps the timeline from cycling through the marks.
    bg->gotoAndStop(3);
    c.addChild(bg);
    // A height of 24 starting at 18 puts the middle of the field at 30, half of the cell. It is
    // added after bg so that the text stays on top.
    c.addChild(field(QStringLiteral("contentText"), QString(), 16, palette::INK, true, 0, 18, S, 24,
                     rt::TextFormatAlign::CENTER));
}

void buildPlayOffScreen(rt::MovieClip& c) {
    const double w = Library::screenWidth() - 10;
    auto header = namedClip(QStringLiteral("header"));
    header->addChild(rect(QStringLiteral("bg"), w, 80, palette::WHITE));
    auto rule = rect(QStringLiteral("rule"), w, 3, palette::GOLD);
    // 77 plus the rule's height of 3 ends exactly at the bottom of the 80 high header.
    rule->setY(77);
    header->addChild(rule);
    // Starts at 64 to clear the refresh button, whose disc ends at 56, and stops 6 short of the
    // right edge. Two lines can fit, as 6 + 68 = 74 stays above the rule.
    auto title = field(QStringLiteral("titleTextfield"), QString(), 22, palette::GREEN, true, 64, 6, w - 70, 68);
    title->setMultiline(true);
    title->setWordWrap(true);
    header->addChild(title);
    auto refresh = refreshButton();
    refresh->setPosition(6, 14);
    header->addChild(refresh);
    c.addChild(header);

    // Header and content each have a child named "bg", so these have to be looked up through their
    // own parent.
    auto content = namedClip(QStringLiteral("content"));
    content->addChild(rect(QStringLiteral("bg"), w, 10, palette::GREY_LIGHT));
    // Description and summary start empty and can wrap, so their final heights are not known here.
    // The texts are therefore not stacked by this builder: most of them are left at y = 0.
    auto description = field(QStringLiteral("descriptionText"), QString(), 16, palette::INK, false, 0, 0, w, 30);
    description->setMultiline(true);
    description->setWordWrap(true);
    content->addChild(description);
    content->addChild(field(QStringLiteral("holeText"), QStringLiteral("Playoff holes"), 18, palette::GREEN, true, 8, 6,
                            w - 16, 28));
    content->addChild(field(QStringLiteral("playerText"), QStringLiteral("Players"), 18, palette::GREEN, true, 8, 0,
                            w - 16, 28));
    content->addChild(field(QStringLiteral("comentaryText"), QStringLiteral("Commentary"), 18, palette::GREEN, true, 8,
                            0, w - 16, 28));
    auto summary = field(QStringLiteral("summaryText"), QString(), 16, palette::INK, false, 8, 0, w - 16, 30);
    summary->setMultiline(true);
    summary->setWordWrap(true);
    content->addChild(summary);
    c.addChild(content);
}

// A playoff grid row: the label part (60 %) and the four boxes (40 %), 60 high.
void buildPlayoffRow(rt::MovieClip& c, quint32 left, quint32 right, quint32 ink, quint32 boxFill) {
    const double w = Library::screenWidth() - 10;
    constexpr double H = 60;
    // Two less than the row height leaves a thin gap when rows are placed 60 apart.
    c.addChild(rect(QStringLiteral("leftSeg"), w * 0.6, H - 2, left));
    auto r = rect(QStringLiteral("rightSeg"), w * 0.4, H - 2, right);
    r->setX(w * 0.6);
    c.addChild(r);
    c.addChild(field(QStringLiteral("nameText"), QString(), 20, ink, true, 10, (H - 30) / 2, w * 0.6 - 20, 30));
    // A tenth of the width each, so four boxes fill the 40 % part exactly. With w = 630 the right
    // part starts at 378 and the boxes at 378, 441, 504 and 567, the last ending at 630.
    const double box = w * 0.1;
    for (int k = 0; k < 4; ++k) {
        // The names count from 1, "holeBox1" to "holeBox4", while k counts from 0.
        auto b = namedClip(QStringLiteral("holeBox%1").arg(k + 1));
        b->setX(w * 0.6 + k * box);
        auto bg = rect(QStringLiteral("bg"), box - 4, H - 10, boxFill);
        // The fill is 4 narrower than the box, so moving it by 2 leaves the same margin on both
        // sides and a gap of 4 between neighbours.
        bg->setPosition(2, 3);
        b->addChild(bg);
        b->addChild(field(QStringLiteral("boxText"), QStringLiteral("-"), 18, ink, true, 2, (H - 28) / 2, box - 4, 26,
                          rt::TextFormatAlign::CENTER));
        c.addChild(b);
    }
}

} // namespace

// The strings are the keys the library is asked for, so their spelling, "myProfiePic" included,
// has to match the code that creates the symbols.
void registerPlayerSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("PlayerProfile"), buildPlayerProfile);
    lib.registerSymbol(QStringLiteral("myProfiePic"), buildMyProfiePic);
    lib.registerSymbol(QStringLiteral("StatisticsScreen"), buildStatisticsScreen);
    lib.registerSymbol(QStringLiteral("StatisticsSegment"), buildStatisticsSegment);
    lib.registerSymbol(QStringLiteral("ScoreCardScreen"), buildScoreCardScreen);
    lib.registerSymbol(QStringLiteral("ScoreCardSegment"), buildScoreCardSegment);
    lib.registerSymbol(QStringLiteral("PlayOffScreen"), buildPlayOffScreen);
    // A builder is given just the clip, so these small functions supply the row colours: green
    // with white text here, and white with dark text for the other row.
    lib.registerSymbol(QStringLiteral("PlayOffHoleSegment"), [](rt::MovieClip& c) {
        buildPlayoffRow(c, palette::GREEN, palette::GREEN_DARK, palette::WHITE, palette::GREEN_LIGHT);
    });
    lib.registerSymbol(QStringLiteral("PlayoffSegment"), [](rt::MovieClip& c) {
        buildPlayoffRow(c, palette::WHITE, palette::GREY_LIGHT, palette::INK, palette::WHITE);
    });
}

} // namespace fenmark
