// One reading of feed numbers for every reader: the same text gives the same number in the
// statistics, holes, playoff and leaderboard readers, and the same whole number where an int is kept.
#include "FeedsTestSupport.h"

#include "app/feeds/FeedNumber.h"

#include <cmath>
#include <cstring>
#include <string>
#include <limits>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    const char* text; // as the feed writes it (UTF-8)
    double number;    // NaN: not a number
};

// Blank text is 0, not NaN. Spaces and tabs around a number are ignored, but a no-break space is
// not. Hexadecimal, words for infinity, half-written numbers and digits of other scripts are
// refused, and so is 1e309, which is beyond the largest double.
const Case CASES[] = {
    {"", 0},           {"   ", 0},        {"7", 7},          {" 7\t", 7},        {"-2", -2},
    {"+3", 3},         {"4.04", 4.04},    {".5", 0.5},       {"5.", 5},          {"1e3", 1000},
    {"-1E-2", -0.01},  {"007", 7},        {"2147483648", 2147483648.0},        {"-3.7", -3.7},
    {"0x1A", NaN},     {"Infinity", NaN}, {"-Infinity", NaN}, {"inf", NaN},     {"nan", NaN},
    {"1e309", NaN},    {"-1e309", NaN},   {"4,5", NaN},      {"7a", NaN},        {"--1", NaN},
    {"+-1", NaN},      {".", NaN},        {"e5", NaN},       {"1e", NaN},        {"1 2", NaN},
    {"Par", NaN},      {"\xc2\xa0" "7", NaN}, {"\xd9\xa1", NaN}, // no-break space; an Arabic-Indic one
};

::testing::AssertionResult same(double got, double want) {
    // NaN never equals itself, so two NaNs need a branch of their own. Other numbers must match
    // exactly, with no tolerance.
    if ((std::isnan(want) && std::isnan(got)) || got == want)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

QString escaped(const char* utf8) {
    // The result goes into attribute values, where a bare quote, ampersand or angle bracket would
    // break the document.
    return QString::fromUtf8(utf8).toHtmlEscaped();
}

class FeedNumberTest : public FeedsFixture {
protected:
    void SetUp() override {
        FeedsFixture::SetUp();
        loadConfig();
    }
    // Reads a document with a reader as a completed load would.
    void read(const QString& key, const QString& xml) {
        rt::XmlDocument doc;
        ASSERT_TRUE(doc.parse(xml.toUtf8())) << xml.toStdString();
        controller->calls.clear();
        // The manager hands back the reader as a callable, which is run here on the manager itself
        // without any request. The calls were cleared above so that those found afterwards belong
        // to this read.
        fm->_readXMLManager(key)(*fm, doc);
    }
};

TEST(FeedNumber, OneRuleOnBytesAndOnText) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(same(feednumber::number(c.text), c.number));
        EXPECT_TRUE(same(feednumber::number(QString::fromUtf8(c.text)), c.number));
        // The whole number drops the fraction towards zero, so -3.7 gives -3, while NaN and
        // anything outside the int range give 0, as 2147483648 does. Testing for a finite value
        // first also keeps NaN away from the cast, which would be undefined.
        const double whole = std::isfinite(c.number) && std::abs(c.number) < 2147483648.0 ? std::trunc(c.number) : 0;
        EXPECT_EQ(feednumber::integer(c.text), int(whole));
    }
    // A null pointer reads as 0, like empty text. The cast is there to select the byte overload.
    EXPECT_EQ(feednumber::number(static_cast<const char*>(nullptr)), 0);
    // The lowest int fits although its magnitude is 2147483648, which the bound in the loop above
    // leaves out.
    EXPECT_EQ(feednumber::integer(-2147483648.0), std::numeric_limits<int>::min());
    // The fraction goes before the range is judged: 2147483647.9 becomes 2147483647, which still
    // fits.
    EXPECT_EQ(feednumber::integer(2147483647.9), std::numeric_limits<int>::max());
    EXPECT_TRUE(feednumber::isInteger(-5));
    EXPECT_FALSE(feednumber::isInteger(5.5));
    // A whole number, but too large for an int, so it does not count as one.
    EXPECT_FALSE(feednumber::isInteger(1e30));
    EXPECT_FALSE(feednumber::isInteger(NaN));
    // Long texts are read whole, not cut at a buffer's end.
    EXPECT_EQ(feednumber::number(QString(100, QLatin1Char('0')) + QStringLiteral("12")), 12);
}

