#include "toolkit/utils/StringUtil.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using fenmark::StringUtil;

namespace {

struct Cut {
    const char* text;
    const char* sep;
    const char* afterFirst;
    const char* afterLast;
    const char* beforeFirst;
    const char* beforeLast;
};

} // namespace

TEST(StringUtil, CuttingAtSeparators) {
    const Cut cases[] = {
        {"a=b=c", "=", "b=c", "c", "a", "a=b"},
        {"plain", "=", "", "", "", ""},      // absent separator: empty, not the whole text
        {"abc", "", "abc", "", "", "abc"},   // empty separator
        {"=x", "=", "x", "x", "", ""},
        {"2011-07-14T10:00:00", "T", "10:00:00", "10:00:00", "2011-07-14", "2011-07-14"},
        {"/news/today", "/", "news/today", "today", "", "/news"},
        {"Tiger Woods Jr", " ", "Woods Jr", "Jr", "Tiger", "Tiger Woods"},
    };
    for (const Cut& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtil::afterFirst(c.text, c.sep), c.afterFirst);
        EXPECT_EQ(StringUtil::afterLast(c.text, c.sep), c.afterLast);
        EXPECT_EQ(StringUtil::beforeFirst(c.text, c.sep), c.beforeFirst);
        EXPECT_EQ(StringUtil::beforeLast(c.text, c.sep), c.beforeLast);
    }
    for (auto fn : {&StringUtil::afterFirst, &StringUtil::afterLast, &StringUtil::beforeFirst,
                    &StringUtil::beforeLast}) {
        const QString r = fn(QString(), "=");
        EXPECT_TRUE(r.isEmpty());
    }
}

TEST(StringUtil, ParameterTextSplitByFirstAndLastEquals) {
    // How query parameter texts are split into name and value.
    EXPECT_EQ(StringUtil::beforeFirst("noequals", "="), "");
    EXPECT_EQ(StringUtil::afterLast("noequals", "="), "");
    EXPECT_EQ(StringUtil::beforeFirst("name=mid=value", "="), "name");
    EXPECT_EQ(StringUtil::afterLast("name=mid=value", "="), "value");
}

TEST(StringUtil, Between) {
    EXPECT_EQ(StringUtil::between("<b>bold</b>", "<b>", "</b>"), "bold");
    // The end is searched only from the end of the start.
    EXPECT_EQ(StringUtil::between("x[a]y[b]", "]", "]"), "y[b");
    EXPECT_EQ(StringUtil::between("aXa", "a", "a"), "X");
    EXPECT_EQ(StringUtil::between("abc", "z", "c"), "");
    EXPECT_EQ(StringUtil::between("abc", "b", "a"), "");
    EXPECT_EQ(StringUtil::between(QString(), "a", "b"), "");
}

TEST(StringUtil, BeginsEndsContains) {
    EXPECT_TRUE(StringUtil::beginsWith("hello", "he"));
    EXPECT_TRUE(StringUtil::beginsWith("hello", ""));
    EXPECT_FALSE(StringUtil::beginsWith(QString(), ""));
    EXPECT_FALSE(StringUtil::beginsWith("hello", "lo"));

    EXPECT_TRUE(StringUtil::endsWith("hello", "llo"));
    EXPECT_FALSE(StringUtil::endsWith("", "x"));
    EXPECT_FALSE(StringUtil::endsWith("hello", "xhello"));
    EXPECT_FALSE(StringUtil::endsWith("hello", "hell"));

    EXPECT_TRUE(StringUtil::contains("12:3", ":"));
    EXPECT_FALSE(StringUtil::contains("123", ":"));
    EXPECT_TRUE(StringUtil::contains("abc", ""));
    EXPECT_FALSE(StringUtil::contains(QString(), ""));
}

