/*
 * Parses a lenient subset of HTML into text with format runs, and turns such text back into
 * markup. The main test is a table: each row's markup is parsed with one base format, its text
 * compared, its runs summed and, where given, its formats checked by character position. The other
 * tests chain the functions, escaping then parsing or parsing, generating and parsing again, to
 * show that text and formats survive. The last one changes formats on a parsed text and reads them
 * back over ranges.
 */
#include "platform/text/HtmlText.h"

#include <gtest/gtest.h>
#include <functional>

using rt::StyledText;
using rt::TextFormat;


namespace {

// Used both for parsing and for reading formats back, so a character untouched by markup compares
// equal to it.
const TextFormat BASE = TextFormat::defaults();

// One row of the parser table. `check` may be null when only the text matters.
struct Case {
    const char* name;
    QString html;
    QString text;
    std::function<void(const StyledText&)> check;
};

// `i` counts characters of the parsed text, not of the markup, and a line break takes one
// position.
const TextFormat& at(const StyledText& st, int i) { return st.formatAt(i, BASE); }

TEST(HtmlText, ParsesTheSubsetLeniently) {
    const std::vector<Case> cases = {
        {"plain", "Hello", "Hello", [](const StyledText& st) { EXPECT_EQ(at(st, 0), BASE); }},
        {"nesting", "<b>a<i>b</i>c</b>d", "abcd",
         [](const StyledText& st) {
             // An inner tag adds to the outer one, so b is both bold and italic. Closing it takes
             // away only the italic, and d after the last closer is back at the base.
             EXPECT_TRUE(*at(st, 0).bold);
             EXPECT_FALSE(*at(st, 0).italic);
             EXPECT_TRUE(*at(st, 1).bold);
             EXPECT_TRUE(*at(st, 1).italic);
             EXPECT_TRUE(*at(st, 2).bold);
             EXPECT_FALSE(*at(st, 2).italic);
             EXPECT_EQ(at(st, 3), BASE);
         }},
        {"underline", "<u>x</u>", "x", [](const StyledText& st) { EXPECT_TRUE(*at(st, 0).underline); }},
        {"font attributes", "<font color=\"#FF8000\" size=\"20\" face=\"Arial\">x</font>y", "xy",
         [](const StyledText& st) {
             // Colours are plain 0xRRGGBB numbers without an alpha part.
             EXPECT_EQ(*at(st, 0).color, 0xFF8000u);
             EXPECT_EQ(*at(st, 0).size, 20);
             EXPECT_EQ(*at(st, 0).font, "Arial");
             EXPECT_EQ(at(st, 1), BASE);
         }},
        {"nested fonts restore the outer one",
         "<font size='22' color='#001C4B'>T<font size='16'>s</font>t</font>", "Tst",
         [](const StyledText& st) {
             // The inner font names only a size, so the outer colour still applies to s. Its
             // closer brings back size 22 for the last t.
             EXPECT_EQ(*at(st, 1).size, 16);
             EXPECT_EQ(*at(st, 1).color, 0x001C4Bu);
             EXPECT_EQ(*at(st, 2).size, 22);
         }},
        {"relative size", "<font size=\"+4\">x</font><font size=\"-2\">y</font>", "xy",
         [](const StyledText& st) {
             // Signed sizes are offsets: from the base size of 12, +4 gives 16 and -2 gives 10.
             EXPECT_EQ(*at(st, 0).size, 16);
             EXPECT_EQ(*at(st, 1).size, 10);
         }},
        {"upper case tags and attributes", "<FONT COLOR='#00ff00'><B>g</B></FONT>", "g",
         [](const StyledText& st) {
             EXPECT_EQ(*at(st, 0).color, 0x00FF00u);
             EXPECT_TRUE(*at(st, 0).bold);
         }},
        {"bad attribute values are ignored", "<font color=\"red\" size=\"abc\" face=\"\">z</font>", "z",
         [](const StyledText& st) { EXPECT_EQ(at(st, 0), BASE); }},
        {"entities", "&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&nbsp;", QString("&<>\"'AB") + QChar(0xA0), nullptr},
        {"stray ampersands", "Fish & Chips &unknown; &#xZZ; &#0; a&b &", "Fish & Chips &unknown; &#xZZ; &#0; a&b &",
         nullptr},
        {"stray less-than", "a < b, x<y, 1 <3 <", "a < b, x<y, 1 <3 <", nullptr},
        {"tag never closed", "a <b and more", "a <b and more", nullptr},
        {"unterminated quote", "<font color=\"#ff0000>x", "<font color=\"#ff0000>x", nullptr},
        {"unknown tags dropped, text kept", "<span class='x'>a</span><blink>b</blink><img src='i.png'/>c", "abc",
         [](const StyledText& st) { EXPECT_EQ(at(st, 1), BASE); }},
        {"unmatched closers ignored", "a</b>b</font></p>c", "abc",
         [](const StyledText& st) { EXPECT_EQ(at(st, 2), BASE); }},
        {"unclosed tag runs to the end", "<b>bold", "bold", [](const StyledText& st) { EXPECT_TRUE(*at(st, 3).bold); }},
        {"comment", "a<!-- <b>hidden</b> -->b", "ab", [](const StyledText& st) { EXPECT_EQ(at(st, 1), BASE); }},
        {"br", "a<br>b<BR/>c", "a\nb\nc", nullptr},
        {"source line breaks", "a\r\nb\rc\nd", "a\nb\nc\nd", nullptr},
        {"paragraph align", "<p align=\"center\">A</p><p align='RIGHT'>B</p>C", "A\nB\nC",
         [](const StyledText& st) {
             // Paragraph ends become line breaks at positions 1 and 3, so the letters sit at 0, 2
             // and 4. Alignment values are read without regard to case, and C, outside a
             // paragraph, falls back to left.
             EXPECT_EQ(*at(st, 0).align, "center");
             EXPECT_EQ(*at(st, 2).align, "right");
             EXPECT_EQ(*at(st, 4).align, "left");
         }},
        {"a new paragraph ends the open one", "<p align='center'><b>Off Air</b><p><br>Starts", "Off Air\n\nStarts",
         [](const StyledText& st) {
             // "Off Air" fills positions 0 to 6. The second opening tag ends the first paragraph
             // and gives the break at 7, the br tag gives the one at 8, and "Starts" begins at 9
             // with neither the centring nor the bold.
             EXPECT_EQ(*at(st, 0).align, "center");
             EXPECT_EQ(*at(st, 9).align, "left");
             EXPECT_FALSE(*at(st, 9).bold);
         }},
        {"textformat", "<textformat leading='4' leftmargin='3'>x</textformat>y", "xy",
         [](const StyledText& st) {
             // Unlike a paragraph, this tag adds no line break: y follows x directly, and its
             // leading is 0 again.
             EXPECT_EQ(*at(st, 0).leading, 4);
             EXPECT_EQ(*at(st, 0).leftMargin, 3);
             EXPECT_EQ(*at(st, 1).leading, 0);
         }},
        {"empty", "", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyledText st = rt::html::parse(c.html, BASE);
        EXPECT_EQ(st.text(), c.text);
        // The lengths of the runs must add up to the text length, otherwise some characters would
        // lack a format or have two. For the empty row both are 0.
        int total = 0;
        for (const auto& r : st.runs())
            total += r.length;
        EXPECT_EQ(total, st.length()) << "runs must cover the text";
        if (c.check)
            c.check(st);
    }
}

TEST(HtmlText, CondenseWhiteFoldsBlanks) {
    // With the third argument true, a run of spaces, tabs and source line breaks becomes one
    // space. Blanks at either end shrink to one but do not vanish, and a br tag still breaks the
    // line.
    StyledText st = rt::html::parse("  a \n\t b<br>c  ", BASE, true);
    EXPECT_EQ(st.text(), " a b\nc ");
}

TEST(HtmlText, EscapedTextParsesBackToItself) {
    // The feed already contains "&amp;" and tags as literal text. Escaping has to encode that
    // ampersand again, or parsing would shorten it to "&".
    const QString feed = "Tom & Jerry <3 \"quotes\" 'apos' &amp; <b>not bold</b>";
    StyledText st = rt::html::parse(rt::html::escape(feed), BASE);
    EXPECT_EQ(st.text(), feed);
    // One run shows that nothing in the feed was taken as formatting.
    EXPECT_EQ(st.runs().size(), 1u);
}

TEST(HtmlText, GeneratedMarkupRoundTrips) {
    const QString html = "<p align='center'><font size='22' color='#001C4B' face='Arial'><b>Title &amp; "
                         "more</b></font></p><p><font size='16' color='#333333'><i>sub</i> <u>line</u></font><br>"
                         "</p><textformat leading='3'><p align='right'>x &lt; y</p></textformat>";
    StyledText first = rt::html::parse(html, BASE);
    QString generated = rt::html::generate(first);
    StyledText second = rt::html::parse(generated, BASE);
    // The texts must match before the loop, which uses one index for both. The markup itself is
    // not compared, as generating may spell the same formats differently.
    ASSERT_EQ(second.text(), first.text()) << generated.toStdString();
    for (int i = 0; i < first.length(); ++i) {
        if (first.text()[i] == '\n')
            continue; // a separator's own format does not show
        EXPECT_EQ(second.formatAt(i, BASE), first.formatAt(i, BASE)) << "at " << i;
    }
    EXPECT_TRUE(rt::html::generate(StyledText()).isEmpty());
}

TEST(StyledText, ApplyAndReadRanges) {
    // The text is "abcd", a line break at 4, then "ef" at 5 and 6; only c and d are bold.
    StyledText st = rt::html::parse("ab<b>cd</b>\nef", BASE);
    TextFormat red;
    red.color = 0xFF0000;
    // The end is exclusive, so 1 to 3 covers b and c. Only fields that are set get applied: c
    // turns red and stays bold.
    st.apply(red, 1, 3);
    EXPECT_EQ(*st.formatAt(0, BASE).color, 0u);
    EXPECT_EQ(*st.formatAt(1, BASE).color, 0xFF0000u);
    EXPECT_EQ(*st.formatAt(2, BASE).color, 0xFF0000u);
    EXPECT_TRUE(*st.formatAt(2, BASE).bold);
    EXPECT_EQ(*st.formatAt(3, BASE).color, 0u);

    // A field is returned only if it agrees across the range. Over "abcd" both colour and bold
    // differ and come back unset, while the size is 12 throughout.
    TextFormat mixed = st.formatOf(0, 4, BASE);
    EXPECT_FALSE(mixed.color.has_value());
    EXPECT_FALSE(mixed.bold.has_value());
    EXPECT_EQ(*mixed.size, 12);

    // Paragraph fields go to the whole paragraph, not only to the characters named.
    TextFormat centred;
    centred.align = "center";
    // The range names only b, but a and d are centred with it; e, after the line break, stays
    // left.
    st.apply(centred, 1, 2);
    EXPECT_EQ(*st.formatAt(0, BASE).align, "center");
    EXPECT_EQ(*st.formatAt(3, BASE).align, "center");
    EXPECT_EQ(*st.formatAt(5, BASE).align, "left");
}

} // namespace
