// The tee-times reader (groups and players, their order, the cache, the failure route) and the
// all-players reader (names turned round, only players on the leaderboard, the order).
#include "FeedsTestSupport.h"

#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"
#include "platform/store/MemoryStore.h"

#include <QUrlQuery>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// The fake network answers by address, so the body has to be stored under the very address the
// feeds manager asks for; teeTimes() checks that afterwards against the last request.
const QString TEETIMES_URL = QStringLiteral("http://feeds.test/teetimes.aspx?eventid=4501&day=2");
const QString PLAYERS_URL = QStringLiteral("http://feeds.test/players.xml");
const QString LEADERBOARD_URL = QStringLiteral("http://feeds.test/leaderboard.xml");

// Keeps a copy of every sub-screen list: the all-players reader hands a list it does not keep.
class CopyingController : public RecordingController {
public:
    void updateSubScreenContent(const FeedRows& rows, const QString& type) override {
        RecordingController::updateSubScreenContent(rows, type);
        // The copy is taken while the call is still running. A recorded call keeps the address of
        // the list, which tells nothing about the rows once the reader has let its list go.
        lastRows = rows;
    }
    FeedRows lastRows;
};

// Player rows hold the id in field 0 and the turned-round name in field 1. A row too short to have
// a name gives an empty text here, so it still shows up in a comparison.
QStringList namesOf(const FeedRows& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.value(1).toString();
    return out;
}

class TeeTimeReadersTest : public FeedsFixture {
protected:
    // The same object as the fixture's controller, held by its own type so that the tests can
    // reach lastRows.
    std::shared_ptr<CopyingController> copying;

    // The fixture's set-up with a controller that copies lists; the feeds manager takes its
    // controller when it is made, so the copying one must be in place before that.
    void SetUp() override {
        // The virtual scheduler moves only when a test calls wait(), so replies arrive at a known
        // point and no real time passes.
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual);
        net = std::make_shared<rt::FakeNetwork>();
        log = std::make_shared<rt::DebugLog>(true);
        platform->setNetwork(net);
        platform->setLog(log);
        platform->setStore(std::make_shared<rt::MemoryStore>());
        // The clock is pinned to noon on 10 July 2011, which keeps the results apart from the date
        // of the machine running the tests.
        platform->scheduler().setWallTime(uk(2011, 7, 10, 12));
        context = std::make_unique<AppContext>(*platform);
        copying = std::make_shared<CopyingController>();
        controller = copying;
        panel = std::make_shared<RecordingPanel>();
        context->install<ContentController>(copying);
        context->install<DefaultContent>(panel);
        shell = std::make_shared<MainSwf>();
        shell->firstLoad = false;
        shell->connection = true;
        shell->_screenWidth = 480;
        shell->_screenHeight = 762;
        fm = FeedsManager::getInstance();
        fm->configPath = CONFIG_URL;
        fm->setDocClass(shell);
        shell->_feedsManager = fm;
        loadConfig();
    }
    void TearDown() override {
        // This extra reference goes first, so that it does not keep the controller alive past the
        // fixture's own tear-down.
        copying.reset();
        FeedsFixture::TearDown();
    }
    // Runs one complete tee-times read. The recordings are emptied before the request, so whatever
    // a test finds afterwards comes from this read alone, while the feeds manager's cached rows
    // are left as they were. The fatal check at the end leaves just this helper: the calling test
    // carries on after a failure.
    void teeTimes(const QByteArray& body) {
        net->setBody(TEETIMES_URL, body);
        controller->calls.clear();
        panel->keys.clear();
        // The text is put into the address unescaped, so its "&day=2" becomes a second query item:
        // eventid=4501&day=2.
        fm->_getFeedURL(QStringLiteral("teetimes"), true, QStringLiteral("4501&day=2"));
        wait(10);
        ASSERT_EQ(lastRequest(), TEETIMES_URL);
    }
    // Runs one read of the players feed with readAllPlayers named as its reader. lastRows is
    // emptied as well as the calls, so that a read which hands over nothing cannot pass on the
    // rows of the read before.
    void allPlayers(const QByteArray& body) {
        net->setBody(PLAYERS_URL, body);
        controller->calls.clear();
        copying->lastRows.clear();
        panel->keys.clear();
        fm->_getFeedURL(QStringLiteral("players"), true, {}, QStringLiteral("readAllPlayers"));
        wait(10);
    }
    // A leaderboard read, so that the all-players reader knows who stands in it.
    void leaderboardOf(const QList<int>& ids) {
        QString x = QStringLiteral("<tournament><leaderboard>");
        int pos = 1;
        // The first arg() fills both places marked %1 and the second fills %2, so the list {7, 3}
        // gives id 7, name P7 at position 1 and id 3, name P3 at position 2.
        for (int id : ids)
            x += QStringLiteral(R"(<player id="%1" name="P%1" position_int="%2"/>)").arg(id).arg(pos++);
        x += QStringLiteral("</leaderboard></tournament>");
        net->setBody(LEADERBOARD_URL, x.toUtf8());
        fm->_getFeedURL(QStringLiteral("leaderboard"), true);
        wait(10);
    }
};

