// The sample championship as a fan meets it: one course, the app's own built-in table, and one set of
// rounds from which every card, total, position, hole statistic and the playoff follow.
#include "Http.h"

#include "app/views/CourseView.h"
#include "feedserver/SampleLayout.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace feedserver::test {
namespace {

// The using declaration makes the inherited _courseTable callable from the tests. It is called on
// the type itself, so no view has to be created.
struct Table : fenmark::CourseView {
    using CourseView::_courseTable;
};

struct Hole {
    int par = 0, yards = 0;
};

// The built-in table's holes, 1 to 18 (index 0 unused).
std::vector<Hole> builtInCourse() {
    // Anchored at both ends, so the entry must be nothing but this text: "410 Yards | Par 4" gives
    // yards 410 and par 4.
    static const QRegularExpression line(QStringLiteral("^(\\d+) Yards \\| Par (\\d)$"));
    std::vector<Hole> holes(19);
    for (int n = 1; n <= 18; ++n) {
        // An entry without a second element gives an empty string, which fails the match; the hole
        // is then stored as par 0 and 0 yards and the loop goes on.
        const auto m = line.match(Table::_courseTable(QStringLiteral("Hole%1").arg(n)).value(1));
        EXPECT_TRUE(m.hasMatch()) << n;
        holes[n] = {m.captured(2).toInt(), m.captured(1).toInt()};
    }
    return holes;
}

// The form expected of scores to par: 3 gives "+3", 0 gives "0" and -2 gives "-2".
QString signedText(int v) { return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v); }

// The arrays are indexed by round number, so index 0 stays zero. A round not started also has
// toPar 0, the same as a round level with par, so played must be asked to tell them apart.
struct Card {
    // Per round (1 to 4): strokes and score to par of the holes played, how many were played.
    int strokes[5] = {}, toPar[5] = {}, played[5] = {};
    int totalStrokes() const { return strokes[1] + strokes[2] + strokes[3] + strokes[4]; }
    int totalToPar() const { return toPar[1] + toPar[2] + toPar[3] + toPar[4]; }
};

// One server serves the whole suite, and its clock keeps the last value given to it. Each test
// therefore calls at() before it reads a feed, so that it does not depend on the state the
// previous test left behind.
class SampleChampionship : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<FeedServer>(sampleRoot());
        ASSERT_TRUE(server->isReady()) << qPrintable(server->errorString());
        server->setBaseDate(fixedBase());
    }
    static void TearDownTestSuite() { server.reset(); }

    // The state is not set but follows from the clock, so the closing assertion proves that the
    // chosen moment really falls in it. Playoff is taken one minute after the championship ends,
    // and Final at the exact end of the playoff, which must already count as over.
    static void at(ChampionshipState state) {
        const SampleCalendar cal = server->calendar();
        switch (state) {
        case ChampionshipState::Pre: server->setNow(cal.at(-3, QTime(12, 0))); break;
        case ChampionshipState::Mid: server->setNow(cal.at(0, QTime(12, 0))); break;
        case ChampionshipState::Playoff: server->setNow(cal.championshipEnd().addSecs(60)); break;
        case ChampionshipState::Final: server->setNow(cal.playoffEnd()); break;
        }
        ASSERT_EQ(server->state(), state);
    }
    // Asks the server object directly, without HTTP. Failed checks do not stop the load, so the
    // caller still receives a document, perhaps an empty one. Nodes taken from it point into it,
    // so the returned pointer must be kept as long as they are used.
    static std::shared_ptr<pugi::xml_document> load(const QString& path, const QString& query = {}) {
        const FeedServer::Reply reply = server->get(path, QUrlQuery(query));
        EXPECT_EQ(reply.status, 200) << qPrintable(path) << "?" << qPrintable(query);
        auto doc = std::make_shared<pugi::xml_document>();
        EXPECT_TRUE(doc->load_buffer(reply.body.constData(), size_t(reply.body.size())));
        return doc;
    }
    // Document order matters: the tests pick settings out by index, and one that is absent reads
    // as an empty string through value().
    static QStringList settings() {
        QStringList v;
        const auto doc = load(SampleLayout::configPath(), SampleLayout::configQuery());
        for (pugi::xml_node s : doc->document_element().child("settings").children("setting"))
            v << s.attribute("value").value();
        return v;
    }
    // Every player's card from the scorecard feed, checked hole by hole against the course.
    static std::map<QString, Card> cards(const pugi::xml_document& board, const std::vector<Hole>& course) {
        std::map<QString, Card> out;
        for (pugi::xml_node p : board.document_element().child("leaderboard").children("player")) {
            const QString id = p.attribute("id").value();
            SCOPED_TRACE(id.toStdString());
            const auto doc = load(QStringLiteral("/feeds/statistics.xml"), QStringLiteral("playerID=") + id);
            const pugi::xml_node top = doc->document_element();
            int n = 0;
            for (pugi::xml_node h : top.child("course").children("hole")) {
                ++n;
                EXPECT_EQ(h.attribute("no").as_int(), n);
                // The upper bound keeps the index inside course if the feed lists more than 18
                // holes; the count after the loop reports that case.
                EXPECT_EQ(h.attribute("par").as_int(), course[std::min(n, 18)].par) << "hole " << n;
            }
            EXPECT_EQ(n, 18);
            Card card;
            for (pugi::xml_node r : top.child("scores").children("round")) {
                const int round = r.attribute("no").as_int();
                EXPECT_TRUE(round >= 1 && round <= 4);
                int hole = 0;
                for (pugi::xml_node s : r.children("score")) {
                    ++hole;
                    // Scores must run from hole 1 without a gap, so the running count doubles as
                    // the number of holes played.
                    EXPECT_EQ(s.attribute("hole").as_int(), hole);
                    const int strokes = s.attribute("strokes").as_int();
                    EXPECT_EQ(QString(s.attribute("topar").value()), signedText(strokes - course[hole].par));
                    card.strokes[round] += strokes;
                    card.toPar[round] += strokes - course[hole].par;
                }
                card.played[round] = hole;
                EXPECT_EQ(r.attribute("holesplayed").as_int(), hole);
                EXPECT_EQ(r.attribute("strokes").as_int(), card.strokes[round]);
                EXPECT_EQ(QString(r.attribute("totaltopar").value()), signedText(card.toPar[round]));
                EXPECT_EQ(QString(r.attribute("status").value()), hole == 18 ? "Complete" : "In progress");
            }
            out[id] = card;
        }
        return out;
    }

    static inline std::unique_ptr<FeedServer> server;
};

