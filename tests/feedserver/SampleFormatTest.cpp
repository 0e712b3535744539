// The committed sample as the readers will see it: every document served, tokens filled in,
// checked for what the readers take from it and for ids that agree across the feeds.
#include "Http.h"

#include "feedserver/SampleLayout.h"
#include "player/model/Model.h"
#include "player/model/SourceRecognizer.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <tuple>
#include <memory>

namespace feedserver::test {
namespace {

// The pattern is anchored at both ends, so the whole text must match: "06:30" passes "\d\d:\d\d"
// but "06:30:00" does not. An absent attribute reads as an empty string in pugixml, so it fails
// any pattern that needs a digit.
bool like(const char* text, const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)))
        .match(QString::fromUtf8(text))
        .hasMatch();
}

// One server, loaded from the sample directory, is shared by the tests of the suite, and its clock
// is shared state. A test whose checks depend on the championship state must therefore call
// atState before it loads anything.
class SampleFormat : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<FeedServer>(sampleRoot());
        ASSERT_TRUE(server->isReady()) << qPrintable(server->errorString());
        ASSERT_TRUE(server->listen());
        server->setBaseDate(fixedBase());
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override { server->setBaseDate(fixedBase()); }

    // A served document, parsed; fails the test when it is missing, broken or still holds a
    // token.
    static std::shared_ptr<pugi::xml_document> load(const QString& path, const QString& query = {}) {
        // This asks the server object directly. The tests that fetch a URL are the ones that go
        // over HTTP.
        const FeedServer::Reply reply = server->get(path, QUrlQuery(query));
        // A pugixml document cannot be copied and its nodes are only handles into it, so it is
        // returned through a shared pointer. Callers that loop over nodes keep the pointer in a
        // local variable; a temporary in the loop header would be destroyed before the first pass.
        auto doc = std::make_shared<pugi::xml_document>();
        // The checks here are EXPECT because ASSERT needs a function returning void. After a
        // failure the caller still gets a document, perhaps empty; lookups in it give null nodes
        // and empty strings, so later checks fail rather than crash.
        EXPECT_EQ(reply.status, 200) << qPrintable(path) << "?" << qPrintable(query);
        EXPECT_FALSE(reply.body.contains("{{")) << qPrintable(path) << "?" << qPrintable(query);
        EXPECT_TRUE(wellFormed(reply.body, doc.get())) << qPrintable(path) << "?" << qPrintable(query);
        return doc;
    }

    // Moves the server's clock to a moment inside the wanted state, counted in days from the base
    // day. With the base day on 16-07-2011, Pre is noon on the 13th, Mid noon on the 16th, and
    // Playoff and Final are 19:50 and 21:00 on the 17th.
    void atState(ChampionshipState state) {
        const SampleCalendar cal = server->calendar();
        switch (state) {
        case ChampionshipState::Pre: server->setNow(cal.at(-3, QTime(12, 0))); break;
        case ChampionshipState::Mid: server->setNow(cal.at(0, QTime(12, 0))); break;
        case ChampionshipState::Playoff: server->setNow(cal.at(1, QTime(19, 50))); break;
        case ChampionshipState::Final: server->setNow(cal.at(1, QTime(21, 0))); break;
        }
        // Confirms that the server derives the expected state from the clock. A failed ASSERT
        // leaves this helper only, so the calling test carries on and may report further failures.
        ASSERT_EQ(server->state(), state);
    }

    static inline std::unique_ptr<FeedServer> server;
};

