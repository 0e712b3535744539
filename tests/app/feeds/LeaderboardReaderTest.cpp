// The leaderboard readers: records, scores, arrows, cut, order, the Following list, the sample
// field, and documents without players.
#include "FeedsTestSupport.h"

#include "app/feeds/FeedLimits.h"
#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"
#include "platform/store/MemoryStore.h"
#include "support/Utf16Document.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fenmark {

class LeaderboardReaderTestAccess {
public:
    static LeaderboardList& sortData(LeaderboardList& rows) { return FeedsManager::sortData(rows); }
    static int sortByHole(const LeaderboardData& a, const LeaderboardData& b) { return FeedsManager::sortByHole(a, b); }
    static double formatHoleForSort(const QString& hole) { return FeedsManager::formatHoleForSort(hole); }
    static bool inLeaderBoard(const FeedsManager& fm, int id) { return fm._checkPlayerInLeaderBoard(id); }
};

} // namespace fenmark

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const QString LEADERBOARD_URL = QStringLiteral("http://feeds.test/leaderboard.xml");

// A leaderboard document; each player is its attribute text. The root and its leaderboard carry
// namespaces, as the readers match in any namespace.
QByteArray board(const QStringList& players, const QString& cutId = QString(),
                 const QString& rootAttrs = QStringLiteral(R"(TournamentName="T" last_updated="2011-07-16T11:05:42" CurrentRound="3")")) {
    QString x = QStringLiteral("<lb:tournament xmlns:lb=\"urn:lb\" %1><lb:leaderboard%2>").arg(
        rootAttrs, cutId.isNull() ? QString() : QStringLiteral(" cut_id=\"%1\"").arg(cutId));
    for (const QString& p : players)
        x += QStringLiteral("<lb:player %1/>").arg(p);
    x += QStringLiteral("</lb:leaderboard></lb:tournament>");
    return x.toUtf8();
}

QString player(int id, const QString& name, const QString& position) {
    return QStringLiteral(R"(id="%1" name="%2" position_int="%3")").arg(id).arg(name, position);
}

QStringList namesOf(const LeaderboardList& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.playerName.toString();
    return out;
}

const LeaderboardData* byId(const LeaderboardList& rows, int id) {
    for (const auto& r : rows)
        if (r.playerID == id)
            return &r;
    return nullptr;
}

void expectNumber(double actual, double expected, const QString& what) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << qPrintable(what) << " gave " << actual;
    else
        EXPECT_EQ(actual, expected) << qPrintable(what);
}

class LeaderboardReaderTest : public FeedsFixture {
protected:
    std::shared_ptr<rt::MemoryStore> store = std::make_shared<rt::MemoryStore>();
    void SetUp() override {
        FeedsFixture::SetUp();
        platform->setStore(store); // the followed-player check writes the followed list
    }
    void read(const QString& key, const QByteArray& xml) {
        rt::XmlDocument doc;
        ASSERT_TRUE(doc.parse(xml)) << qPrintable(doc.error());
        auto reader = fm->_readXMLManager(key);
        ASSERT_TRUE(reader) << qPrintable(key);
        reader(*fm, doc);
    }
    QString arrowOf(const LeaderboardList& rows, int id) {
        const LeaderboardData* d = byId(rows, id);
        return d ? d->arrowFrame.toString() : QStringLiteral("(missing)");
    }
    const Call& lastCall() const { return controller->calls.back(); }
};