TEST_F(SampleChampionship, TheBuiltInCourseIsTheCourseOfEveryFeed) {
    const std::vector<Hole> course = builtInCourse();
    int par = 0, yards = 0;
    for (int n = 1; n <= 18; ++n) {
        par += course[n].par;
        yards += course[n].yards;
    }
    EXPECT_EQ(Table::_courseTable(QStringLiteral("course")).value(1),
              QStringLiteral("Total Yards: %1 | Total Par %2").arg(yards).arg(par));

    for (ChampionshipState state :
         {ChampionshipState::Pre, ChampionshipState::Mid, ChampionshipState::Playoff, ChampionshipState::Final}) {
        SCOPED_TRACE(SampleLayout::stateName(state).toStdString());
        at(state);
        const auto holes = load(QStringLiteral("/feeds/holes.xml"));
        const pugi::xml_node c = holes->document_element().child("course");
        EXPECT_EQ(c.attribute("par").as_int(), par);
        int n = 0;
        for (pugi::xml_node h : c.children("hole")) {
            ++n;
            ASSERT_LE(n, 18);
            EXPECT_EQ(h.attribute("no").as_int(), n);
            EXPECT_EQ(h.attribute("par").as_int(), course[n].par) << "hole " << n;
            EXPECT_EQ(h.attribute("yards").as_int(), course[n].yards) << "hole " << n;
        }
        EXPECT_EQ(n, 18);

        // The hole statistics count exactly the scores on the cards.
        const auto board = load(QStringLiteral("/feeds/leaderboard.xml"));
        const std::map<QString, Card> all = cards(*board, course);
        // A player listed twice would collapse into one map entry, so the size shows that there
        // are 156 distinct players.
        ASSERT_EQ(all.size(), 156u);
        int scores[19][5] = {}, strokes[19] = {}, counted[19] = {};
        for (const auto& [id, card] : all) {
            // Card only keeps sums per round, so the feed is read again to sort the same scores by
            // hole.
            const auto doc = load(QStringLiteral("/feeds/statistics.xml"), QStringLiteral("playerID=") + id);
            for (pugi::xml_node r : doc->document_element().child("scores").children("round"))
                for (pugi::xml_node s : r.children("score")) {
                    const int h = std::clamp(s.attribute("hole").as_int(), 1, 18), v = s.attribute("strokes").as_int();
                    // Differences from par of -2 to 2 become indexes 0 to 4, with the ends open: 3
                    // on a par 4 gives 1, a birdie; 7 on a par 4 is capped at +2 and gives 4,
                    // counted with the double bogeys.
                    const int d = std::clamp(v - course[h].par, -2, 2) + 2;
                    ++scores[h][d];
                    strokes[h] += v;
                    ++counted[h];
                }
        }
        n = 0;
        for (pugi::xml_node h : c.children("hole")) {
            ++n;
            const pugi::xml_node st = h.child("stats");
            EXPECT_EQ(st.attribute("Eagles").as_int(), scores[n][0]) << "hole " << n;
            EXPECT_EQ(st.attribute("Birdies").as_int(), scores[n][1]) << "hole " << n;
            EXPECT_EQ(st.attribute("Par").as_int(), scores[n][2]) << "hole " << n;
            EXPECT_EQ(st.attribute("Bogeys").as_int(), scores[n][3]) << "hole " << n;
            EXPECT_EQ(st.attribute("DBogey").as_int(), scores[n][4]) << "hole " << n;
            // A hole nobody has played yet is expected to show its par as the average. The
            // tolerance of 0.005 leaves room for rounding to two decimals, such as 4.128 shown as
            // 4.13.
            const double average = counted[n] ? double(strokes[n]) / counted[n] : course[n].par;
            EXPECT_NEAR(st.attribute("Average").as_double(), average, 0.005) << "hole " << n;
        }
    }

    // The playoff is played over holes of the same course.
    for (ChampionshipState state : {ChampionshipState::Playoff, ChampionshipState::Final}) {
        at(state);
        const auto doc = load(QStringLiteral("/feeds/playoff.xml"));
        const pugi::xml_node playoff = doc->document_element().child("playoff");
        ASSERT_TRUE(playoff);
        std::map<int, int> parOf; // playoff hole number -> par
        for (pugi::xml_node h : playoff.child("holes").children("hole")) {
            // Two numberings meet here: course_hole points into the course, while no is the hole's
            // number in the playoff and is what the players' scores refer to.
            const Hole& hole = course[h.attribute("course_hole").as_int()];
            EXPECT_EQ(h.attribute("par").as_int(), hole.par);
            EXPECT_EQ(h.attribute("yards").as_int(), hole.yards);
            // Adding 0.5 before the cut to int rounds to the nearest metre: 400 yards are 365.76
            // m, and 366.26 becomes 366.
            EXPECT_EQ(h.attribute("metres").as_int(), int(hole.yards * 0.9144 + 0.5));
            parOf[h.attribute("no").as_int()] = hole.par;
        }
        for (pugi::xml_node p : playoff.child("players").children("player"))
            for (pugi::xml_node s : p.children("score"))
                EXPECT_EQ(s.attribute("topar").as_int(), s.attribute("score").as_int() - parOf[s.attribute("hole_no").as_int()]);
    }
}