TEST_F(SampleFormat, ConfigurationListsEveryFeedSeventeenSettingsAndTheSchedules) {
    const auto doc = load(SampleLayout::configPath(), SampleLayout::configQuery());
    const pugi::xml_node root = doc->document_element();
    const QString base = server->baseUrl().toString();

    QStringList names;
    for (pugi::xml_node feed : root.child("feeds").children("feed")) {
        names << feed.attribute("name").value();
        // The slash is part of the prefix so that the host and port must match completely: without
        // it, an address on port 8080 would also begin with a base ending in port 80.
        EXPECT_TRUE(QString(feed.attribute("value").value()).startsWith(base + "/"));
        EXPECT_TRUE(like(feed.attribute("timestamp").value(), "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"));
    }
    // The comparison of lists covers order as well as content, so moving a feed within the
    // configuration fails here too.
    EXPECT_EQ(names, QStringList({"Leaderboard", "PlayerScorecards", "Weather", "VideoOnDemand", "News",
                                  "Bulletin", "Players", "TeeTimes", "CourseVideos", "VideoStreaming",
                                  "PlayOff"}));

    // Settings are checked by their position, not by a name, so the row number is the contract:
    // inserting one in the middle shifts the meaning of every row after it.
    QStringList v;
    for (pugi::xml_node s : root.child("settings").children("setting"))
        v << s.attribute("value").value();
    // This has to stop the test, since the lines below index up to row 16.
    ASSERT_EQ(v.size(), 17);
    EXPECT_GT(v[0].toInt(), 0);
    EXPECT_EQ(v[2], "on");
    EXPECT_EQ(v[4], "on");
    EXPECT_EQ(v[15], "on");
    // The live streams and the radio come from the media fixture's live application.
    EXPECT_EQ(v[3], QString(FeedServer::DEFAULT_LIVE_URL) + "/stream_800");
    EXPECT_EQ(v[5], QString(FeedServer::DEFAULT_LIVE_URL) + "/radio");
    EXPECT_EQ(v[16], QString(FeedServer::DEFAULT_LIVE_URL) + "/stream_400");
    // The three stream addresses must also be ones the player's own recognizer takes for live
    // streams; the row is printed because the loop would otherwise hide which one failed.
    for (int row : {3, 5, 16})
        EXPECT_EQ(fenmark::player::SourceRecognizer({}, {}).recognize(v[row]).type,
                  fenmark::player::Model::TYPE_AMD_LIVE)
            << row;
    // Championship day 1 is two days before the base day, first tee at 06:30 venue time.
    EXPECT_EQ(v[7], "14-07-2011T06:30:00");
    EXPECT_EQ(v[8], "false");
    EXPECT_EQ(v[9], SampleLayout::EVENT_ID);
    EXPECT_EQ(v[10], SampleLayout::PRACTICE_EVENT_ID);
    for (int row : {11, 12, 13})
        EXPECT_TRUE(v[row].startsWith("http://")) << row;

    const pugi::xml_node schedule = root.child("schedule");
    int video = 0, radio = 0;
    // Becomes true once any window, video or radio, on the base day covers 13:00:00. Times are
    // compared as text, which gives clock order because they have two digits per part: "09:30:00"
    // sorts before "13:00:00". A window running past midnight would not be recognized this way.
    bool onAirNow = false;
    for (const char* kind : {"video", "radio"}) {
        for (pugi::xml_node onair : schedule.child(kind).children("onair")) {
            (QLatin1String(kind) == QLatin1String("video") ? video : radio) += 1;
            EXPECT_TRUE(like(onair.attribute("date").value(), "\\d\\d-\\d\\d-\\d{4}"));
            EXPECT_TRUE(like(onair.attribute("starttime").value(), "\\d\\d:\\d\\d:\\d\\d"));
            EXPECT_TRUE(like(onair.attribute("endtime").value(), "\\d\\d:\\d\\d:\\d\\d"));
            // The base day's windows hold its noon (13:00 at the venue): live when run today.
            if (QString(onair.attribute("date").value()) == "16-07-2011")
                onAirNow = onAirNow || (QString(onair.attribute("starttime").value()) <= "13:00:00" &&
                                        QString(onair.attribute("endtime").value()) >= "13:00:00");
        }
    }
    EXPECT_EQ(video, 8);
    EXPECT_EQ(radio, 4);
    EXPECT_TRUE(onAirNow);
}

TEST_F(SampleFormat, ConfigurationFollowsTheChampionshipState) {
    // The playoff button is offered while the playoff is played.
    const std::tuple<ChampionshipState, const char*, const char*> cases[] = {
        {ChampionshipState::Playoff, "true", "Playoff in progress"},
        {ChampionshipState::Final, "false", "Final result"},
    };
    // The clock is moved before each load, so the same request must give a different row 8 (the
    // playoff flag) and row 1 (the status text) in the two states.
    for (const auto& [state, playOff, status] : cases) {
        atState(state);
        const auto doc = load(SampleLayout::configPath(), SampleLayout::configQuery());
        QStringList v;
        for (pugi::xml_node s : doc->document_element().child("settings").children("setting"))
            v << s.attribute("value").value();
        ASSERT_EQ(v.size(), 17);
        EXPECT_EQ(v[8], playOff);
        EXPECT_EQ(v[1], status);
    }
}