// The document mixes prefixed day elements with unprefixed groups, and an absent id or country
// with odd ones, to show that the reader goes by local names and replaces what it cannot read.
TEST_F(TeeTimeReadersTest, GroupsAndPlayersAreStoredFromTheLastAndHandedAsTheCache) {
    teeTimes(R"(<tt:teetimes xmlns:tt="urn:tt" eventid="4501">
  <tt:day no="1">
    <Group Tee-offTime="07:00" tee="1">
      <Player no="1" id="11" Country="ENG">Ann Able</Player>
      <Player no="2" id="12.9" Country="SCO">Ben Baker</Player>
      <Player no="3" id="x" Country="">Cal &amp; Co</Player>
    </Group>
    <Group Tee-offTime="07:11"><Player no="1" id="21">Dee Dunn</Player></Group>
  </tt:day>
  <tt:day no="2">
    <Group Tee-offTime="12:30"/>
  </tt:day>
</tt:teetimes>)");
    // Success means one call to the controller and silence from the panel; the failure route is
    // the reverse.
    ASSERT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->calls[0].op, QStringLiteral("updateContent"));
    EXPECT_EQ(controller->calls[0].arg, QStringLiteral("teetimes"));
    EXPECT_EQ(controller->calls[0].list, &fm->teetimesArray()) << "the cache itself, not a copy";
    EXPECT_TRUE(panel->keys.isEmpty());

    const FeedRows& g = fm->teetimesArray();
    // Fatal, because the checks below index the three rows directly.
    ASSERT_EQ(g.size(), 3);
    // The last group of the last day first.
    EXPECT_EQ(g[0].value(0).toString(), QStringLiteral("12:30"));
    // A group without players is kept as a row with an empty list, not dropped.
    EXPECT_TRUE(g[0].value(1).toList().isEmpty());
    EXPECT_EQ(g[1].value(0).toString(), QStringLiteral("07:11"));
    EXPECT_EQ(g[2].value(0).toString(), QStringLiteral("07:00"));

    const QVariantList first = g[2].value(1).toList();
    ASSERT_EQ(first.size(), 3);
    struct Expect {
        const char* no;
        int id;
        const char* country;
        const char* name;
    };
    // Players are turned round inside their group as well, so number 3 comes first. Ids are read
    // as numbers and cut to whole ones: "12.9" becomes 12 and "x" becomes 0. The escaped ampersand
    // in the last name arrives as a plain one.
    const Expect want[] = {{"3", 0, "", "Cal & Co"}, {"2", 12, "SCO", "Ben Baker"}, {"1", 11, "ENG", "Ann Able"}};
    for (int k = 0; k < 3; ++k) {
        const QVariantList p = first[k].toList();
        ASSERT_EQ(p.size(), 4);
        EXPECT_EQ(p[0].toString(), QString::fromLatin1(want[k].no)) << k;
        // The type is checked separately because a stored text "11" would also pass the toInt()
        // comparison below.
        EXPECT_EQ(p[1].typeId(), QMetaType::Int) << k;
        EXPECT_EQ(p[1].toInt(), want[k].id) << k;
        EXPECT_EQ(p[2].toString(), QString::fromLatin1(want[k].country)) << k;
        EXPECT_EQ(p[3].toString(), QString::fromUtf8(want[k].name)) << k;
    }
    // An absent Country is an empty text, not a null one.
    EXPECT_FALSE(g[1].value(1).toList()[0].toList()[2].toString().isNull());
}