TEST_F(LeaderboardReaderTest, ParRelativeScoreTotalAndFieldsFromTheAttributes) {
    struct Case {
        const char* r1;
        const char* r2;
        const char* r3;
        const char* r4;
        double score;
    } rounds[] = {
        {"-2", "", "", "", -2},
        {"-2", "+1", "", "", 1},
        {"-2", "+1", "0", "", 0},
        {"-2", "+1", "0", "-3", -3},
        {"", "", "", "", NaN},
        {"", "+2", "", "", 2},
        {"-1", "", "+4", "", -1}, // the first rule that matches wins
        {"E", "", "", "", NaN},
        {"-2", "inf", "", "", NaN},
        {"1.5", "", "", "", 1.5},
    };
    QStringList players;
    int id = 1;
    for (const Case& c : rounds)
        players << QStringLiteral(R"(id="%1" r1="%2" r2="%3" r3="%4" r4="%5")").arg(id++).arg(c.r1, c.r2, c.r3, c.r4);

    struct Total {
        const char* score;
        double total;
    } totals[] = {{"Par", 0}, {"-7", -7}, {"", 0}, {"+3", 3}, {"WD", NaN}, {"par", NaN}, {" 4 ", 4}};
    const int firstTotal = id;
    for (const Total& t : totals)
        players << QStringLiteral(R"(id="%1" score="%2")").arg(id++).arg(t.score);

    // Integers: blank or not a number gives 0, a fraction is dropped, too large gives 0.
    players << QStringLiteral(R"(id="612.7" last_played="9" position_int="4.9")")
            << QStringLiteral(R"(id="1e12" last_played="" position_int="NaN")")
            << QStringLiteral(R"(id="abc" last_played="x")");
    players << QStringLiteral(R"(id="500" name="Lorne &amp; Co" position="T3" country="ENG" last_played="14" )"
                              R"(tot="137" score="-9" hole="13:50" r1="-8" r2="-2" r3="+1" r4="")");

    read(QStringLiteral("leaderboard"), board(players));
    const LeaderboardList& rows = fm->leaderboardArray();
    ASSERT_EQ(rows.size(), players.size());

    id = 1;
    for (const Case& c : rounds) {
        const LeaderboardData* d = byId(rows, id++);
        ASSERT_TRUE(d);
        expectNumber(d->parRelativeScore, c.score,
                     QStringLiteral("rounds %1|%2|%3|%4").arg(c.r1, c.r2, c.r3, c.r4));
        EXPECT_EQ(d->roundData.round1, QString::fromUtf8(c.r1));
        EXPECT_EQ(d->roundData.round4, QString::fromUtf8(c.r4));
    }
    id = firstTotal;
    for (const Total& t : totals) {
        const LeaderboardData* d = byId(rows, id++);
        ASSERT_TRUE(d);
        expectNumber(d->total, t.total, QStringLiteral("score '%1'").arg(t.score));
        EXPECT_EQ(d->scoreText, QString::fromUtf8(t.score));
    }

    const LeaderboardData* fraction = byId(rows, 612);
    ASSERT_TRUE(fraction);
    EXPECT_EQ(fraction->numberOfHolesPlayed, 9);
    EXPECT_EQ(fraction->currentPosition, 4);
    // "1e12" and "abc" both become id 0, with the other integers 0 as well.
    int zeros = 0;
    for (const auto& r : rows)
        if (r.playerID == 0) {
            ++zeros;
            EXPECT_EQ(r.numberOfHolesPlayed, 0);
            EXPECT_EQ(r.currentPosition, 0);
        }
    EXPECT_EQ(zeros, 2);

    const LeaderboardData* full = byId(rows, 500);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->playerName, QStringLiteral("Lorne & Co"));
    EXPECT_EQ(full->currentRank, QStringLiteral("T3"));
    EXPECT_EQ(full->country, QStringLiteral("ENG"));
    EXPECT_EQ(full->numberOfHolesPlayed, 14);
    EXPECT_EQ(full->tot, QStringLiteral("137"));
    EXPECT_EQ(full->hole, QStringLiteral("13:50"));
    EXPECT_EQ(full->total, -9);
    EXPECT_EQ(full->parRelativeScore, 1);
    EXPECT_EQ(full->roundData.round3, QStringLiteral("+1"));
    EXPECT_TRUE(full->status.isNull()); // never filled

    // A record without any attribute: empty texts, zero integers, unset score.
    read(QStringLiteral("leaderboard"), board({QString()}));
    const LeaderboardData& bare = fm->leaderboardArray().front();
    EXPECT_EQ(bare.playerID, 0);
    EXPECT_EQ(bare.hole, QString());
    EXPECT_EQ(bare.total, 0);
    EXPECT_TRUE(std::isnan(bare.parRelativeScore));
    EXPECT_TRUE(bare.roundData.round1.isEmpty());
}

// Record texts are kept by the list (its own texts and the document it holds): they read as
// QString::fromUtf8 reads the feed's bytes (ASCII, other characters, bytes that are no UTF-8, long
// and capped texts, a field large enough to fill more than one block), and a copy of the list
// keeps them after the reader has replaced its cache.
TEST_F(LeaderboardReaderTest, RecordTextsReadAsTheFeedWroteThemAndLiveWithTheirList) {
    const QByteArray invalid = "Bad \xC3( byte";
    const QString longName = QString(40, QChar('L')); // past the short-text route
    const QString capped = QString(FeedLimits::NAME_LIMIT + 20, QChar('C'));
    QStringList names{QStringLiteral("Åke Öberg"), QStringLiteral("Emoji \U0001F600 Face"), longName, capped};
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("Player number %1 with a rather long name to fill the blocks").arg(i, 3, 10, QChar('0'));
    QStringList players;
    int id = 1;
    for (const QString& n : names)
        players << QStringLiteral(R"(id="%1" name="%2" position_int="%1" country="%2")").arg(id++).arg(n);
    QByteArray xml = board(players);
    xml.replace("</lb:leaderboard>", "<lb:player id=\"999\" name=\"" + invalid + "\" position=\"T\xC3\xA9\"/></lb:leaderboard>");

    read(QStringLiteral("leaderboard"), xml);
    const LeaderboardList copy = fm->leaderboardArray();
    ASSERT_EQ(copy.size(), names.size() + 1);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const LeaderboardData* d = byId(copy, int(i + 1));
        ASSERT_TRUE(d);
        const QString expected = FeedLimits::name(names[i]);
        EXPECT_EQ(d->playerName, expected) << i;
        EXPECT_EQ(d->country, expected) << i;
    }
    EXPECT_EQ(byId(copy, 4)->playerName.size(), FeedLimits::NAME_LIMIT);
    const LeaderboardData* bad = byId(copy, 999);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->playerName, QString::fromUtf8(invalid));
    EXPECT_EQ(bad->currentRank, QStringLiteral("Té"));

    read(QStringLiteral("leaderboard"), board({player(1, "Other", "1")}));
    ASSERT_EQ(fm->leaderboardArray().size(), 1);
    EXPECT_EQ(byId(copy, 3)->playerName, longName);
    EXPECT_EQ(byId(copy, 999)->playerName, QString::fromUtf8(invalid));
    EXPECT_EQ(byId(copy, 999)->currentRank, QStringLiteral("Té")); // read from the document the copy holds
}