// One player of the leaderboard, with the attributes kept as text so that an empty value stays
// distinct from zero. lastPlayed is the exception: a missing or empty attribute becomes 0.
struct Row {
    QString id, name, positionInt, position, tot, score, hole;
    int lastPlayed = 0;
    QStringList rounds;
};

// Reads the players in document order and writes the cut player's id to cutId, or 0 when the
// attribute is missing. The rows hold copies of the text, so they remain valid after the document
// is gone.
QList<Row> leaderboardRows(const pugi::xml_document& doc, int* cutId) {
    const pugi::xml_node board = doc.document_element().child("leaderboard");
    *cutId = board.attribute("cut_id").as_int();
    QList<Row> rows;
    for (pugi::xml_node p : board.children("player")) {
        // The values are matched to the members of Row by position, so this list and the
        // declaration must change together.
        Row r{p.attribute("id").value(), p.attribute("name").value(), p.attribute("position_int").value(),
              p.attribute("position").value(), p.attribute("tot").value(), p.attribute("score").value(),
              p.attribute("hole").value(), p.attribute("last_played").as_int(), {}};
        // Four entries are added whether or not the attributes exist, so round n is found at index
        // n - 1 without a size check and an unplayed round is an empty string.
        for (const char* a : {"r1", "r2", "r3", "r4"})
            r.rounds << p.attribute(a).value();
        rows << r;
    }
    return rows;
}

TEST_F(SampleFormat, LeaderboardBeforeTheStartHasNoPositions) {
    atState(ChampionshipState::Pre);
    const auto doc = load("/feeds/leaderboard.xml");
    // Starts at a value other than the expected 0, so the check below can pass only on what
    // leaderboardRows wrote.
    int cut = -1;
    const QList<Row> rows = leaderboardRows(*doc, &cut);
    ASSERT_EQ(rows.size(), 156);
    EXPECT_EQ(cut, 0);
    for (const Row& r : rows) {
        EXPECT_TRUE(r.positionInt.isEmpty() && r.position.isEmpty()) << qPrintable(r.id);
        EXPECT_EQ(r.rounds, QStringList({"", "", "", ""}));
        EXPECT_TRUE(like(r.hole.toUtf8(), "\\d\\d:\\d\\d")) << "a starting time instead of holes";
    }
}

TEST_F(SampleFormat, LeaderboardMidChampionshipHasTheCutAfterRoundTwo) {
    atState(ChampionshipState::Mid);
    const auto doc = load("/feeds/leaderboard.xml");
    EXPECT_STREQ(doc->document_element().attribute("CurrentRound").value(), "3");
    EXPECT_TRUE(like(doc->document_element().attribute("last_updated").value(),
                     "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"));
    int cut = 0;
    const QList<Row> rows = leaderboardRows(*doc, &cut);
    ASSERT_EQ(rows.size(), 156);
    QSet<QString> ids;
    int made = 0, missed = 0, lastPosition = 0, cutIndex = -1, inRound3 = 0, notStarted = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        ids << r.id;
        const int position = r.positionInt.toInt();
        // Positions may repeat but not fall: 1, 1, 3 passes and 3, 2 fails. Missed-cut rows are
        // included, so they need a number too; an empty one counts as 0 and would fail after the
        // first positions.
        EXPECT_GE(position, lastPosition) << "document in position order";
        lastPosition = position;
        EXPECT_FALSE(r.rounds[0].isEmpty());
        EXPECT_FALSE(r.rounds[1].isEmpty());
        // Round 3 is the current one, so nobody may have a result for round 4 yet.
        EXPECT_TRUE(r.rounds[3].isEmpty());
        // A level score is spelled "Par" and any other carries its sign, as in "-4" or "+12"; a
        // bare "0" or "3" is refused.
        EXPECT_TRUE(r.score == "Par" || like(r.score.toUtf8(), "[+-]\\d+")) << qPrintable(r.score);
        if (r.position == "MC") {
            ++missed;
            EXPECT_TRUE(r.rounds[2].isEmpty());
        } else {
            ++made;
            // The missed counter holds the missed-cut rows seen so far, so it must still be zero
            // whenever a player who made the cut turns up.
            EXPECT_EQ(missed, 0) << "missed-cut players come after the others";
            // Each comparison adds 1 or 0. A player who has not played a hole must show a starting
            // time in the hole column, and the sample has to contain both kinds.
            inRound3 += r.lastPlayed > 0;
            notStarted += r.lastPlayed == 0;
            if (r.lastPlayed == 0) {
                EXPECT_TRUE(like(r.hole.toUtf8(), "\\d\\d:\\d\\d"));
            }
        }
        if (r.id.toInt() == cut)
            cutIndex = i;
    }
    EXPECT_EQ(ids.size(), 156) << "ids are unique";
    EXPECT_GE(made, 70);
    EXPECT_GT(missed, 0);
    EXPECT_GT(inRound3, 0);
    EXPECT_GT(notStarted, 0);
    // The cut line is drawn under the cut player: the last of those who made the cut.
    ASSERT_GE(cutIndex, 0) << "the cut id is a player of the leaderboard";
    // Those who made the cut fill the indexes from 0 to made - 1, as checked in the loop; with 71
    // of them the cut player must be at index 70.
    EXPECT_EQ(cutIndex, made - 1);
}