TEST_F(SampleChampionship, TotalsAndPositionsFollowFromTheRounds) {
    const std::vector<Hole> course = builtInCourse();
    // The checks below require some players who made the cut and some who missed it, so a state
    // can stand in this list only if the cut has been made by then.
    for (ChampionshipState state : {ChampionshipState::Mid, ChampionshipState::Playoff, ChampionshipState::Final}) {
        SCOPED_TRACE(SampleLayout::stateName(state).toStdString());
        at(state);
        const auto board = load(QStringLiteral("/feeds/leaderboard.xml"));
        const std::map<QString, Card> all = cards(*board, course);
        const int round = board->document_element().attribute("CurrentRound").as_int();
        QList<int> madeCut;          // total to par of the players who made the cut
        QList<int> made36, missed36; // 36-hole scores of those who made it and of those who missed it
        for (pugi::xml_node p : board->document_element().child("leaderboard").children("player")) {
            const Card& c = all.at(p.attribute("id").value());
            // A round not begun must have an empty field, while one level with par so far shows
            // "0".
            for (int r = 1; r <= 4; ++r)
                EXPECT_EQ(QString(p.attribute(QStringLiteral("r%1").arg(r).toLatin1().constData()).value()),
                          c.played[r] ? signedText(c.toPar[r]) : QString())
                    << p.attribute("name").value() << " round " << r;
            EXPECT_EQ(p.attribute("tot").as_int(), c.totalStrokes());
            EXPECT_EQ(QString(p.attribute("score").value()),
                      c.totalToPar() == 0 ? QStringLiteral("Par") : signedText(c.totalToPar()));
            EXPECT_EQ(p.attribute("last_played").as_int(), c.played[round]);
            if (QString(p.attribute("position").value()) == "MC") {
                missed36 << c.toPar[1] + c.toPar[2];
                EXPECT_EQ(c.played[3] + c.played[4], 0);
            } else {
                madeCut << c.totalToPar();
                made36 << c.toPar[1] + c.toPar[2];
            }
        }
        ASSERT_FALSE(madeCut.isEmpty());
        ASSERT_FALSE(missed36.isEmpty());
        // Lower is better, so the worst score that made the cut must beat the best that missed it.
        // The strict comparison means a tie on the cut line cannot be split: with +3 the last one
        // in, the first one out is +4 or worse.
        EXPECT_LT(*std::max_element(made36.begin(), made36.end()), *std::min_element(missed36.begin(), missed36.end()))
            << "the cut falls between the two";

        // Positions: one more than the players ahead; a T when shared. A decided playoff splits its tie.
        const bool decided = state == ChampionshipState::Final;
        int previous = 0;
        for (pugi::xml_node p : board->document_element().child("leaderboard").children("player")) {
            const QString position = p.attribute("position").value();
            if (position == "MC")
                continue;
            const int score = all.at(p.attribute("id").value()).totalToPar();
            // With totals -8, -5, -5 and -3, a player on -5 has 1 ahead and 2 on the score, giving
            // "T2"; the player on -3 has 3 ahead, giving "4". Players marked MC are not counted.
            const int ahead = int(std::count_if(madeCut.begin(), madeCut.end(), [&](int s) { return s < score; }));
            const int same = int(madeCut.count(score));
            const int positionInt = p.attribute("position_int").as_int();
            EXPECT_GE(positionInt, previous) << "the board runs from the top";
            previous = positionInt;
            // Playoff strokes are not part of the totals, so the players who were tied still share
            // the lowest score. The winner's "1" and the others' "2", or "T2" when three or more
            // were tied, are both accepted here; who holds which is checked in the playoff test.
            if (decided && ahead == 0) {
                EXPECT_TRUE(position == "1" || position == (same > 2 ? "T2" : "2")) << qPrintable(position);
                continue;
            }
            EXPECT_EQ(positionInt, ahead + 1) << p.attribute("name").value();
            EXPECT_EQ(position, same > 1 ? QStringLiteral("T%1").arg(ahead + 1) : QString::number(ahead + 1));
        }
    }
}

