#include "toolkit/utils/StringUtils.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using fenmark::StringUtils;

namespace {

// A field 10 pixels per character, one line per 20 characters, growing from the left when asked.
struct FakeField {
    double fixedWidth = 0;
    double fixedHeight = 0;
    QString autoSize = QStringLiteral("none");
    QString text;
    QStringList shown;

    double width() const { return autoSize == QLatin1String("left") ? text.size() * 10.0 : fixedWidth; }
    double height() const {
        return autoSize == QLatin1String("left") ? 20.0 * ((text.size() + 19) / 20) : fixedHeight;
    }
    void setText(const QString& s) {
        text = s;
        shown << s;
    }
    void setAutoSize(const QString& mode) { autoSize = mode; }
};

} // namespace

TEST(StringUtils, IsEmptyTreatsUndefinedAsEmpty) {
    EXPECT_TRUE(StringUtils::isEmpty(QString()));
    EXPECT_TRUE(StringUtils::isEmpty(""));
    EXPECT_TRUE(StringUtils::isEmpty("undefined"));
    EXPECT_FALSE(StringUtils::isEmpty(" "));
    EXPECT_FALSE(StringUtils::isEmpty("Undefined"));
    EXPECT_FALSE(StringUtils::isEmpty("undefined "));
    EXPECT_FALSE(StringUtils::isEmpty("http://x/"));
}

TEST(StringUtils, TrimAndLineBreaks) {
    EXPECT_EQ(StringUtils::trim(" \t a b \n"), "a b");
    EXPECT_EQ(StringUtils::trim(QString()), "");
    EXPECT_EQ(StringUtils::removeDoubleLineSpace("a\r\nb\r\n\r\nc\nd\re"), "a\rb\r\rc\nd\re");
    EXPECT_EQ(StringUtils::removeDoubleLineSpace(QString()), "");
}

TEST(StringUtils, WidthFittingCutsWordByWord) {
    FakeField f;
    f.fixedWidth = 120; // 12 characters
    EXPECT_TRUE(StringUtils::updateDisplayTextWidth("one two three four", f, "..."));
    EXPECT_EQ(f.autoSize, "left");
    // "one two..." fits (10), "one two three..." does not: the trailing blank goes before the suffix.
    EXPECT_EQ(f.text, "one two...");
    EXPECT_EQ(f.shown, (QStringList{"one...", "one two...", "one two three...", "one two..."}));

    FakeField fits;
    fits.fixedWidth = 1000;
    EXPECT_FALSE(StringUtils::updateDisplayTextWidth("one two", fits, "..."));
    EXPECT_EQ(fits.text, "one two "); // the trailing blank stays, no suffix

    FakeField narrow;
    narrow.fixedWidth = 30;
    EXPECT_TRUE(StringUtils::updateDisplayTextWidth("enormous word", narrow, "..."));
    EXPECT_EQ(narrow.text, "..."); // a first word already too wide leaves only the suffix
}

TEST(StringUtils, HeightFittingKeepsTheTrailingBlank) {
    FakeField f;
    f.fixedHeight = 20; // one line of 20 characters
    EXPECT_TRUE(StringUtils::updateDisplayTextHeight("alpha beta gamma delta", f, "..."));
    EXPECT_EQ(f.text, "alpha beta gamma ...");
}