TEST_F(SampleFormat, LeaderboardTieGoesToThePlayoff) {
    atState(ChampionshipState::Playoff);
    const auto board = load("/feeds/leaderboard.xml");
    int cut = 0;
    const QList<Row> rows = leaderboardRows(*board, &cut);
    ASSERT_EQ(rows.size(), 156);
    QSet<QString> leaders;
    // Everyone sharing first place is collected here. The set is compared with the playoff's
    // players below and used once more after the clock has moved to the final state.
    for (const Row& r : rows)
        if (r.positionInt == "1") {
            EXPECT_EQ(r.position, "T1");
            leaders << r.id;
        }
    EXPECT_GE(leaders.size(), 2);

    const auto doc = load("/feeds/playoff.xml");
    const pugi::xml_node root = doc->document_element();
    EXPECT_TRUE(like(root.attribute("last_updated").value(), "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"));
    const pugi::xml_node playoff = root.child("playoff");
    ASSERT_TRUE(playoff);
    ASSERT_TRUE(playoff.child("description"));
    const pugi::xml_node holes = playoff.child("holes");
    const pugi::xml_node players = playoff.child("players");
    ASSERT_TRUE(holes && players);
    // The declared count must equal the number of hole elements, and each player needs that many
    // score elements, so that scores and holes can be paired by index.
    EXPECT_EQ(holes.attribute("count").as_int(), int(std::distance(holes.children("hole").begin(),
                                                                   holes.children("hole").end())));
    QSet<QString> inPlayoff;
    QString winnerName;
    for (pugi::xml_node p : players.children("player")) {
        inPlayoff << p.attribute("id").value();
        EXPECT_EQ(std::distance(p.children("score").begin(), p.children("score").end()),
                  holes.attribute("count").as_int());
    }
    // Equality of the sets rules out both a tied leader left out of the playoff and a player in it
    // who was not tied.
    EXPECT_EQ(inPlayoff, leaders);
    EXPECT_STREQ(playoff.attribute("winner").value(), "") << "not decided yet";

    // Decided: the winner is first on the leaderboard.
    atState(ChampionshipState::Final);
    const auto finalBoard = load("/feeds/leaderboard.xml");
    const auto finalPlayoff = load("/feeds/playoff.xml");
    const QString winner = finalPlayoff->document_element().child("playoff").attribute("winner").value();
    bool winnerIsFirst = false;
    // The playoff document gives the winner by name, so the name is looked up in the final
    // leaderboard. The row must also belong to one of the earlier leaders and show "1", no longer
    // "T1".
    for (const Row& r : leaderboardRows(*finalBoard, &cut))
        winnerIsFirst = winnerIsFirst || (leaders.contains(r.id) && r.name == winner && r.position == "1");
    EXPECT_TRUE(winnerIsFirst) << qPrintable(winner);

    // Before the finish there is no playoff to read.
    atState(ChampionshipState::Mid);
    // The feed must still answer with status 200 and well-formed XML, which load checks; just the
    // playoff element is absent.
    EXPECT_FALSE(load("/feeds/playoff.xml")->document_element().child("playoff"));
}