TEST_F(LeaderboardReaderTest, SortIsPositionThenNameDescendingWithMissingPositionsLast) {
    struct Case {
        QStringList players;
        QStringList stored;
    } cases[] = {
        {{player(1, "A", "3"), player(2, "B", "1"), player(3, "C", "2"), QStringLiteral(R"(id="4" name="D")")},
         {"A", "C", "B", "D"}},
        {{player(1, "Al", "2"), player(2, "Bo", "2")}, {"Bo", "Al"}},
        // character codes: upper case before lower case, so shown "Zed" before "amy"
        {{player(1, "Zed", "5"), player(2, "amy", "5"), player(3, "Bea", "5")}, {"amy", "Zed", "Bea"}},
        // an empty or unreadable position is no position
        {{player(1, "E", ""), player(2, "F", "x"), player(3, "G", "10"), player(4, "H", "2")},
         {"G", "H", "F", "E"}},
        {{player(1, "I", "2"), player(2, "J", "12")}, {"J", "I"}}, // numbers, not texts
        // names alike in their first units and past them, a name that begins another, a unit above
        // 0x7FFF, and equal names keeping their reading order (read from the end)
        {{player(1, "Smith", "4"), player(2, "Smithers", "4"), player(3, "Smit", "4"),
          player(4, QString(QChar(0x771E)), "4"), player(5, "Smithe", "4"), player(6, "Zz", "4"),
          player(7, "Smit", "4"), player(8, "Sm", "4")},
         {QString(QChar(0x771E)), "Zz", "Smithers", "Smithe", "Smith", "Smit", "Smit", "Sm"}},
    };
    for (const Case& c : cases) {
        read(QStringLiteral("leaderboard"), board(c.players));
        EXPECT_EQ(namesOf(fm->leaderboardArray()), c.stored) << qPrintable(c.players.join(" | "));
    }

    LeaderboardList rows;
    for (auto [pos, name] : {std::pair{2, "b"}, {0, "a"}, {1, "c"}, {2, "a"}}) {
        LeaderboardData& d = rows.append();
        d.currentPosition = pos;
        d.playerName = rows.keepUtf8(name);
    }
    const LeaderboardList& same = LeaderboardReaderTestAccess::sortData(rows);
    EXPECT_EQ(&same, &rows); // sorted in place
    EXPECT_EQ(namesOf(rows), (QStringList{"b", "a", "c", "a"}));
    EXPECT_EQ(rows[3].currentPosition, 0);
}

// Names tied on a position order by their UTF-16 code units as the screens decode them (cut to
// NAME_LIMIT), however the feed's bytes read: ASCII, accents, a character beyond 16 bits (whose
// UTF-16 units order below U+E000 although its UTF-8 bytes order above), bytes that are no UTF-8,
// names cut with their ellipsis, and names alike in their first units.
TEST_F(LeaderboardReaderTest, TiedNamesOrderByTheirDecodedUnitsWhateverTheirBytes) {
    const QByteArray combining = QByteArray("ABCD") + QByteArray(120 * 1, 'x').replace("x", "\xCC\x81");
    const QList<QByteArray> names{
        "Smith", "Smithers", "Smit", "Sm", "smith", "Zed",
        "\xC3\x89mile",                     // É
        "Emile", "\xC3\xA9mile",            // é
        "\xF0\x9F\x98\x80 Grin",            // U+1F600: D83D DE00
        "\xEE\x80\x80 Private",             // U+E000
        "\xEF\xBF\xBD Mark",                // U+FFFD, as a bad byte decodes
        "\xC3( Bad", "\xFF Bad",
        "Face \xF0\x9F\x98\x80", "Face \xEE\x80\x80", "Face \xC3(", "Face \xC3\xA9", "Face e", // alike in 4 units
        "Face \xC3", "Face \xC3\xA9t\xC3\xA9", "Face \xC3\xA9te", "Face \xC3\xA9t\xF0\x9F\x98\x80",
        "Anders Nakamura", "Anders Nakamura 2", "Anders Nakamurb", "Anders Nakamur", "Anders Nakamura\xC3\xA9",
        // differing past their first eight bytes, then alike again; each pair read lower name first
        "Kasper Oyelaran", "Kasper Oyelaram", "Jago Kilbrjde", "Jago Kilbride",
        "Kirp", "Kiro", // alike in three units: the fourth decides
        QByteArray(120, 'A'),               // cut: 99 A and the ellipsis
        QByteArray(99, 'A') + "B",          // 100 units, kept whole
        QByteArray(99, 'A'),
        combining,                          // cut before the D its marks belong to: "ABC…"
        "ABCE", "ABC", "ABCD",
        QByteArray(5000, 'x').replace("x", "\xC3\xA9"), // cut from a head of its bytes
        QByteArray(300, 'x').replace("x", "\xF0\x9F\x98\x80"), QByteArray(99, 'e') + "\xF0\x9F\x98\x80",
    };
    QStringList players;
    int id = 1;
    for (const QByteArray& n : names)
        players << QStringLiteral(R"(id="%1" position_int="7" name=")").arg(id++) + QString::fromLatin1(n.toHex()) + '"';
    QByteArray xml = board(players);
    for (const QByteArray& n : names) // the names' own bytes, past what QString would make of them
        xml.replace('"' + n.toHex() + '"', '"' + n + '"');

    read(QStringLiteral("leaderboard"), xml);
    QStringList expected;
    for (const QByteArray& n : names)
        expected << FeedLimits::name(QString::fromUtf8(n));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return QStringView(b).compare(a) < 0; });
    EXPECT_EQ(namesOf(fm->leaderboardArray()), expected);
    EXPECT_EQ(byId(fm->leaderboardArray(), int(names.indexOf(combining)) + 1)->playerName.toString(),
              QStringLiteral("ABC") + QChar(0x2026));

    // Equal names keep their reading order (the document's from its end), whatever else the run holds.
    read(QStringLiteral("leaderboard"),
         board({player(1, "Same", "3"), player(2, "Other", "3"), player(3, "Same", "3"), player(4, "Zed", "1"),
                player(5, "Same", "3"), player(6, "Other", "3")}));
    QList<int> ids;
    for (const auto& r : fm->leaderboardArray())
        ids << r.playerID;
    EXPECT_EQ(ids, (QList<int>{5, 3, 1, 6, 2, 4}));
}