TEST_F(TeeTimeReadersTest, ADocumentWithoutDaysShowsThePanelAndNotTheCache) {
    // Fills the cache with one group first. Without it, the silence of the controller below would
    // not show that cached rows are held back when a read fails.
    teeTimes(R"(<teetimes><day no="1"><Group Tee-offTime="07:00"><Player id="1">A B</Player></Group></day></teetimes>)");
    ASSERT_EQ(fm->teetimesArray().size(), 1);

    // An empty root, a root whose child has another name, and text that does not parse must all
    // end on the same route.
    for (const QByteArray& body : {QByteArray("<teetimes/>"), QByteArray("<teetimes><days/></teetimes>"),
                                   QByteArray("not xml at all")}) {
        teeTimes(body);
        EXPECT_TRUE(controller->calls.empty()) << body.constData();
        EXPECT_EQ(panel->keys, QStringList{QStringLiteral("teetimes")}) << body.constData();
        panel->removeContent();
    }
}

TEST_F(TeeTimeReadersTest, SampleDayReadsEveryGroupInDocumentOrderFromTheEnd) {
    // The sample server is asked directly, without a socket; its body is then put on the fake
    // network and read like any other reply.
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    ASSERT_TRUE(server.isReady()) << qPrintable(server.errorString());
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("eventid"), QStringLiteral("4501"));
    q.addQueryItem(QStringLiteral("day"), QStringLiteral("2"));
    const auto reply = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("TeeTimes"))->urlPath, q);
    ASSERT_EQ(reply.status, 200);
    // Counting in the raw text gives a figure that does not depend on the reader. The space after
    // the name keeps closing tags out of the count.
    const int groupsInFile = int(reply.body.count("<Group "));
    ASSERT_GT(groupsInFile, 0);

    teeTimes(reply.body);
    const FeedRows& g = fm->teetimesArray();
    ASSERT_EQ(g.size(), groupsInFile);
    // Walked from the end, as the screen does, the times never go back.
    QString previous;
    for (auto it = g.crbegin(); it != g.crend(); ++it) {
        const QString t = it->value(0).toString();
        // Comparing the texts is enough because the times are padded to two digits: "07:11" sorts
        // before "12:30". The first round compares with an empty text, which sorts before any
        // time.
        EXPECT_GE(t, previous);
        previous = t;
        EXPECT_FALSE(it->value(1).toList().isEmpty());
    }
}

TEST_F(TeeTimeReadersTest, NamesAreTurnedRoundOnlyPlayersOnTheBoardAndSortedDescending) {
    leaderboardOf({1, 2, 3, 4, 5, 6});
    // The first space divides given name from surname, so "Ann_Marie Smith Jones" becomes "Smith
    // Jones, AnnMarie", with the underscore dropped. "Madonna" has no space and stays as it is,
    // the id "5.0" still matches player 5, and 99 is left out because it is not on the board.
    allPlayers(R"(<pl:players xmlns:pl="urn:pl">
  <pl:player playerId="1" playerName="Ann_Marie Smith Jones"/>
  <pl:player playerId="2" playerName="Ben Adams"/>
  <pl:player playerId="3" playerName="carl de Vries"/>
  <pl:player playerId="4" playerName="Madonna"/>
  <pl:player playerId="5.0" playerName="Zed Abbot"/>
  <pl:player playerId="6" playerName="Al &lt;b&gt;Bold"/>
  <pl:player playerId="99" playerName="Not Playing"/>
</pl:players>)");
    ASSERT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->calls[0].op, QStringLiteral("updateSubScreenContent"));
    EXPECT_EQ(controller->calls[0].arg, QStringLiteral("followPlayer"));
    // Descending by character code: lower case after upper case, so it comes first.
    EXPECT_EQ(namesOf(copying->lastRows),
              (QStringList{QStringLiteral("de Vries, carl"), QStringLiteral("Smith Jones, AnnMarie"),
                           QStringLiteral("Madonna"), QStringLiteral("Adams, Ben"), QStringLiteral("Abbot, Zed"),
                           QStringLiteral("<b>Bold, Al")}));
    QList<int> ids;
    for (const auto& r : copying->lastRows) {
        EXPECT_EQ(r.value(0).typeId(), QMetaType::Int);
        ids << r.value(0).toInt();
    }
    // The ids follow their names through the sort. Player 6 ends up last because "<" has a lower
    // code than the capital letters.
    EXPECT_EQ(ids, (QList<int>{3, 1, 4, 2, 5, 6}));
}