// Requests one statistics document for each of the 156 players in three states and recomputes its
// totals from the single hole scores, so a change to either feed that the other does not follow is
// caught.
TEST_F(SampleFormat, EveryLeaderboardIdHasAStatisticsDocumentThatAgrees) {
    for (ChampionshipState state : {ChampionshipState::Pre, ChampionshipState::Mid, ChampionshipState::Final}) {
        atState(state);
        int cut = 0;
        const QList<Row> rows = leaderboardRows(*load("/feeds/leaderboard.xml"), &cut);
        ASSERT_EQ(rows.size(), 156);
        for (const Row& r : rows) {
            SCOPED_TRACE(qPrintable(SampleLayout::stateName(state) + " " + r.id));
            const auto doc = load("/feeds/statistics.xml", "playerID=" + r.id);
            const pugi::xml_node root = doc->document_element();
            EXPECT_EQ(QString(root.attribute("id").value()), r.id);
            const pugi::xml_node bio = root.child("bio");
            EXPECT_EQ(QString(bio.attribute("name").value()), r.name);
            EXPECT_TRUE(QString(bio.attribute("pic_url").value()).startsWith(server->baseUrl().toString()));
            EXPECT_TRUE(bio.child("majors").text());
            QStringList stats;
            for (pugi::xml_node s : root.child("stats").children("stat")) {
                stats << s.attribute("name").value();
                EXPECT_TRUE(like(s.attribute("value").value(), "\\d+(\\.\\d+)?"));
                EXPECT_TRUE(like(s.attribute("field_value").value(), "\\d+(\\.\\d+)?"));
                // Reading the first character tests for a non-empty string; a missing attribute
                // gives an empty one and fails as well.
                EXPECT_TRUE(*s.attribute("label").value() && *s.attribute("field_label").value());
            }
            EXPECT_EQ(stats, QStringList({"greens", "fairways", "sand", "putts", "driving"}));
            QList<int> pars;
            for (pugi::xml_node h : root.child("course").children("hole"))
                pars << h.attribute("par").as_int();
            EXPECT_EQ(pars.size(), 18);
            int strokes = 0, rounds = 0;
            for (pugi::xml_node round : root.child("scores").children("round")) {
                ++rounds;
                int sum = 0, n = 0;
                for (pugi::xml_node s : round.children("score")) {
                    sum += s.attribute("strokes").as_int();
                    // The pars are listed in course order, so hole 5 is at index 4; 4 strokes
                    // there on a par of 3 must give 1. An out-of-range hole number yields a par of
                    // 0 instead of an index error.
                    EXPECT_EQ(s.attribute("topar").as_int(),
                              s.attribute("strokes").as_int() - pars.value(s.attribute("hole").as_int() - 1));
                    ++n;
                }
                EXPECT_EQ(n, round.attribute("holesplayed").as_int());
                EXPECT_EQ(sum, round.attribute("strokes").as_int());
                // Both sides are compared as text, so the statistics must write a round's result
                // exactly as the leaderboard does: round 2 here against r2 there.
                EXPECT_EQ(QString(round.attribute("totaltopar").value()),
                          r.rounds.value(round.attribute("no").as_int() - 1));
                strokes += sum;
            }
            EXPECT_EQ(rounds, int(std::count_if(r.rounds.begin(), r.rounds.end(),
                                                [](const QString& t) { return !t.isEmpty(); })));
            // Rounds of 70 and 71 strokes must appear as a total of "141". Before any stroke is
            // played the leaderboard total must be empty, not "0".
            EXPECT_EQ(strokes == 0 ? QString() : QString::number(strokes), r.tot);
        }
    }
}