// A player's attributes are taken by their exact names, the first of a name where one is written
// twice; names that begin, end or resemble a field's name fill nothing.
TEST_F(LeaderboardReaderTest, AttributesFillTheirFieldsByExactNameOnly) {
    const char* nearNames[] = {"i", "ids", "nam", "names", "Name", "positio", "position_", "position_in",
                               "position_ints", "positionint", "countr", "last_playe", "to", "tots",
                               "scor", "score_", "score_in", "scores", "hol", "r", "r0", "r5", "r12",
                               "rr", "xid", "p:x", "co", "la", "sc", "ho", "na",
                               // as long as a name read sixteen bytes at a time, and longer
                               "position_int_abc", "position_int_ab", "last_played_and_more",
                               "id0123456789abcd"};
    QStringList players;
    int id = 1;
    for (const char* n : nearNames)
        players << QStringLiteral(R"(id="%1" %2="42")").arg(id++).arg(QString::fromLatin1(n));
    // every field, in an order of its own, then each name again
    players << QStringLiteral(R"(r4="-1" r3="-2" r2="-3" r1="-4" hole="F" score="-9" tot="270" last_played="18" )"
                              R"(country="SWE" position="T3" position_int="3" name="Ole" id="900" )"
                              R"(id="901" name="Other" position_int="9" position="9" country="X" last_played="1" )"
                              R"(tot="1" score="+1" hole="1" r1="1" r2="1" r3="1" r4="1")");
    // UTF-8 is read in place; UTF-16 is converted first, and its names are read another way.
    for (const QByteArray& xml : {board(players), utf16Document(QString::fromUtf8(board(players)))}) {
        SCOPED_TRACE(xml.startsWith('<') ? "UTF-8" : "UTF-16");
        read(QStringLiteral("leaderboard"), xml);
        const LeaderboardList& rows = fm->leaderboardArray();
        ASSERT_EQ(rows.size(), std::size(nearNames) + 1);

        for (id = 1; id <= int(std::size(nearNames)); ++id) {
            const LeaderboardData* d = byId(rows, id);
            ASSERT_TRUE(d) << nearNames[id - 1];
            const QString what = QString::fromLatin1(nearNames[id - 1]);
            EXPECT_TRUE(d->playerName.isEmpty() && d->country.isEmpty() && d->currentRank.isEmpty())
                << qPrintable(what);
            EXPECT_EQ(d->currentPosition, 0) << qPrintable(what);
            EXPECT_EQ(d->numberOfHolesPlayed, 0) << qPrintable(what);
            EXPECT_TRUE(std::isnan(d->parRelativeScore)) << qPrintable(what);
            EXPECT_EQ(d->total, 0) << qPrintable(what);
            EXPECT_TRUE(d->hole.isEmpty() && d->tot.isEmpty() && d->scoreText.isEmpty()) << qPrintable(what);
            EXPECT_TRUE(d->roundData.round1.isEmpty() && d->roundData.round4.isEmpty()) << qPrintable(what);
        }
        const LeaderboardData* full = byId(rows, 900);
        ASSERT_TRUE(full);
        EXPECT_EQ(full->playerName, QStringLiteral("Ole"));
        EXPECT_EQ(full->country, QStringLiteral("SWE"));
        EXPECT_EQ(full->currentRank, QStringLiteral("T3"));
        EXPECT_EQ(full->currentPosition, 3);
        EXPECT_EQ(full->numberOfHolesPlayed, 18);
        EXPECT_EQ(full->tot, QStringLiteral("270"));
        EXPECT_EQ(full->scoreText, QStringLiteral("-9"));
        EXPECT_EQ(full->total, -9);
        EXPECT_EQ(full->hole, QStringLiteral("F"));
        EXPECT_EQ(full->roundData.round1, QStringLiteral("-4"));
        EXPECT_EQ(full->roundData.round2, QStringLiteral("-3"));
        EXPECT_EQ(full->roundData.round3, QStringLiteral("-2"));
        EXPECT_EQ(full->parRelativeScore, -1);
        EXPECT_EQ(byId(rows, 901), nullptr);    }
}

