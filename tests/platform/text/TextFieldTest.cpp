/*
 * Checks text fields from measuring to painting. Text and formats go in through setters, and the
 * tests read back line counts, text extents and box sizes, compared with Qt's own metrics for the
 * bundled font where exact figures matter. Further tests cover the box under auto-size, wrapping
 * and scaling, layouts shared between fields, and formats read over ranges. The final group
 * renders a small stage and searches the image for coloured pixels, so clipping, alignment and
 * tint are judged by what is drawn.
 */
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextField.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>

using namespace rt;


namespace {

// Leaves the other fields unset, so applying the result changes the size alone.
TextFormat sized(double size) {
    TextFormat f;
    f.size = size;
    return f;
}

// Columns of `img` holding pixels close to `rgb`, as [first, last]; {-1, -1} when none.
std::pair<int, int> inkColumns(const QImage& img, QRgb rgb, QRect area) {
    // Columns are walked from left to right, so the first hit is the left edge and the latest hit
    // the right. One matching pixel settles a column, hence the break. Each channel may be off by
    // less than 60: half-covered red on white, about (255, 128, 128), does not count, so faint
    // edges of glyphs are left out.
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QColor c = img.pixelColor(x, y);
            QColor want = QColor::fromRgb(rgb);
            if (std::abs(c.red() - want.red()) < 60 && std::abs(c.green() - want.green()) < 60 &&
                std::abs(c.blue() - want.blue()) < 60) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

TEST(Fonts, BundledFacesAreUsed) {
    Fonts::ensureLoaded();
    EXPECT_EQ(Fonts::directory(), QStringLiteral(FENMARK_SOURCE_DIR "/assets/fonts"));
    TextFormat f = TextFormat::defaults();
    f.font = "Times New Roman"; // any face maps to the bundled family
    f.bold = true;
    QFont font = Fonts::font(f);
    // QFontInfo describes the font Qt really matched, while QFont would only repeat what was asked
    // for.
    QFontInfo info(font);
    EXPECT_EQ(info.family(), "DejaVu Sans");
    EXPECT_TRUE(info.bold());
    EXPECT_EQ(info.pixelSize(), 12);
}

TEST(TextField, MeasuresWithTheBundledFont) {
    TextField a, b;
    a.setDefaultTextFormat(sized(20));
    b.setDefaultTextFormat(sized(20));
    a.setText("Leaderboard Round 3");
    b.setText("Leaderboard Round 3");
    // Built from the field's own format, so both sides measure the same face and size.
    QFontMetricsF fm(Fonts::font(a.defaultTextFormat()));
    EXPECT_NEAR(a.textWidth(), fm.horizontalAdvance("Leaderboard Round 3"), 0.5);
    // Lines sit on whole pixels.
    const double lineHeight = std::ceil(fm.height());
    EXPECT_EQ(a.textHeight(), lineHeight);
    EXPECT_EQ(a.textWidth(), b.textWidth());
    EXPECT_EQ(a.numLines(), 1);

    TextFormat bold;
    bold.bold = true;
    // Formats the characters already in the field, so the text has to be set first.
    b.setTextFormat(bold);
    EXPECT_GT(b.textWidth(), a.textWidth());

    a.setText("one\ntwo\nthree");
    EXPECT_EQ(a.numLines(), 3);
    EXPECT_EQ(a.textHeight(), 3 * lineHeight);
    // The width is that of the widest line, not the sum of the lines.
    EXPECT_NEAR(a.textWidth(), fm.horizontalAdvance("three"), 0.5);

    a.setText("a\n\nb");
    EXPECT_EQ(a.numLines(), 3) << "an empty line counts";
    EXPECT_EQ(a.textHeight(), 3 * lineHeight);

    a.setHtmlText("<textformat leading='4'>a<br>b</textformat>");
    // Two lines have one gap, so 4 is added once.
    EXPECT_EQ(a.textHeight(), 2 * lineHeight + 4) << "leading goes between lines";

    a.setText("");
    EXPECT_EQ(a.textWidth(), 0);
    EXPECT_EQ(a.textHeight(), 0);
}

TEST(TextField, AutoSizeFitsTheBoxAndMovesXByMode) {
    struct Row {
        QString mode;
        std::function<void(const TextField&, double w)> check;
    };
    // The box starts 100 wide at x = 100, so its left edge is 100, its right edge 200 and its
    // centre 150. Each mode keeps one of these fixed: a fitted width of 60 would put x at 140 for
    // "right" and at 120 for "center".
    const std::vector<Row> rows = {
        {"none",
         [](const TextField& t, double) {
             EXPECT_EQ(t.x(), 100);
             EXPECT_EQ(t.width(), 100);
             EXPECT_EQ(t.height(), 100);
         }},
        {"left", [](const TextField& t, double w) {
             EXPECT_EQ(t.x(), 100);
             EXPECT_NEAR(t.width(), w, 1e-9);
         }},
        {"right", [](const TextField& t, double w) {
             EXPECT_NEAR(t.x() + t.width(), 200, 1e-9);
             EXPECT_NEAR(t.width(), w, 1e-9);
         }},
        {"center", [](const TextField& t, double w) {
             EXPECT_NEAR(t.x() + t.width() / 2, 150, 1e-9);
             EXPECT_NEAR(t.width(), w, 1e-9);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode.toStdString());
        TextField t;
        // Set before the text, because the first fit takes its anchor from the box as it stands
        // then.
        t.setX(100);
        t.setAutoSize(row.mode);
        t.setText("Kelderwick");
        // A fitted box is four pixels larger than its text in each direction.
        double expected = t.textWidth() + 4;
        row.check(t, expected);
        if (row.mode != "none") {
            EXPECT_NEAR(t.height(), t.textHeight() + 4, 1e-9);
        }
        // A longer text grows the box again from the same anchor.
        double anchorL = t.x(), anchorR = t.x() + t.width(), anchorC = t.x() + t.width() / 2;
        double grown = t.width();
        t.setText("Kelderwick Championship");
        if (row.mode == "none") {
            EXPECT_EQ(t.width(), grown);
        } else if (row.mode == "left") {
            EXPECT_GT(t.width(), grown);
            EXPECT_EQ(t.x(), anchorL);
        } else if (row.mode == "right") {
            EXPECT_GT(t.width(), grown);
            EXPECT_NEAR(t.x() + t.width(), anchorR, 1e-9);
        } else if (row.mode == "center") {
            EXPECT_GT(t.width(), grown);
            EXPECT_NEAR(t.x() + t.width() / 2, anchorC, 1e-9);
        }
    }

    TextField empty;
    empty.setAutoSize("left");
    // Without text only the four-pixel margin remains.
    EXPECT_EQ(empty.width(), 4);
    EXPECT_EQ(empty.height(), 4);

    TextField bogus;
    // An unknown mode reads back as "none" instead of being stored.
    bogus.setAutoSize("sideways");
    EXPECT_EQ(bogus.autoSize(), "none");
}

TEST(TextField, WordWrapBreaksLinesInANarrowBox) {
    const QString words = "The eighteenth hole is a long par five with water short of the green";
    TextField wide, narrow;
    wide.setText(words);
    // Wrapping and width are set before the text here; a later test sets the width last, and both
    // orders must give a wrapped layout.
    narrow.setWordWrap(true);
    narrow.setWidth(80);
    narrow.setText(words);
    EXPECT_EQ(wide.numLines(), 1);
    EXPECT_GT(narrow.numLines(), 3);
    EXPECT_GT(narrow.textHeight(), 3 * wide.textHeight());
    // Lines may use the box width less the margin: 76 of 80 pixels.
    EXPECT_LE(narrow.textWidth(), 80 - 4);

    // Auto-size keeps a wrapping field's width and fits its height.
    narrow.setAutoSize("left");
    EXPECT_EQ(narrow.width(), 80);
    EXPECT_NEAR(narrow.height(), narrow.textHeight() + 4, 1e-9);
    double tall = narrow.height();
    // The new width takes effect at once: fewer lines are needed, and auto-size lowers the box.
    narrow.setWidth(160);
    EXPECT_LT(narrow.height(), tall);

    // A word longer than the line still breaks.
    TextField word;
    word.setWordWrap(true);
    word.setWidth(30);
    word.setText("Championship");
    EXPECT_GT(word.numLines(), 1);
}

// Fields showing the same text share its layout only where formats and box agree.
TEST(TextField, FieldsWithTheSameTextKeepTheirOwnFormatsAndBoxes) {
    const QString words = "The eighteenth hole is a long par five with water short of the green";
    TextField plain, large, bold, wrapped, wrappedWider;
    plain.setText(words);
    large.setDefaultTextFormat(sized(24));
    large.setText(words);
    bold.setText(words);
    TextFormat b;
    b.bold = true;
    bold.setTextFormat(b);
    for (auto* f : {&wrapped, &wrappedWider}) {
        f->setWordWrap(true);
        f->setText(words);
    }
    // These widths change after the text was laid out at the default width of 100, so the layout
    // has to be made again for each box.
    wrapped.setWidth(80);
    wrappedWider.setWidth(160);
    TextField again;
    again.setText(words);
    // Same text, format and box settings must give exactly the same width, whether or not the
    // layout is shared.
    EXPECT_DOUBLE_EQ(again.textWidth(), plain.textWidth());
    // Size 24 against the default 12 about doubles the width; 1.5 leaves room for rounding.
    EXPECT_GT(large.textWidth(), plain.textWidth() * 1.5);
    EXPECT_GT(bold.textWidth(), plain.textWidth());
    EXPECT_GT(wrapped.numLines(), wrappedWider.numLines());
    EXPECT_EQ(plain.numLines(), 1);
    // A field whose text changes lays out its own; the others keep theirs.
    again.setText(words + words);
    EXPECT_GT(again.textWidth(), plain.textWidth() * 1.9);
    EXPECT_DOUBLE_EQ(TextField().textWidth(), 0);
    // Created after `again` took another text: the change must not have altered the layout kept
    // for the original words.
    TextField third;
    third.setText(words);
    EXPECT_DOUBLE_EQ(third.textWidth(), plain.textWidth());
}

// Wrapping a word without break points used to look for the word's end again on every line:
// a 1 MB word took minutes. Laid out now in one pass, every line within the box.
TEST(TextField, AMegabyteWordWrapsIntoFullLines) {
    // Averaging over 40 letters gives the advance of one `m` without relying on a fixed font
    // figure.
    TextField probe;
    probe.setText(QString(40, QChar('m')));
    const double charWidth = probe.textWidth() / 40;

    TextField field;
    field.setWordWrap(true);
    field.setWidth(300);
    const int n = 1 << 20;
    field.setText(QStringLiteral("Before ") + QString(n, QChar('m')) + QStringLiteral(" after"));
    const double perLine = (300 - 4) / charWidth;
    // A line holds only whole letters, so the count lies a little above the plain quotient. At a
    // width of 11.7, 25.3 letters would fit but 25 are placed, about 1 % more lines. The 5 %
    // margin also takes in the short words at both ends.
    EXPECT_NEAR(field.numLines(), n / perLine, n / perLine * 0.05);
    EXPECT_LE(field.textWidth(), 300 - 4);

    // Many paragraphs, each in its own format, lay out together (runs and paragraphs walked once).
    QString html;
    for (int i = 0; i < 20000; ++i)
        html += i % 2 ? QStringLiteral("<b>bold</b><br>") : QStringLiteral("<i>plain</i><br>");
    TextField lines;
    lines.setHtmlText(html);
    // Each of the 20000 pieces ends in a break, so an empty last line follows.
    EXPECT_EQ(lines.numLines(), 20001);
    // "plain" and its break take positions 0 to 5, so 6 is the first letter of "bold". An unset
    // field becomes false and fails the check, where reading an empty optional would be undefined
    // behaviour.
    EXPECT_TRUE(lines.getTextFormat(0, 1).italic.value_or(false));
    EXPECT_TRUE(lines.getTextFormat(6, 7).bold.value_or(false));
}

TEST(TextField, FormatsFollowTheRuntime) {
    TextField t;
    TextFormat f;
    f.size = 18;
    f.color = 0x333333;
    t.setDefaultTextFormat(f);
    TextFormat fontOnly;
    fontOnly.font = "Arial";
    t.setDefaultTextFormat(fontOnly); // unset fields keep their values
    EXPECT_EQ(*t.defaultTextFormat().size, 18);
    EXPECT_EQ(*t.defaultTextFormat().font, "Arial");

    t.setText("Round 1");
    EXPECT_EQ(*t.getTextFormat().size, 18);
    EXPECT_EQ(t.textColor(), 0x333333u);

    TextFormat bold;
    bold.bold = true;
    // A single index formats just that character; without an index the whole text is meant, both
    // when setting and when reading.
    t.setTextFormat(bold, 0); // one character
    EXPECT_TRUE(*t.getTextFormat(0).bold);
    EXPECT_FALSE(*t.getTextFormat(1).bold);
    EXPECT_FALSE(t.getTextFormat().bold.has_value()) << "mixed range reads as null";
    // The end is exclusive: characters 2, 3 and 4 turn bold, and 5 and 6 do not.
    t.setTextFormat(bold, 2, 5);
    EXPECT_TRUE(*t.getTextFormat(2, 5).bold);
    EXPECT_FALSE(*t.getTextFormat(5, 7).bold);

    // New text takes the default format: earlier setTextFormat is gone.
    t.setText("Round 2");
    EXPECT_FALSE(*t.getTextFormat().bold);

    t.appendText(" today");
    EXPECT_EQ(t.text(), "Round 2 today");
    // "Round 2" takes positions 0 to 6 and the space 7, so 8 to 13 is "today", which came in with
    // the default size.
    EXPECT_EQ(*t.getTextFormat(8, 13).size, 18);

    // Changes the characters present and the default format together, so later text has the colour
    // too.
    t.setTextColor(0xFF0000);
    EXPECT_EQ(t.textColor(), 0xFF0000u);
    EXPECT_EQ(*t.getTextFormat().color, 0xFF0000u);
    EXPECT_EQ(*t.defaultTextFormat().color, 0xFF0000u);

    // A carriage return with a line feed counts as one break, and a lone carriage return as one as
    // well.
    t.setText("a\r\nb\rc");
    EXPECT_EQ(t.text(), "a\nb\nc");
}

TEST(TextField, HtmlTextRoundTripsAndAppendsOnANewLine) {
    TextField t;
    t.setHtmlText("<p align='center'><font size='22' color='#001C4B'><b>Fish &amp; Chips</b></font></p>");
    EXPECT_EQ(t.text(), "Fish & Chips");
    const QString html = t.htmlText();
    TextField copy;
    copy.setHtmlText(html);
    EXPECT_EQ(copy.text(), t.text());
    EXPECT_EQ(copy.getTextFormat(), t.getTextFormat());

    // The markup read back ends its paragraph, so text added behind it starts a new line. "Fish &
    // Chips" is 12 long and the break sits at 12, which puts "Sunday" at 13.
    t.setHtmlText(t.htmlText() + "<font size='16'>Sunday</font>");
    EXPECT_EQ(t.text(), "Fish & Chips\nSunday");
    EXPECT_EQ(*t.getTextFormat(13).size, 16);
    EXPECT_EQ(t.numLines(), 2);

    TextField plain;
    plain.setText("a < b & c");
    TextField again;
    // Plain text has to be escaped when read as markup, or "<" and "&" could be taken for the
    // start of a tag or an entity.
    again.setHtmlText(plain.htmlText());
    EXPECT_EQ(again.text(), "a < b & c");

    TextField stray;
    stray.setHtmlText("Par < 3 & more");
    EXPECT_EQ(stray.text(), "Par < 3 & more");
    EXPECT_GT(stray.textWidth(), 0);
}

TEST(TextField, WidthAndHeightResizeTheBox) {
    TextField t;
    EXPECT_EQ(t.width(), 100);
    EXPECT_EQ(t.height(), 100);
    // Setting a size changes the box and leaves the scale at 1, so the text is not stretched.
    t.setWidth(240);
    t.setHeight(30);
    EXPECT_EQ(t.scaleX(), 1);
    EXPECT_EQ(t.scaleY(), 1);
    EXPECT_EQ(t.boxWidth(), 240);
    EXPECT_EQ(t.boxHeight(), 30);
    t.setScaleX(2);
    EXPECT_EQ(t.width(), 480);
    // The width asked for is the one after scaling: 200 at a scale of 2 gives a box of 100.
    t.setWidth(200);
    EXPECT_EQ(t.boxWidth(), 100);
    EXPECT_EQ(t.width(), 200);
}

TEST(TextField, DumpHitAndDescribe) {
    auto stagePtr = std::make_shared<Stage>(200, 100);
    Stage& stage = *stagePtr;
    auto holder = std::make_shared<Sprite>();
    stage.addChild(holder);
    auto t = std::make_shared<TextField>();
    t->setName("titleText");
    t->setPosition(10, 20);
    t->setWidth(120);
    t->setHeight(30);
    t->setText("Line one\nSay \"hi\"");
    holder->addChild(t);
    // The field covers x from 10 to 130, so 15 hits it and 135 lies to its right.
    EXPECT_EQ(stage.hitTest(QPointF(15, 25)), t.get());
    EXPECT_NE(stage.hitTest(QPointF(135, 25)), t.get());
    QString dump = dumpTree(stage);
    // The line break and the quotes are escaped, which keeps each field on one line of the dump.
    EXPECT_TRUE(dump.contains("TextField \"titleText\" (10,20 120x30) text=\"Line one\\nSay \\\"hi\\\"\""))
        << dump.toStdString();

    t->setText(QString(100, 'x'));
    QString d = t->describe();
    // Long text is cut so that the description stays within 70 characters; the closing quote still
    // follows the dots.
    EXPECT_LE(d.size(), 70);
    EXPECT_TRUE(d.endsWith("...\""));
}

// Renders text fields on a 300 by 60 stage and lets the tests look at the pixels.
class TextPaint : public ::testing::Test {
protected:
    // Must stay declared before `stage`: members are initialised in order of declaration, and the
    // reference is bound to what this pointer holds.
    std::shared_ptr<Stage> stagePtr = std::make_shared<Stage>(300, 60);
    Stage& stage = *stagePtr;
    // The default format goes in before the text, because new text takes its format from it. The
    // field is added at the stage's origin, so its columns in the image equal those of its box.
    TextFieldPtr field(const QString& text, double w, quint32 color = 0xFF0000) {
        auto t = std::make_shared<TextField>();
        TextFormat f;
        f.size = 20;
        f.color = color;
        t->setDefaultTextFormat(f);
        t->setWidth(w);
        t->setHeight(40);
        t->setText(text);
        stage.addChild(t);
        return t;
    }
};

TEST_F(TextPaint, DrawsInsideTheBoxOnly) {
    // Twenty wide letters at size 20 need far more than 60 pixels, so ink at column 60 or beyond
    // would mean that clipping failed.
    auto t = field("WWWWWWWWWWWWWWWWWWWW", 60);
    QImage img = stage.render();
    auto [first, last] = inkColumns(img, 0xFF0000, QRect(0, 0, 300, 60));
    ASSERT_GE(first, 0) << "text was drawn";
    EXPECT_GE(first, 1);
    EXPECT_LT(last, 60) << "text beyond the box is cut off";
}

TEST_F(TextPaint, HonoursAlignmentAndColourTransform) {
    auto t = field("Par", 300);
    auto [leftFirst, leftLast] = inkColumns(stage.render(), 0xFF0000, QRect(0, 0, 300, 60));
    TextFormat right;
    right.align = "right";
    t->setTextFormat(right);
    auto [rightFirst, rightLast] = inkColumns(stage.render(), 0xFF0000, QRect(0, 0, 300, 60));
    TextFormat centre;
    centre.align = "center";
    // Only the alignment is set, so the text keeps the red that the pixel search looks for.
    t->setTextFormat(centre);
    auto [centreFirst, centreLast] = inkColumns(stage.render(), 0xFF0000, QRect(0, 0, 300, 60));
    ASSERT_GE(leftFirst, 0);
    EXPECT_LT(leftFirst, 6);
    EXPECT_GT(rightLast, 290);
    // The middle of the ink is compared with the middle of the 300-pixel box.
    EXPECT_NEAR((centreFirst + centreLast) / 2.0, 150, 4);

    ColorTransform tint;
    tint.setColor(0x00FF00);
    t->setColorTransform(tint);
    QImage img = stage.render();
    // The tint replaces the text colour instead of mixing with it: no red column is left, and
    // green ones appear.
    EXPECT_EQ(inkColumns(img, 0xFF0000, QRect(0, 0, 300, 60)).first, -1);
    EXPECT_GE(inkColumns(img, 0x00FF00, QRect(0, 0, 300, 60)).first, 0);
}

TEST_F(TextPaint, BackgroundAndBorder) {
    // Empty text leaves only the box to be drawn, 50 by 40 at the origin. The pixels checked lie
    // inside it, on its left border and to its right, where the stage is white.
    auto t = field("", 50);
    t->setBackground(true);
    t->setBackgroundColor(0x0000FF);
    t->setBorder(true);
    t->setBorderColor(0x00FF00);
    QImage img = stage.render();
    EXPECT_EQ(img.pixelColor(25, 20), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(0, 20), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(60, 20), QColor(255, 255, 255));
}

} // namespace