TEST_F(SampleFormat, AllPlayersAndTeeTimesUseTheLeaderboardIds) {
    int cut = 0;
    QHash<QString, QString> names;
    for (const Row& r : leaderboardRows(*load("/feeds/leaderboard.xml"), &cut))
        names.insert(r.id, r.name);
    // The hash is keyed by id, so a duplicate id would also make its size fall short of 156.
    ASSERT_EQ(names.size(), 156);

    QHash<QString, QString> listed;
    const auto playersDoc = load("/feeds/players.xml");
    for (pugi::xml_node p : playersDoc->document_element().children("player"))
        listed.insert(p.attribute("playerId").value(), p.attribute("playerName").value());
    EXPECT_EQ(listed, names);

    for (const char* event : {SampleLayout::PRACTICE_EVENT_ID, SampleLayout::EVENT_ID}) {
        for (int day = 1; day <= 4; ++day) {
            SCOPED_TRACE(QStringLiteral("%1 day %2").arg(event).arg(day).toStdString());
            const auto doc = load("/feeds/teetimes.xml", QStringLiteral("eventid=%1&day=%2").arg(event).arg(day));
            // Created anew for each event and day: a player may return on another day but not
            // appear twice on the same one.
            QSet<QString> seen;
            int groups = 0;
            for (pugi::xml_node d : doc->document_element().children("day"))
                for (pugi::xml_node g : d.children("Group")) {
                    ++groups;
                    EXPECT_TRUE(like(g.attribute("Tee-offTime").value(), "\\d\\d:\\d\\d"));
                    const auto players = std::distance(g.children("Player").begin(), g.children("Player").end());
                    EXPECT_TRUE(players >= 1 && players <= 5);
                    for (pugi::xml_node p : g.children("Player")) {
                        const QString id = p.attribute("id").value();
                        // An id unknown to the leaderboard gives an empty name here, which does
                        // not match the name printed in the group.
                        EXPECT_EQ(names.value(id), QString(p.text().get())) << qPrintable(id);
                        EXPECT_TRUE(*p.attribute("Country").value());
                        EXPECT_FALSE(seen.contains(id)) << "one tee time a day";
                        seen << id;
                    }
                }
            EXPECT_GT(groups, 0);
            // The other days, practice and rounds 3 and 4, need at least one group but not the
            // whole field.
            if (QLatin1String(event) == QLatin1String(SampleLayout::EVENT_ID) && day <= 2) {
                EXPECT_EQ(seen.size(), 156) << "the whole field plays rounds 1 and 2";
            }
        }
    }
}

TEST_F(SampleFormat, NewsItemsHaveEveryFieldAndAnArticleEach) {
    const auto doc = load("/feeds/news.xml");
    int items = 0;
    for (pugi::xml_node item : doc->document_element().children("item")) {
        ++items;
        // The reader takes the i-th element of each name, so every item has one of each.
        for (const char* name : {"title", "description", "link", "pubDate", "text", "media_thumbnail", "guid"})
            EXPECT_EQ(std::distance(item.children(name).begin(), item.children(name).end()), 1) << name;
        EXPECT_TRUE(like(item.child("pubDate").text().get(), "\\w{3}, \\d\\d \\w{3} \\d{4} \\d\\d:\\d\\d"));
        const QString guid = item.child("guid").text().get();
        // The article is requested with its guid in braces, and must repeat the title and date of
        // the list entry it belongs to.
        const auto article = load("/feeds/news.xml", "newsid={" + guid + "}");
        const pugi::xml_node a = article->document_element().child("item");
        EXPECT_STREQ(a.child("title").text().get(), item.child("title").text().get());
        EXPECT_STREQ(a.child("pubDate").text().get(), item.child("pubDate").text().get());
        EXPECT_TRUE(QString(a.child("media_content").attribute("url").value()).endsWith(".png"));
        // The body travels escaped; decoding it gives readable text.
        const QString escaped = a.child("text").text().get();
        EXPECT_FALSE(escaped.contains(' '));
        EXPECT_TRUE(QUrl::fromPercentEncoding(escaped.toUtf8()).contains(' '));
    }
    EXPECT_GE(items, 3);
}