TEST_F(SampleChampionship, ThePlayoffIsPlayedThenDecidedAndEveryFeedAgrees) {
    // Collects positions by number up to 2, which covers both the tie for first and, once decided,
    // the winner and the beaten players.
    auto leaders = [](const pugi::xml_document& board) {
        std::map<QString, QString> out; // id -> position
        for (pugi::xml_node p : board.document_element().child("leaderboard").children("player"))
            if (p.attribute("position_int").as_int() <= 2 && QString(p.attribute("position").value()) != "MC")
                out[p.attribute("id").value()] = p.attribute("position").value();
        return out;
    };
    // A player enters the map with the first score found, so its size counts only those with at
    // least one playoff score.
    auto playoffPlayers = [](const pugi::xml_node& playoff) {
        std::map<QString, int> strokes; // id -> playoff strokes
        for (pugi::xml_node p : playoff.child("players").children("player"))
            for (pugi::xml_node s : p.children("score"))
                strokes[p.attribute("id").value()] += s.attribute("score").as_int();
        return strokes;
    };

    // In progress: tied first, the button offered, every hole so far halved.
    at(ChampionshipState::Playoff);
    QStringList v = settings();
    EXPECT_EQ(v.value(8), "true");
    EXPECT_EQ(v.value(1), "Playoff in progress");
    auto board = load(QStringLiteral("/feeds/leaderboard.xml"));
    auto doc = load(QStringLiteral("/feeds/playoff.xml"));
    pugi::xml_node playoff = doc->document_element().child("playoff");
    EXPECT_STREQ(playoff.attribute("status").value(), "In progress");
    EXPECT_STREQ(playoff.attribute("winner").value(), "");
    std::map<QString, int> inPlayoff = playoffPlayers(playoff);
    ASSERT_GE(inPlayoff.size(), 2u);
    std::map<QString, QString> top = leaders(*board);
    std::map<QString, QString> tiedFirst;
    for (const auto& [id, position] : top)
        if (position == "T1")
            tiedFirst[id] = position;
    EXPECT_EQ(tiedFirst.size(), inPlayoff.size());
    for (const auto& [id, strokes] : inPlayoff) {
        EXPECT_TRUE(tiedFirst.count(id)) << qPrintable(id);
        EXPECT_EQ(strokes, inPlayoff.begin()->second) << "halved so far";
    }
    const int holesSoFar = playoff.child("holes").attribute("count").as_int();

    // Complete: the winner first, the others second, no button for a playoff no longer played.
    at(ChampionshipState::Final);
    v = settings();
    EXPECT_EQ(v.value(8), "false");
    EXPECT_EQ(v.value(1), "Final result");
    board = load(QStringLiteral("/feeds/leaderboard.xml"));
    doc = load(QStringLiteral("/feeds/playoff.xml"));
    playoff = doc->document_element().child("playoff");
    EXPECT_STREQ(playoff.attribute("status").value(), "Complete");
    // The playoff was level at the earlier moment, so at least one more hole is needed to decide
    // it.
    EXPECT_GT(playoff.child("holes").attribute("count").as_int(), holesSoFar);
    const std::map<QString, int> decided = playoffPlayers(playoff);
    ASSERT_EQ(decided.size(), inPlayoff.size()) << "the same players";
    top = leaders(*board);
    // Stays empty when no player has position "1"; the assertion after the loop then ends the test
    // before decided.at() could throw.
    QString winnerId;
    for (pugi::xml_node p : board->document_element().child("leaderboard").children("player"))
        if (QString(p.attribute("position").value()) == "1") {
            EXPECT_STREQ(p.attribute("name").value(), playoff.attribute("winner").value());
            winnerId = p.attribute("id").value();
        }
    ASSERT_TRUE(decided.count(winnerId)) << "the winner came out of the playoff";
    for (const auto& [id, strokes] : decided) {
        EXPECT_TRUE(inPlayoff.count(id));
        if (id == winnerId)
            continue;
        EXPECT_LT(decided.at(winnerId), strokes) << "fewest strokes wins";
        EXPECT_EQ(top[id], decided.size() > 2 ? "T2" : "2");
    }
}

