#include "toolkit/utils/TextFieldUtils.h"
#include "toolkit/utils/StringUtils.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/text/TextField.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <stdexcept>

using fenmark::StringUtils;
using fenmark::TextFieldUtils;

namespace {

const QString FONT = QStringLiteral("DejaVu Sans");

class TextFieldUtilsTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual};

    // An auto-sized one-line field showing the text at the size.
    static std::shared_ptr<rt::TextField> field(const QString& text, double size = 12,
                                                const QString& autoSize = rt::TextFieldAutoSize::LEFT) {
        auto f = std::make_shared<rt::TextField>();
        f->setDefaultTextFormat(rt::TextFormat(FONT, size));
        f->setAutoSize(autoSize);
        f->setText(text);
        return f;
    }
    // Laid-out width of the text at the size, measured on a field of its own.
    static double widthAt(const QString& text, double size) { return field(text, size)->textWidth(); }
    static double sizeOf(const rt::TextField& f) { return f.getTextFormat().size.value_or(-1); }
    QStringList log() { return platform.log().lines(); }
};

TEST_F(TextFieldUtilsTest, FieldsThatCannotBeFittedAreRefusedUntouched) {
    auto fixed = field("Some title", 12, rt::TextFieldAutoSize::NONE);
    auto oneLine = field("Some title");
    struct Case {
        std::shared_ptr<rt::TextField> f;
        bool height;
        const char* message;
    } cases[] = {
        {fixed, false, "[TextFieldUtils] maxWidth() - Invalid TextField. autoSize MUST be set to left, right or center."},
        {fixed, true, "[TextFieldUtils] maxHeight() - Invalid TextField. autoSize MUST be set to left, right or center."},
        {oneLine, true, "[TextFieldUtils] maxHeight() - Invalid TextField. multiline must be set to 'true'."},
    };
    for (const auto& c : cases) {
        try {
            if (c.height)
                TextFieldUtils::maxHeight(*c.f, 1);
            else
                TextFieldUtils::maxWidth(*c.f, 1);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(c.f->text(), "Some title");
        EXPECT_EQ(sizeOf(*c.f), 12);
        EXPECT_EQ(c.f->scaleX(), 1);
    }
}

TEST_F(TextFieldUtilsTest, SizeStageGrowsToTheTargetOrShrinksToTheFirstSizeThatFits) {
    const QString text = QStringLiteral("Championship highlights");
    // A field smaller than the target before the call ends at the target when the text fits there,
    // and a text exactly as wide as the limit counts as fitting.
    auto small = field(text, 9);
    TextFieldUtils::maxWidth(*small, widthAt(text, 14));
    EXPECT_EQ(sizeOf(*small), 14);
    EXPECT_EQ(small->text(), text);

    // Room for 12 points but not 13.
    auto shrunk = field(text, 20);
    TextFieldUtils::maxWidth(*shrunk, (widthAt(text, 12) + widthAt(text, 13)) / 2);
    EXPECT_EQ(sizeOf(*shrunk), 12);
    EXPECT_EQ(shrunk->text(), text);
    EXPECT_EQ(shrunk->scaleX(), 1);
    EXPECT_EQ(shrunk->getTextFormat().font, FONT);

    // A minimum above the target makes both the minimum.
    auto raised = field(text, 9);
    TextFieldUtils::maxWidth(*raised, 10000, 8, 16);
    EXPECT_EQ(sizeOf(*raised), 16);
}

TEST_F(TextFieldUtilsTest, ControlBarTitleKeepsTheWordsThatFitAtItsOneSize) {
    const QStringList words = QStringLiteral("Live from the eighteenth green as the final group walks up to the "
                                             "clubhouse in front of the grandstand")
                                  .split(' ');
    // The longest run of at least two words that is, with the ellipsis, narrower than the bar.
    int expected = 2;
    for (int n = 3; n <= words.size() && widthAt(words.mid(0, n).join(' ') + "...", 17) < 330; ++n)
        expected = n;
    ASSERT_LT(expected, words.size());

    auto title = field(words.join(' '));
    TextFieldUtils::maxWidth(*title, 330, 17, 17);
    EXPECT_EQ(sizeOf(*title), 17);
    EXPECT_EQ(title->text(), words.mid(0, expected).join(' ') + "...");
    EXPECT_LE(title->textWidth(), 330);
    EXPECT_EQ(title->scaleX(), 1);
}

TEST_F(TextFieldUtilsTest, WordBeyondTheMinimumMustBeStrictlyNarrower) {
    // The third word with the ellipsis fills the limit exactly: it is not kept.
    const double limit = widthAt("alpha beta gamma...", 12);
    auto f = field("alpha beta gamma delta epsilon");
    TextFieldUtils::maxWidth(*f, limit, 12, 12);
    EXPECT_EQ(f->text(), "alpha beta...");

    // The minimum words stay even when they do not fit; the character stage then cuts them.
    auto kept = field("alpha beta gamma delta epsilon");
    TextFieldUtils::maxWidth(*kept, widthAt("alpha beta gamma...", 12), 12, 12, true, false, 4);
    EXPECT_EQ(kept->text(), "alpha beta gamma delta...");
    EXPECT_LT(kept->scaleX(), 1); // nothing else could make it fit
}

TEST_F(TextFieldUtilsTest, TwoLongWordsLoseCharactersUntilTheyFitThenGrowBack) {
    const QString text = QStringLiteral("Extraordinarily Magnificent");
    const double limit = 100;
    ASSERT_GT(widthAt(text, 10), limit);
    auto f = field(text);
    TextFieldUtils::maxWidth(*f, limit);
    const QString shown = f->text();
    ASSERT_TRUE(shown.endsWith("..."));
    const QString kept = shown.chopped(3);
    EXPECT_TRUE(text.startsWith(kept)) << shown.toStdString();
    // One character more would not have fitted at the minimum size.
    EXPECT_LE(widthAt(kept + "...", 10), limit);
    EXPECT_GT(widthAt(text.left(kept.size() + 1) + "...", 10), limit);
    // Then the cut text took the largest size that fits.
    const double size = sizeOf(*f);
    EXPECT_LE(f->textWidth(), limit);
    if (size < 14) {
        EXPECT_GT(widthAt(shown, size + 1), limit);
    }
    EXPECT_EQ(f->scaleX(), 1);
    EXPECT_EQ(f->defaultTextFormat().size, 10); // text assigned later starts at the minimum
}

TEST_F(TextFieldUtilsTest, NoRoomForOneCharacterEmptiesTheFieldWithADebugLine) {
    auto f = field("Wide");
    TextFieldUtils::maxWidth(*f, 1);
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(f->scaleX(), 1);
    ASSERT_FALSE(log().isEmpty());
    EXPECT_TRUE(log().last().startsWith("[TextFieldUtils] maxWidth() No text fits in this maxWidth (1). TextField ="))
        << log().last().toStdString();

    // A negative limit means no room, never a mirrored field.
    auto negative = field("Wide");
    TextFieldUtils::maxWidth(*negative, -40);
    EXPECT_EQ(negative->text(), "");
    EXPECT_GE(negative->scaleX(), 0);
    EXPECT_GE(negative->scaleY(), 0);
}

TEST_F(TextFieldUtilsTest, WithoutCuttingTheFieldIsScaledDownToTheLimit) {
    const QString text = QStringLiteral("Final round leaderboard");
    auto f = field(text);
    const double limit = widthAt(text, 10) / 2;
    TextFieldUtils::maxWidth(*f, limit, 14, 10, false, false);
    EXPECT_EQ(f->text(), text);
    EXPECT_EQ(sizeOf(*f), 10);
    EXPECT_DOUBLE_EQ(f->scaleX(), limit / f->textWidth());
    EXPECT_DOUBLE_EQ(f->scaleY(), f->scaleX());
    // The measure ignores the scale: a second call keeps the same scale.
    TextFieldUtils::maxWidth(*f, limit, 14, 10, false, false);
    EXPECT_DOUBLE_EQ(f->scaleX(), limit / f->textWidth());
}

TEST_F(TextFieldUtilsTest, SlowSizeRangeIsWarnedOnce) {
    auto f = field("Short");
    TextFieldUtils::maxWidth(*f, 10000, 40, 10);
    EXPECT_TRUE(platform.log().contains("[TextFieldUtils] maxWidth() Due to the difference between minimum and "
                                        "target font sizes this function may take a long time to run!"));
    platform.log().clear();
    TextFieldUtils::maxWidth(*f, 10000, 10, 40); // a minimum above the target is no wide range
    TextFieldUtils::maxWidth(*f, 10000, 30, 10);
    EXPECT_TRUE(log().isEmpty()) << log().join('|').toStdString();
}

TEST_F(TextFieldUtilsTest, HeightFittingCutsAWrappedText) {
    auto f = std::make_shared<rt::TextField>();
    f->setDefaultTextFormat(rt::TextFormat(FONT, 12));
    f->setMultiline(true);
    f->setWordWrap(true);
    f->setWidth(160);
    f->setAutoSize(rt::TextFieldAutoSize::LEFT);
    const QString text = QStringLiteral("The leaders went out in the final pairing under grey skies and a steady "
                                        "breeze off the estuary, and both dropped shots early on the front nine");
    f->setText(text);
    const double twoLines = f->textHeight() / f->numLines() * 2 + 1;
    TextFieldUtils::maxHeight(*f, twoLines);
    EXPECT_LE(f->textHeight(), twoLines);
    EXPECT_TRUE(f->text().endsWith("...")) << f->text().toStdString();
    EXPECT_TRUE(text.startsWith(f->text().chopped(3)));
    EXPECT_EQ(f->scaleY(), 1);

    platform.log().clear();
    auto tiny = field("x");
    tiny->setMultiline(true);
    TextFieldUtils::maxHeight(*tiny, 1);
    EXPECT_EQ(tiny->text(), "");
    EXPECT_TRUE(platform.log().contains("[TextFieldUtils] maxHeight() No text fits in this maxHeight (1)"));
}

// The word-by-word cut of StringUtils drives a real field the same way as any other.
TEST_F(TextFieldUtilsTest, StringUtilsFitsARealField) {
    static_assert(fenmark::FittableTextField<rt::TextField>);
    const QString text = QStringLiteral("Tee times for the third round");
    rt::TextField f;
    f.setDefaultTextFormat(rt::TextFormat(FONT, 12));
    f.setWidth(widthAt("Tee times for", 12) + 2 * rt::TextField::GUTTER + 1);
    EXPECT_TRUE(StringUtils::updateDisplayTextWidth(text, f, "..."));
    EXPECT_EQ(f.autoSize(), rt::TextFieldAutoSize::LEFT);
    EXPECT_TRUE(text.startsWith(f.text().chopped(3))) << f.text().toStdString();
    EXPECT_TRUE(f.text().endsWith("..."));
    EXPECT_LE(f.width(), widthAt("Tee times for", 12) + 2 * rt::TextField::GUTTER + 1);
}

} // namespace