TEST_F(SampleFormat, BulletinsWeatherVideosAndHolesAreInTheirLayouts) {
    int bulletins = 0;
    const auto bulletinsDoc = load("/feeds/bulletins.xml");
    for (pugi::xml_node b : bulletinsDoc->document_element().children("bulletin")) {
        ++bulletins;
        EXPECT_TRUE(like(b.attribute("timestamp").value(), "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"));
        EXPECT_TRUE(*b.text().get());
    }
    EXPECT_GE(bulletins, 2);

    int forecasts = 0;
    const auto weatherDoc = load("/feeds/weather.xml");
    for (pugi::xml_node w : weatherDoc->document_element().children("Weather")) {
        ++forecasts;
        // The unescaped dot accepts any one character between the eight digits and the six, so the
        // separator itself is not fixed by this check.
        EXPECT_TRUE(like(w.attribute("timestamp").value(), "\\d{8}.\\d{6}"));
        for (const char* name : {"DayTempCelcius", "NightTempCelcius", "Forecast", "Icon", "Windspeed"})
            EXPECT_TRUE(*w.child(name).text().get()) << name;
    }
    EXPECT_GE(forecasts, 1);

    const auto videos = load("/feeds/videos.xml");
    const pugi::xml_node rss = videos->document_element();
    // pugixml does not resolve namespaces: "media:group" below is matched as a literal name, so
    // the feed has to keep this very prefix.
    EXPECT_STREQ(rss.attribute("xmlns:media").value(), "http://search.yahoo.com/mrss/");
    int items = 0;
    for (pugi::xml_node item : rss.child("channel").children("item")) {
        ++items;
        // Only the weekday, day and month are checked: "Sat, 16 Jul" is exactly 11 characters, and
        // what follows is left open.
        EXPECT_TRUE(like(QByteArray(item.child("pubDate").text().get()).left(11), "\\w{3}, \\d\\d \\w{3}"));
        const QString url = item.child("media:group").child("media:content").attribute("url").value();
        EXPECT_TRUE(url.startsWith(server->baseUrl().toString() + "/media/"));
        // The parser has already undone one level of escaping, so an "&amp;" left in the value was
        // written as "&amp;amp;" in the document.
        EXPECT_TRUE(url.contains("&amp;")) << "stream addresses come escaped once more";
        EXPECT_TRUE(*item.child("media:thumbnail").attribute("url").value());
        EXPECT_TRUE(*item.child("title").text().get());
    }
    EXPECT_GE(items, 3);

    // The hole statistics must be numbers both before play starts and after it ends, so a reader
    // never meets an empty value in either state.
    for (ChampionshipState state : {ChampionshipState::Pre, ChampionshipState::Final}) {
        atState(state);
        int no = 0;
        const auto holesDoc = load("/feeds/holes.xml");
        for (pugi::xml_node h : holesDoc->document_element().child("course").children("hole")) {
            EXPECT_EQ(h.attribute("no").as_int(), ++no) << "holes in course order";
            EXPECT_TRUE(*h.attribute("video").value());
            const pugi::xml_node s = h.child("stats");
            for (const char* a : {"Eagles", "Birdies", "Par", "Bogeys", "DBogey", "Average", "Rank"})
                EXPECT_TRUE(like(s.attribute(a).value(), "\\d+(\\.\\d+)?")) << a;
        }
        EXPECT_EQ(no, 18);
    }
}

// Starts from the configuration address and follows the feed addresses found in it, which tests
// the served links themselves rather than paths known to the test.
TEST_F(SampleFormat, EveryFeedTheConfigurationListsAnswersOverHttp) {
    const HttpResult config = fetch(server->configUrl());
    ASSERT_EQ(config.status, 200);
    pugi::xml_document doc;
    ASSERT_TRUE(wellFormed(config.body, &doc));
    int feeds = 0;
    for (pugi::xml_node feed : doc.document_element().child("feeds").children("feed")) {
        QUrl url(feed.attribute("value").value());
        const QString name = feed.attribute("name").value();
        // The feeds chosen by a query are asked for as the app asks for them.
        if (name == "PlayerScorecards")
            url.setQuery("playerID=" + QString(load("/feeds/players.xml")->document_element()
                                                   .child("player").attribute("playerId").value()));
        else if (name == "TeeTimes")
            url.setQuery(QStringLiteral("eventid=%1&day=1").arg(SampleLayout::EVENT_ID));
        const HttpResult r = fetch(url);
        EXPECT_EQ(r.status, 200) << qPrintable(name);
        EXPECT_TRUE(r.contentType.startsWith("text/xml")) << qPrintable(name);
        EXPECT_TRUE(wellFormed(r.body)) << qPrintable(name);
        ++feeds;
    }
    EXPECT_EQ(feeds, 11);
}