TEST_F(LeaderboardReaderTest, ArrowsCompareWithThePreviousReadWhicheverReaderItWas) {
    const QString lb = QStringLiteral("leaderboard");
    read(lb, board({player(1, "P1", "1"), player(2, "P2", "2"), player(3, "P3", "3"), player(4, "P4", "4"),
                    player(5, "P5", "5")}));
    for (const auto& r : fm->leaderboardArray())
        EXPECT_EQ(r.arrowFrame, QStringLiteral("same")) << qPrintable(r.playerName.toString()); // first read
    EXPECT_EQ(fm->positionArray(), (QList<int>{1, 2, 3, 4, 5}));

    read(lb, board({player(2, "P2", "1"), player(1, "P1", "2"), player(5, "P5", "3"), player(4, "P4", "4"),
                    player(6, "P6", "5")}));
    const LeaderboardList& rows = fm->leaderboardArray();
    EXPECT_EQ(arrowOf(rows, 2), QStringLiteral("up"));
    EXPECT_EQ(arrowOf(rows, 1), QStringLiteral("down"));
    EXPECT_EQ(arrowOf(rows, 5), QStringLiteral("up")); // 5th element before, 3rd now
    EXPECT_EQ(arrowOf(rows, 4), QStringLiteral("same"));
    EXPECT_EQ(arrowOf(rows, 6), QStringLiteral("same")); // not present before
    EXPECT_EQ(fm->positionArray(), (QList<int>{2, 1, 5, 4, 6}));

    // A Following read compares with that leaderboard read and replaces the order with every id.
    shell->followingArray = {4.0, 6.0};
    read(QStringLiteral("following"), board({player(4, "P4", "1"), player(2, "P2", "2"), player(6, "P6", "3"),
                                             player(1, "P1", "4"), player(5, "P5", "5")}));
    const LeaderboardList& following = fm->followingArray();
    EXPECT_EQ(arrowOf(following, 4), QStringLiteral("up"));
    EXPECT_EQ(arrowOf(following, 6), QStringLiteral("up"));
    EXPECT_EQ(fm->positionArray(), (QList<int>{4, 2, 6, 1, 5}));

    read(lb, board({player(5, "P5", "1"), player(4, "P4", "2")}));
    EXPECT_EQ(arrowOf(fm->leaderboardArray(), 5), QStringLiteral("up"));   // 4 -> 0
    EXPECT_EQ(arrowOf(fm->leaderboardArray(), 4), QStringLiteral("down")); // 0 -> 1
}

TEST_F(LeaderboardReaderTest, CutIsTakenFromThePlayerWithTheCutIdOnly) {
    const QString lb = QStringLiteral("leaderboard");
    struct Case {
        const char* what;
        QByteArray doc;
        int cutID;
        int cutScore;
    } cases[] = {
        {"cut player +1, +2", board({player(7, "A", "1"), QStringLiteral(R"(id="8" r1="+1" r2="+2")")}, "8"), 8, 2},
        {"no player of that id keeps the cut", board({player(7, "A", "1")}, "99"), 8, 2},
        {"no cut id keeps the cut", board({player(7, "A", "1")}), 8, 2},
        {"a fraction is dropped", board({QStringLiteral(R"(id="9" r1="-1.5")")}, "9"), 9, -1},
        {"an unset score gives 0", board({QStringLiteral(R"(id="10" r1="" r2="")")}, "10"), 10, 0},
        {"a score that is not a number gives 0", board({QStringLiteral(R"(id="11" r1="x")")}, "11"), 11, 0},
        {"too large for an int gives 0", board({QStringLiteral(R"(id="12" r1="9e99")")}, "12"), 12, 0},
        {"cut id 0 never matches a player without id",
         board({QStringLiteral(R"(name="no id" r1="+3")")}, "0"), 12, 0},
        {"an unreadable cut id is no cut", board({QStringLiteral(R"(name="no id" r1="+3")")}, "soon"), 12, 0},
    };
    for (const Case& c : cases) {
        read(lb, c.doc);
        EXPECT_EQ(shell->cutID, c.cutID) << c.what;
        EXPECT_EQ(shell->cutScore, c.cutScore) << c.what;
    }

    // A Following read never touches the cut.
    shell->followingArray = {13.0};
    read(QStringLiteral("following"), board({QStringLiteral(R"(id="13" r1="+5")")}, "13"));
    EXPECT_EQ(shell->cutID, 12);
    EXPECT_EQ(fm->followingArray().size(), 1);
}