TEST(StringUtil, CountOfAndRemoveAreLiteral) {
    EXPECT_EQ(StringUtil::countOf("a.b.c", "."), 2);
    EXPECT_EQ(StringUtil::countOf("aaaa", "aa"), 2); // non-overlapping
    EXPECT_EQ(StringUtil::countOf("Ab aB ab", "ab"), 1);
    EXPECT_EQ(StringUtil::countOf("Ab aB ab", "ab", false), 3);
    EXPECT_EQ(StringUtil::countOf("(1+2)*[3]?", "(1+2)*[3]?"), 1);
    EXPECT_EQ(StringUtil::countOf(QString(), "a"), 0);
    EXPECT_EQ(StringUtil::countOf("abc", "z"), 0);

    EXPECT_EQ(StringUtil::remove("1.2.3", "."), "123"); // only points, not every character
    EXPECT_EQ(StringUtil::remove("First_Last", "_"), "FirstLast");
    EXPECT_EQ(StringUtil::remove("12:30", ":"), "1230");
    EXPECT_EQ(StringUtil::remove("Top Stories", " ", false), "TopStories");
    EXPECT_EQ(StringUtil::remove("aXbxc", "x"), "aXbc");
    EXPECT_EQ(StringUtil::remove("aXbxc", "x", false), "abc");
    EXPECT_EQ(StringUtil::remove("a\\b(c)", "\\"), "ab(c)");
    EXPECT_EQ(StringUtil::remove("f(x) f(y)", "f(x)"), " f(y)");
    EXPECT_EQ(StringUtil::remove("abc", ""), "abc");
    EXPECT_EQ(StringUtil::remove(QString(), "a"), "");
}

TEST(StringUtil, ReplaceIsCaseInsensitiveRegexWithReferences) {
    EXPECT_EQ(StringUtil::replace("a=1&amp;b=2&AMP;c=3", "&amp;", "&"), "a=1&b=2&c=3");
    EXPECT_EQ(StringUtil::replace("John Smith", "(\\w+) (\\w+)", "$2, $1"), "Smith, John");
    EXPECT_EQ(StringUtil::replace("cat Cat", "cat", "[$&]"), "[cat] [Cat]");
    EXPECT_EQ(StringUtil::replace("price", "price", "$$5"), "$5");
    EXPECT_EQ(StringUtil::replace("abc", "b", "$`|$'"), "aa|cc");
    EXPECT_EQ(StringUtil::replace("abc", "b", "$9"), "a$9c"); // no such group: literal
    EXPECT_EQ(StringUtil::replace("a.b", ".", "-"), "---");   // the pattern is not escaped
    EXPECT_EQ(StringUtil::replace("keep", "(", "x"), "keep"); // invalid pattern leaves the text
}

TEST(StringUtil, Capitalize) {
    EXPECT_EQ(StringUtil::capitalize("  partly cloudy skies", true), "Partly Cloudy Skies");
    EXPECT_EQ(StringUtil::capitalize("  partly cloudy skies"), "Partly cloudy skies");
    EXPECT_EQ(StringUtil::capitalize("mIxed CASE"), "MIxed CASE");
    EXPECT_EQ(StringUtil::capitalize("(paren) word"), "(paren) word"); // first char not a word char
    EXPECT_EQ(StringUtil::capitalize("o'neil's day", true), "O'Neil'S Day");
    EXPECT_EQ(StringUtil::capitalize("\t\u00a0light rain", true), "Light Rain");
    EXPECT_EQ(StringUtil::capitalize(QString(), true), "");
    EXPECT_EQ(StringUtil::capitalize("   "), "");
}

TEST(StringUtil, ProperAndSwapCase) {
    EXPECT_EQ(StringUtil::properCase("HELLO WORLD. i THINK so"), "Hello world. I think so");
    EXPECT_EQ(StringUtil::properCase("i am here and i stay"), "I am here and I stay");
    EXPECT_EQ(StringUtil::properCase("...what? it is"), "...What? it is");
    EXPECT_EQ(StringUtil::properCase("the kiwi is"), "The kiwi is"); // i inside a word stays
    EXPECT_EQ(StringUtil::properCase(QString()), "");

    EXPECT_EQ(StringUtil::swapCase("  hello World"), "  Hello World");
    EXPECT_EQ(StringUtil::swapCase("Hello"), "hello");
    EXPECT_EQ(StringUtil::swapCase("9lives"), "9lives");
    EXPECT_EQ(StringUtil::swapCase("_x"), "_x");
    EXPECT_EQ(StringUtil::swapCase(QString()), "");
}