TEST_F(TeeTimeReadersTest, NoPlayerOnTheBoardOrNoPlayerAtAllGivesThePickerAnEmptyList) {
    const QByteArray two = R"(<players><player playerId="1" playerName="A B"/><player playerId="2" playerName="C D"/></players>)";
    // Before any leaderboard has been read nobody counts as standing in it.
    allPlayers(two);
    // Unlike the tee-times reader, this one reports to the controller even with nothing to list,
    // so the picker is given an empty list.
    ASSERT_EQ(controller->calls.size(), 1u);
    EXPECT_EQ(controller->calls[0].arg, QStringLiteral("followPlayer"));
    EXPECT_EQ(controller->calls[0].rows, 0);

    // With player 1 on the board, the same document now yields one row: "A B" passes the filter
    // and "C D" does not.
    leaderboardOf({1});
    allPlayers(two);
    EXPECT_EQ(namesOf(copying->lastRows), QStringList{QStringLiteral("B, A")});

    // The board still holds player 1 here, so the empty result comes from the document. One that
    // cannot be parsed is treated like one without players.
    for (const QByteArray& body : {QByteArray("<players/>"), QByteArray("<<broken")}) {
        allPlayers(body);
        ASSERT_EQ(controller->calls.size(), 1u) << body.constData();
        EXPECT_EQ(controller->calls[0].op, QStringLiteral("updateSubScreenContent"));
        EXPECT_EQ(controller->calls[0].arg, QStringLiteral("followPlayer"));
        EXPECT_EQ(controller->calls[0].rows, 0);
    }
}

TEST_F(TeeTimeReadersTest, SamplePlayersAgainstTheSampleLeaderboardListEveryoneInAscendingOrderFromTheEnd) {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    ASSERT_TRUE(server.isReady()) << qPrintable(server.errorString());
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    // The calendar is asked after the base date has been set, and noon on its first day puts the
    // championship into the Mid state that the next line insists on.
    server.setNow(server.calendar().at(0, QTime(12, 0)));
    ASSERT_EQ(server.state(), feedserver::ChampionshipState::Mid);
    const auto board = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("Leaderboard"))->urlPath);
    const auto players = server.get(feedserver::SampleLayout::feedByName(QStringLiteral("Players"))->urlPath);
    ASSERT_EQ(board.status, 200);
    ASSERT_EQ(players.status, 200);
    net->setBody(LEADERBOARD_URL, board.body);
    fm->_getFeedURL(QStringLiteral("leaderboard"), true);
    wait(10);
    // The board has to be read before the players, since the all-players reader filters by it; an
    // empty board would leave the list below empty too.
    ASSERT_EQ(fm->leaderboardArray().size(), 156);

    allPlayers(players.body);
    const FeedRows& rows = copying->lastRows;
    ASSERT_EQ(rows.size(), 156);
    // Neighbours are compared from the end, 155 pairs for 156 rows. The index is signed, so the
    // loop would also end at once for an empty list.
    for (qsizetype i = rows.size() - 1; i > 0; --i)
        EXPECT_LE(rows[i].value(1).toString(), rows[i - 1].value(1).toString()) << i;
    for (const auto& r : rows)
        EXPECT_TRUE(r.value(1).toString().contains(QStringLiteral(", "))) << qPrintable(r.value(1).toString());
}

} // namespace