TEST_F(LeaderboardReaderTest, FollowingKeepsOnlyFollowedPlayersAndLeavesTheLeaderboardStateAlone) {
    read(QStringLiteral("leaderboard"),
         board({player(1, "P1", "1"), player(2, "P2", "2"), player(3, "P3", "3")}, "3"));
    EXPECT_EQ(fm->_followPlayerLeaderBoard, (QList<int>{3, 2, 1})); // reverse document order
    EXPECT_TRUE(LeaderboardReaderTestAccess::inLeaderBoard(*fm, 2));
    EXPECT_FALSE(LeaderboardReaderTestAccess::inLeaderBoard(*fm, 4));
    const QVariantList info = shell->championshipInfoArray;
    const int cutID = shell->cutID;

    shell->followingArray = {2.0, 5.0, 99.0};
    read(QStringLiteral("following"),
         board({player(5, "P5", "2"), player(1, "P1", "1"), player(2, "P2", "3"), player(4, "P4", "4")}, "4",
               QStringLiteral(R"(TournamentName="Other" last_updated="2011-07-17T09:00:00" CurrentRound="4")")));
    EXPECT_EQ(namesOf(fm->followingArray()), (QStringList{"P2", "P5"}));
    ASSERT_FALSE(controller->calls.empty());
    EXPECT_EQ(lastCall().op, QStringLiteral("updateLeaderboard"));
    EXPECT_EQ(lastCall().arg, QStringLiteral("following"));
    EXPECT_TRUE(lastCall().flag);
    EXPECT_EQ(lastCall().list, &fm->followingArray()); // the cache itself
    // Untouched by a Following read: no followed-list check, info and cut. The board's ids are
    // the field the picker offers, so they follow this read.
    EXPECT_EQ(shell->followingArray, (QList<double>{2.0, 5.0, 99.0}));
    EXPECT_EQ(fm->_followPlayerLeaderBoard, (QList<int>{4, 2, 1, 5}));
    EXPECT_EQ(shell->championshipInfoArray, info);
    EXPECT_EQ(shell->cutID, cutID);
    EXPECT_EQ(fm->leaderboardArray().size(), 3);

    // No followed player in the feed: an empty list still reaches the Following page.
    shell->followingArray = {42.0};
    read(QStringLiteral("following"), board({player(1, "P1", "1")}));
    EXPECT_TRUE(fm->followingArray().isEmpty());
    EXPECT_EQ(lastCall().op, QStringLiteral("updateLeaderboard"));
    EXPECT_EQ(lastCall().rows, 0);
    EXPECT_TRUE(lastCall().flag);

    // A leaderboard read keeps followed ids that are not in its field.
    shell->followingArray = {2.0, 5.0, 99.0};
    read(QStringLiteral("leaderboard"), board({player(5, "P5", "1"), player(2, "P2", "2")}));
    EXPECT_EQ(shell->followingArray, (QList<double>{2.0, 5.0, 99.0}));
    EXPECT_FALSE(LeaderboardReaderTestAccess::inLeaderBoard(*fm, 1));
}

// No single publication can undo a follow, and reading one writes nothing to the store: the
// followed players a bad board lacks come back on the Following page with the next good board.
TEST_F(LeaderboardReaderTest, NoBadPublicationUndoesAFollowOrWritesTheStore) {
    auto store = std::make_shared<rt::MemoryStore>();
    platform->setStore(store);
    shell->followingArray = {2.0, 5.0, 7.0};
    shell->updateMyPlayersCookie();
    const int writes = store->writeCount();
    const QByteArray good = board({player(2, "P2", "1"), player(5, "P5", "2"), player(7, "P7", "3"), player(9, "P9", "4")});
    const struct {
        const char* what;
        QByteArray doc;
    } bad[] = {
        {"a board of one player", board({player(9, "P9", "1")})},
        {"changed ids", board({player(102, "P2", "1"), player(105, "P5", "2"), player(107, "P7", "3")})},
        {"missing attributes", board({QStringLiteral(R"(name="P2")"), QStringLiteral(R"(name="P5")")})},
        {"duplicate ids", board({player(5, "P2", "1"), player(5, "P5", "2"), player(5, "P7", "3")})},
        {"unreadable ids", board({QStringLiteral(R"(id="1e30")"), QStringLiteral(R"(id="NaN")")})},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        read(QStringLiteral("leaderboard"), c.doc);
        EXPECT_EQ(shell->followingArray, (QList<double>{2.0, 5.0, 7.0}));
        read(QStringLiteral("leaderboard"), good);
        read(QStringLiteral("following"), good);
        EXPECT_EQ(namesOf(fm->followingArray()), (QStringList{"P7", "P5", "P2"}));
    }
    EXPECT_EQ(store->writeCount(), writes) << "leaderboard reads never write an unchanged list";
    EXPECT_EQ(store->value("myplayers", "/", "myplayersstr").toString(), "2,5,7");

    // An id followed twice is one follow: the check keeps the first, and the store already has it so.
    shell->followingArray = {2.0, 5.0, 2.0, 7.0};
    read(QStringLiteral("leaderboard"), good);
    EXPECT_EQ(shell->followingArray, (QList<double>{2.0, 5.0, 7.0}));
    EXPECT_EQ(store->writeCount(), writes);
}