TEST(StringUtil, TrimmingUsesUnicodeWhiteSpace) {
    const QString padded = QString::fromUtf16(u"\u3000\t a b \u00a0\n\ufeff");
    EXPECT_EQ(StringUtil::trim(padded), "a b");
    EXPECT_EQ(StringUtil::trimLeft(padded), QString::fromUtf16(u"a b \u00a0\n\ufeff"));
    EXPECT_EQ(StringUtil::trimRight(padded), QString::fromUtf16(u"\u3000\t a b"));
    EXPECT_EQ(StringUtil::trim(QString()), "");
    EXPECT_EQ(StringUtil::trimLeft(QString()), "");
    EXPECT_EQ(StringUtil::trimRight(QString()), "");
    EXPECT_EQ(StringUtil::trim("x\u0085"), "x\u0085"); // NEL is not white space here

    EXPECT_EQ(StringUtil::removeExtraWhitespace(" \t double \t  bogeys\n "), "double bogeys");
    EXPECT_EQ(StringUtil::removeExtraWhitespace("  Double   Bogeys\t"), "Double Bogeys");
    EXPECT_EQ(StringUtil::removeExtraWhitespace(QString()), "");

    EXPECT_TRUE(StringUtil::hasText(" x "));
    EXPECT_FALSE(StringUtil::hasText(" \t\n"));
    EXPECT_FALSE(StringUtil::hasText(QString()));
    EXPECT_TRUE(StringUtil::isEmpty(QString()));
    EXPECT_TRUE(StringUtil::isEmpty(""));
    EXPECT_FALSE(StringUtil::isEmpty(" "));
    EXPECT_FALSE(StringUtil::isEmpty("undefined"));
}

TEST(StringUtil, IsNumeric) {
    for (const char* yes : {"0", "-12", "+3.5", ".5", "1e5", "-2.5E-3", "7e+2", "00"}) {
        EXPECT_TRUE(StringUtil::isNumeric(yes)) << yes;
    }
    for (const char* no : {"", "5.", "1e", "e5", "1.2.3", " 1", "1 ", "1\n", "--1", "0x10", "abc"}) {
        EXPECT_FALSE(StringUtil::isNumeric(no)) << no;
    }
    EXPECT_FALSE(StringUtil::isNumeric(QString()));
}

TEST(StringUtil, Padding) {
    EXPECT_EQ(StringUtil::padLeft("7", "0", 3), "007");
    EXPECT_EQ(StringUtil::padRight("7", "0", 3), "700");
    EXPECT_EQ(StringUtil::padLeft("7", "ab", 4), "abab7"); // may overshoot with a longer pad
    EXPECT_EQ(StringUtil::padRight("7", "ab", 4), "7abab");
    EXPECT_EQ(StringUtil::padLeft("long", "0", 2), "long");
    EXPECT_EQ(StringUtil::padLeft("x", "", 5), "x"); // an empty pad must not hang
}

TEST(StringUtil, QuoteReverseStripCount) {
    EXPECT_EQ(StringUtil::quote("a\\b\"c\r\nd"), "\"a\\\\b\\\"c\\r\\nd\"");
    EXPECT_EQ(StringUtil::quote(""), "\"\"");

    EXPECT_EQ(StringUtil::reverse("abc"), "cba");
    // Code units, so a surrogate pair is reversed too.
    const QString pair = QString::fromUtf16(u"a\U0001F600");
    const QString rev = StringUtil::reverse(pair);
    ASSERT_EQ(rev.size(), 3);
    EXPECT_EQ(rev.at(0), pair.at(2));
    EXPECT_EQ(rev.at(2), QChar('a'));
    EXPECT_EQ(StringUtil::reverse(QString()), "");

    EXPECT_EQ(StringUtil::reverseWords("one two  three"), "threetwoone");
    EXPECT_EQ(StringUtil::reverseWords("  lead trail "), "traillead");
    EXPECT_EQ(StringUtil::reverseWords(QString()), "");

    EXPECT_EQ(StringUtil::stripTags("<p ALIGN='x'>Hi <B>there</B><br/></p>"), "Hi there");
    EXPECT_EQ(StringUtil::stripTags("a<span\nclass='x'>b</span>"), "ab");
    EXPECT_EQ(StringUtil::stripTags("1 <> 2"), "1 <> 2");
    EXPECT_EQ(StringUtil::stripTags("a </> b"), "a  b");
    EXPECT_EQ(StringUtil::stripTags(QString()), "");

    EXPECT_EQ(StringUtil::wordCount("Hello, world! it's 9_am"), 5);
    EXPECT_EQ(StringUtil::wordCount("  ... "), 0);
    EXPECT_EQ(StringUtil::wordCount(QString()), 0);
}