TEST_F(FeedNumberTest, EveryReaderReadsTheSameTextAsTheSameNumber) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        const QString t = escaped(c.text);
        // Taken from the expected number, not from the text, so the readers are held to the table
        // and not to their own parsing.
        const int whole = feednumber::integer(c.number);

        read(QStringLiteral("statistics"),
             QStringLiteral(R"(<player><stats><stat name="greens" value="%1" field_value="%1"/></stats></player>)").arg(t));
        ASSERT_EQ(controller->calls.size(), 1u);
        // Statistics rows are handed to the controller for a sub-screen, so they are looked up
        // there, unlike the holes, playoff and leaderboard data read from the manager.
        const FeedRows* stats = &controller->subScreenRows;
        ASSERT_EQ(stats->size(), 1);
        EXPECT_TRUE(same(stats->at(0)[1].toDouble(), c.number)) << "statistics value";
        EXPECT_TRUE(same(stats->at(0)[2].toDouble(), c.number)) << "statistics field value";

        read(QStringLiteral("holes"),
             QStringLiteral(R"(<holes><course><hole no="%1"><stats Average="%1" Rank="%1"/></hole></course></holes>)").arg(t));
        ASSERT_EQ(fm->holesArray().size(), 1);
        // The hole number is kept as an int, so "4.04" reads as 4 here while the average in column
        // 7 keeps 4.04.
        EXPECT_EQ(fm->holesArray()[0][0].toInt(), whole) << "hole number";
        EXPECT_TRUE(same(fm->holesArray()[0][7].toDouble(), c.number)) << "hole average";

        read(QStringLiteral("playoff"),
             QStringLiteral(R"(<playoffs><playoff><description/><holes count="%1"><hole no="1" par="%1" yards="%1"/></holes>
                 <players count="1"><player id="%1" name="A"><score hole_no="1" score="%1" topar="%1"/></player></players>
                 </playoff></playoffs>)").arg(t));
        const PlayoffData& playoff = fm->playoffArray();
        EXPECT_TRUE(same(playoff.holesCount(), c.number)) << "playoff holes count";
        // There is one hole whatever the count attribute says: the list follows the elements
        // found, so even a count of 0 or NaN leaves the hole in place.
        ASSERT_EQ(playoff.holesVector().size(), 1);
        EXPECT_TRUE(same(playoff.holesVector()[0]->par(), c.number)) << "playoff par";
        ASSERT_EQ(playoff.playersVector().size(), 1);
        EXPECT_TRUE(same(playoff.playersVector()[0]->scoreVector()[0]->topar(), c.number)) << "playoff to par";

        if (std::strcmp(c.text, "Par") != 0) { // the leaderboard reads "Par" as 0 on purpose
            read(QStringLiteral("leaderboard"),
                 QStringLiteral(R"(<board><leaderboard><player id="1" name="A" score="%1" last_played="%1" r1="%1"/>
                     </leaderboard></board>)").arg(t));
            ASSERT_EQ(fm->leaderboardArray().size(), 1);
            const LeaderboardData& row = fm->leaderboardArray()[0];
            EXPECT_TRUE(same(row.total, c.number)) << "leaderboard total";
            EXPECT_EQ(row.numberOfHolesPlayed, whole) << "leaderboard holes played";
            // Blank scores are left out of this check, so "" and three spaces are compared for the
            // total and the holes played but not for the round score.
            if (std::string(c.text).find_first_not_of(" \t") != std::string::npos) {
                EXPECT_TRUE(same(row.parRelativeScore, c.number)) << "leaderboard round score";
            }
        }
    }
}

} // namespace