TEST_F(LeaderboardReaderTest, ChampionshipInfoComesFromTheRootAndTheSettings) {
    shell->championship_status = QStringLiteral("Round 3 - live scoring");
    read(QStringLiteral("leaderboard"),
         board({player(1, "P1", "1")}, QString(),
               QStringLiteral(R"(TournamentName="The Fenmark Championship" last_updated="2011-07-16T11:05:42" CurrentRound="3")")));
    const QVariantList& info = shell->championshipInfoArray;
    ASSERT_EQ(info.size(), 4);
    EXPECT_EQ(info[0].toString(), QStringLiteral("The Fenmark Championship"));
    EXPECT_EQ(info[1].toDateTime(), QDateTime(QDate(2011, 7, 16), QTime(11, 5, 42), QTimeZone::utc()));
    EXPECT_EQ(info[2].toString(), QStringLiteral("3"));
    EXPECT_EQ(info[3].toString(), QStringLiteral("Round 3 - live scoring"));
    EXPECT_EQ(lastCall().op, QStringLiteral("updateLeaderboard"));
    EXPECT_EQ(lastCall().arg, QStringLiteral("leaderboard"));
    EXPECT_FALSE(lastCall().flag);
    EXPECT_EQ(lastCall().list, &fm->leaderboardArray());

    // An unreadable date is an invalid one, not a failed read.
    read(QStringLiteral("leaderboard"), board({player(1, "P1", "1")}, QString(), QStringLiteral(R"(last_updated="soon")")));
    ASSERT_EQ(shell->championshipInfoArray.size(), 4);
    EXPECT_FALSE(shell->championshipInfoArray[1].toDateTime().isValid());
    EXPECT_EQ(shell->championshipInfoArray[0].toString(), QString());
}

TEST_F(LeaderboardReaderTest, SampleMidChampionshipReadsTheWholeFieldInOrderWithTheCut) {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    ASSERT_TRUE(server.isReady()) << qPrintable(server.errorString());
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    server.setNow(server.calendar().at(0, QTime(12, 0)));
    ASSERT_EQ(server.state(), feedserver::ChampionshipState::Mid);
    const auto reply = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("Leaderboard"))->urlPath);
    ASSERT_EQ(reply.status, 200);

    read(QStringLiteral("leaderboard"), reply.body);
    const LeaderboardList& rows = fm->leaderboardArray();
    ASSERT_EQ(rows.size(), 156);
    EXPECT_EQ(shell->cutID, 30179);
    EXPECT_EQ(shell->cutScore, 6); // Hale Ibbotson
    EXPECT_EQ(fm->_followPlayerLeaderBoard.size(), 156);
    EXPECT_EQ(fm->_followPlayerLeaderBoard.front(), 20560); // the last player of the document
    EXPECT_EQ(shell->championshipInfoArray.value(0).toString(), QStringLiteral("The Fenmark Championship"));
    EXPECT_TRUE(shell->championshipInfoArray.value(1).toDateTime().isValid());

    // Shown from the end: position ascending, then name ascending, every row once.
    QStringList shown;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        shown << it->playerName.toString();
    EXPECT_EQ(shown.mid(0, 3), (QStringList{"Anders Nakamura", "Ivo Holloway", "Lorne Sandoval"}));
    EXPECT_EQ(shown.back(), QStringLiteral("Jory Penhallow"));
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const LeaderboardData& a = rows[i - 1];
        const LeaderboardData& b = rows[i];
        EXPECT_TRUE(a.currentPosition > b.currentPosition ||
                    (a.currentPosition == b.currentPosition && a.playerName.toString() >= b.playerName.toString()))
            << qPrintable(a.playerName.toString()) << " before " << qPrintable(b.playerName.toString());
    }
    const LeaderboardData* cut = byId(rows, 30179);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->currentPosition, 80);
    EXPECT_EQ(cut->parRelativeScore, 6);
    // Rows below the cut are those scoring over the cut player; the missed-cut players are among them.
    const auto below = std::count_if(rows.begin(), rows.end(),
                                     [&](const auto& r) { return r.parRelativeScore > shell->cutScore; });
    EXPECT_GT(below, 0);
    const LeaderboardData* missed = byId(rows, 20560);
    ASSERT_TRUE(missed);
    EXPECT_EQ(missed->currentRank, QStringLiteral("MC"));
    EXPECT_GT(missed->parRelativeScore, shell->cutScore);
}