TEST_F(SampleFormat, EveryPictureTheFeedsNameIsServed) {
    QStringList urls;
    // The XPath begins at the document root whichever node is passed in. It picks up video
    // addresses too, hence the filter on ".png". Repeats are kept, so the minimum below counts
    // mentions, not distinct pictures.
    auto collect = [&](const pugi::xml_node& root) {
        for (pugi::xpath_node n : root.select_nodes("//@url | //@pic_url"))
            if (QString(n.attribute().value()).endsWith(".png"))
                urls << n.attribute().value();
    };
    collect(load("/feeds/news.xml")->document_element());
    collect(load("/feeds/videos.xml")->document_element());
    collect(load("/feeds/statistics.xml", "playerID=" + QString(load("/feeds/players.xml")->document_element()
                                                                  .child("player").attribute("playerId").value()))
                ->document_element());
    const auto newsDoc = load("/feeds/news.xml");
    for (pugi::xml_node item : newsDoc->document_element().children("item"))
        collect(load("/feeds/news.xml", "newsid={" + QString(item.child("guid").text().get()) + "}")->document_element());
    ASSERT_GE(urls.size(), 10);
    for (const QString& url : urls) {
        const HttpResult r = fetch(QUrl(url));
        EXPECT_EQ(r.status, 200) << qPrintable(url);
        EXPECT_EQ(r.contentType, "image/png") << qPrintable(url);
        // The body must begin with the PNG signature, so an error text sent under the right
        // content type does not pass.
        EXPECT_TRUE(r.body.startsWith("\x89PNG\r\n\x1a\n")) << qPrintable(url);
    }
}

// Every video and hole address is a committed clip, whole and ready to play from its start: an
// mp4 whose index (moov) comes before its data, so a player needs no request from the end.
TEST_F(SampleFormat, EveryClipTheFeedsNameIsServedIndexFirst) {
    // A set, so that an address shared by several entries is fetched once.
    QSet<QString> urls;
    const auto videos = load("/feeds/videos.xml");
    for (pugi::xpath_node n : videos->document_element().select_nodes("//media:content/@url"))
        urls << n.attribute().value();
    const auto holes = load("/feeds/holes.xml");
    for (pugi::xpath_node n : holes->document_element().select_nodes("//hole/@video"))
        urls << n.attribute().value();
    ASSERT_GE(urls.size(), 3);
    const fenmark::player::SourceRecognizer player({}, {});
    QSet<QString> clips;
    for (QString url : urls) {
        SCOPED_TRACE(url.toStdString());
        url.replace("&amp;", "&");  // as the videos reader takes it
        EXPECT_EQ(player.recognize(url).type, fenmark::player::Model::TYPE_AMD_PROGRESSIVE);
        const HttpResult r = fetch(QUrl(url));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.contentType, "video/mp4");
        // An mp4 file opens with a box whose first four bytes are its size and the next four its
        // type, so the type is read at offset 4.
        EXPECT_EQ(r.body.mid(4, 4), "ftyp");
        // A name that is not found gives -1: a missing moov fails the first check, and a missing
        // mdat fails the second because no valid position is below -1.
        const qsizetype moov = r.body.indexOf("moov"), mdat = r.body.indexOf("mdat");
        EXPECT_GT(moov, 0);
        EXPECT_LT(moov, mdat);
        // The path leaves out the query, so addresses that differ only there count as one clip.
        clips << QUrl(url).path();
    }
    // The feeds must name all three clips and no others; a newly added clip has to be listed here
    // as well.
    EXPECT_EQ(clips, (QSet<QString>{"/" + SampleLayout::videoClip(1).file, "/" + SampleLayout::videoClip(2).file,
                                    "/" + SampleLayout::holeClip().file}));
    qint64 bytes = 0;
    for (const QString& clip : clips)
        bytes += server->get(clip).body.size();
    EXPECT_LT(bytes, 3 * 1024 * 1024) << "the sample's clips stay small";
}

}  // namespace
}  // namespace feedserver::test