TEST(StringUtil, EditDistanceAndSimilarity) {
    EXPECT_EQ(StringUtil::editDistance("kitten", "kitten"), 0);
    EXPECT_EQ(StringUtil::editDistance("kitten", "sitten"), 1);
    EXPECT_EQ(StringUtil::editDistance("kitten", "sitting"), 3);
    EXPECT_EQ(StringUtil::editDistance("Abc", "abc"), 1);
    EXPECT_EQ(StringUtil::editDistance("", "abcd"), 4);
    EXPECT_EQ(StringUtil::editDistance(QString(), "ab"), 2);
    EXPECT_EQ(StringUtil::editDistance("abc", QString()), 3);

    EXPECT_DOUBLE_EQ(StringUtil::similarity("", ""), 100.0);
    EXPECT_DOUBLE_EQ(StringUtil::similarity("abcd", "abcd"), 100.0);
    EXPECT_DOUBLE_EQ(StringUtil::similarity("abcd", "abce"), 75.0);
    EXPECT_DOUBLE_EQ(StringUtil::similarity("kitten", "sitting"), (1.0 - 3.0 / 7.0) * 100.0);
    EXPECT_DOUBLE_EQ(StringUtil::similarity("", "ab"), 0.0);
}

TEST(StringUtil, Truncate) {
    struct Case {
        const char* text;
        quint32 length;
        const char* suffix;
        const char* result;
    } cases[] = {
        {"The quick brown fox", 22, "...", "The quick brown fox"}, // fits with the suffix counted
        {"The quick brown fox", 14, "...", "The quick..."},        // cut inside "brown": word dropped
        {"The quick brown fox", 12, "...", "The quick..."},        // cut just before a blank keeps the text
        {"The quick brown fox", 13, "...", "The quick..."},        // cut text ends in a blank: blank dropped
        {"ab  cd", 6, "...", "ab ..."},                            // first cut char is a blank: unchanged
        {"Supercalifragilistic", 10, "...", "..."},                // one long word leaves only the suffix
        {"Hi there,friend", 12, "...", "Hi there,..."},           // ends in punctuation: nothing dropped
        {"Some text here", 2, "...", "Some text here"},            // shorter than the suffix: unchanged
        {"ab cdef", 5, "", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtil::truncate(c.text, c.length, c.suffix), c.result);
    }
    EXPECT_EQ(StringUtil::truncate("Hello world again", 14), "Hello world...");
    EXPECT_EQ(StringUtil::truncate(QString(), 5), "");
}

TEST(StringUtil, Block) {
    const QStringList parts = StringUtil::block("First one. Second one. The tail", 12);
    EXPECT_EQ(parts, (QStringList{"First one.", " Second one.", " The...", ""}));

    EXPECT_EQ(StringUtil::block("a.b.c.", 100), QStringList{"a.b.c."});
    EXPECT_EQ(StringUtil::block("one,two,three", 5, ","), (QStringList{"one,", "two,", "...", ""}));
    EXPECT_TRUE(StringUtil::block("no delimiter here", 5).isEmpty());
    EXPECT_TRUE(StringUtil::block(QString(), 5).isEmpty());
    EXPECT_TRUE(StringUtil::block("a.b", 0).isEmpty()); // a size below 1 must not loop
    const QStringList fine = StringUtil::block("ab.cd.ef.", 3);
    EXPECT_EQ(fine, (QStringList{"ab.", "cd.", "ef."}));
}

TEST(StringUtil, LeftCharactersNeverSplitsACharacter) {
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
    const QString e = QStringLiteral("e\u0301");                 // a letter and its accent
    struct Case {
        QString text;
        qsizetype length;
        QString expected;
    } cases[] = {
        {"Thu, 14 Jul 2011 10:00:00", 11, "Thu, 14 Jul"},
        {"Thu, 14 Ju" + grin + " 2011", 11, "Thu, 14 Ju" + grin}, // the pair stays whole
        {"Thu, 14 J" + grin + "l", 11, "Thu, 14 J" + grin},       // the cut falls after it
        {"Thu, 14 Ju" + e + " x", 11, "Thu, 14 Ju" + e},
        {"short", 11, "short"},
        {"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::leftCharacters(c.text, c.length), c.expected) << c.text.toStdString();
    // Two dates that differ only in their character at the cut stay apart.
    EXPECT_NE(StringUtil::leftCharacters("Thu, 14 Ju" + grin, 11),
              StringUtil::leftCharacters("Thu, 14 Ju" + QString::fromUtf8("\xF0\x9F\x98\x81"), 11));
}