// Documents without players arrive through the load, and take the failure route with its cache.
TEST_F(LeaderboardReaderTest, DocumentWithoutPlayersHandsTheCacheAgainOrShowsThePanel) {
    loadConfig();
    struct Case {
        const char* what;
        QString override_;
        QByteArray good;     // read first, to fill the cache; empty for none
        QByteArray empty;
        QString op;          // what reaches the screens
        QString arg;
    } cases[] = {
        {"leaderboard, nothing cached", QString(), {}, board({}), "panel", "leaderboard"},
        {"leaderboard, empty reply", QStringLiteral("leaderboard"), {}, QByteArray(), "panel", "leaderboard"},
        {"following, nothing cached", QStringLiteral("following"), {}, board({}), "panel", "followingPlayerError"},
        {"leaderboard, cached", QString(), board({player(1, "P1", "1"), player(2, "P2", "2")}),
         QByteArray("<tournament/>"), "updateLeaderboard", "leaderboard"},
        {"following, cached", QStringLiteral("following"), board({player(1, "P1", "1"), player(2, "P2", "2")}),
         board({}), "updateLeaderboard", "following"},
    };
    shell->followingArray = {1.0, 2.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeedsManagerTestAccess::leaderboard(*fm).clear();
        FeedsManagerTestAccess::following(*fm).clear();
        if (!c.good.isEmpty()) {
            net->setBody(LEADERBOARD_URL, c.good);
            fm->_getFeedURL(QStringLiteral("leaderboard"), true, QString(), c.override_);
            wait(10);
        }
        const LeaderboardList& cache = c.override_ == u"following" ? fm->followingArray() : fm->leaderboardArray();
        const qsizetype cached = cache.size();
        const QList<int> positions = fm->positionArray();
        controller->calls.clear();
        panel->keys.clear();

        net->setBody(LEADERBOARD_URL, c.empty);
        fm->_getFeedURL(QStringLiteral("leaderboard"), true, QString(), c.override_);
        wait(10);

        EXPECT_EQ(fm->positionArray(), positions);
        EXPECT_EQ(cache.size(), cached);
        if (c.op == u"panel") {
            EXPECT_EQ(panel->keys, QStringList{c.arg});
            EXPECT_TRUE(controller->calls.empty());
        } else {
            EXPECT_TRUE(panel->keys.isEmpty());
            ASSERT_EQ(controller->calls.size(), 1u);
            EXPECT_EQ(controller->calls[0].op, c.op);
            EXPECT_EQ(controller->calls[0].arg, c.arg);
            EXPECT_EQ(controller->calls[0].rows, 2);
            EXPECT_EQ(controller->calls[0].list, &cache);
        }
    }
}

TEST_F(LeaderboardReaderTest, LandscapeReaderTakesTheWideTableFields) {
    loadConfig(configXml(QStringLiteral("2011-07-14T10:00:00")));
    shell->cutID = 0;
    net->setBody(LEADERBOARD_URL,
                 board({QStringLiteral(R"(id="1" name="A" position_int="" score_int="-4" tot="140" hole="13:50" score="-12" r1="+1")"),
                        QStringLiteral(R"(id="2" name="B" position_int="2" score_int="x" tot="")")},
                       "1"));
    fm->_getFeedURL(QStringLiteral("leaderboard"), true, QString(), QStringLiteral("leaderboardLandscape"));
    wait(10);

    const LeaderboardList& rows = fm->leaderboardArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(namesOf(rows), (QStringList{"B", "A"}));
    const LeaderboardData* a = byId(rows, 1);
    EXPECT_EQ(a->currentPosition, 0);
    EXPECT_EQ(a->parRelativeScore, -4);
    EXPECT_EQ(a->total, 140);
    EXPECT_EQ(a->hole, QString());
    EXPECT_EQ(a->tot, QString());
    EXPECT_EQ(a->scoreText, QString());
    EXPECT_EQ(a->roundData.round1, QStringLiteral("+1"));
    const LeaderboardData* b = byId(rows, 2);
    EXPECT_TRUE(std::isnan(b->parRelativeScore));
    EXPECT_EQ(b->total, 0);
    EXPECT_EQ(shell->cutID, 0); // no cut from this reader
    // The date is the feed's stamp at its request, not the document's.
    ASSERT_EQ(shell->championshipInfoArray.size(), 4);
    EXPECT_EQ(shell->championshipInfoArray[1].toDateTime(),
              QDateTime(QDate(2011, 7, 14), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(fm->_followPlayerLeaderBoard, (QList<int>{2, 1}));
}

TEST(LeaderboardSortByHole, StartingTimesBeforeHoleCountsThenPosition) {
    struct Case {
        const char* hole;
        double value;
    } holes[] = {{"13:45", -1345}, {"9:05", -905}, {"12", 12}, {"", 0}, {"F", NaN}, {"1:2:3", -123}};
    for (const Case& c : holes)
        expectNumber(LeaderboardReaderTestAccess::formatHoleForSort(QString::fromUtf8(c.hole)), c.value,
                     QStringLiteral("hole '%1'").arg(c.hole));

    LeaderboardList texts; // keeps the records' texts
    LeaderboardData early, late, holeA, holeB;
    early.hole = texts.keep(u"08:10");
    late.hole = texts.keep(u"13:45");
    holeA.hole = holeB.hole = texts.keep(u"12");
    holeA.currentPosition = 3;
    holeB.currentPosition = 1;
    EXPECT_LT(LeaderboardReaderTestAccess::sortByHole(late, early), 0); // -1345 before -810
    EXPECT_LT(LeaderboardReaderTestAccess::sortByHole(early, holeA), 0);
    EXPECT_GT(LeaderboardReaderTestAccess::sortByHole(holeA, late), 0);
    EXPECT_LT(LeaderboardReaderTestAccess::sortByHole(holeA, holeB), 0); // equal holes: by position
    EXPECT_GT(LeaderboardReaderTestAccess::sortByHole(holeB, holeA), 0);
}

} // namespace