TEST_F(SampleChampionship, NoStoryReportsARoundBeforeItIsPlayed) {
    auto dates = [] {
        QList<QDateTime> out;
        const auto doc = load(QStringLiteral("/feeds/news.xml"));
        for (pugi::xml_node item : doc->document_element().children("item")) {
            // The pattern has no seconds and no zone, and the whole text must match it, so the
            // feed's times are read as bare wall-clock times. The C locale fixes English day and
            // month names whatever the machine's language.
            const QDateTime t = QLocale::c().toDateTime(QString(item.child("pubDate").text().get()),
                                                        QStringLiteral("ddd, dd MMM yyyy HH:mm"));
            EXPECT_TRUE(t.isValid()) << item.child("pubDate").text().get();
            // The time parsed above carries the machine's own zone; rebuilding it with the venue's
            // zone makes the comparisons below independent of where the test runs.
            out << QDateTime(t.date(), t.time(), SampleCalendar::venueZone());
        }
        return out;
    };
    at(ChampionshipState::Pre);
    const QList<QDateTime> before = dates();
    EXPECT_FALSE(before.isEmpty());
    for (const QDateTime& t : before)
        EXPECT_LT(t, server->calendar().championshipStart()) << qPrintable(t.toString(Qt::ISODate));
    at(ChampionshipState::Mid);
    const QList<QDateTime> during = dates();
    // Without this check of the growth, the date check below would also pass if no round report
    // had appeared at all.
    EXPECT_GT(during.size(), before.size()) << "the round reports join the list";
    for (const QDateTime& t : during)
        EXPECT_LT(t, server->now()) << qPrintable(t.toString(Qt::ISODate));
}

} // namespace
} // namespace feedserver::test
