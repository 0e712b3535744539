// The Leaderboard tab's screen manager on a launched shell: pages, landscape table, taps, turning.
#include "../feeds/FeedsTestSupport.h"

#include "app/components/leaderboard/LeaderboardHeader.h"
#include "app/components/leaderboard/LeaderboardLandscapeSegment.h"
#include "app/components/leaderboard/LeaderboardSegment.h"
#include "app/components/leaderboard/ScoreText.h"
#include "app/views/LeaderboardView.h"
#include "platform/device/ScriptedOrientation.h"
#include "platform/display/Bitmap.h"
#include "platform/store/MemoryStore.h"
#include "platform/display/Stage.h"
#include "platform/tween/TweenEngine.h"
#include "platform/text/TextField.h"
#include "toolkit/components/scroller/Scroller.h"

#include <cmath>
#include <limits>
#include <map>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// Stands for "no score". The score boxes write it as an empty text, which sets it apart from 0,
// written as "Par".
const double NaN = std::numeric_limits<double>::quiet_NaN();
// Set as pollUrl and answered with "ok" in SetUp, so that the launch can go through.
const QString PROBE = QStringLiteral("http://probe.test/ping");

// Stands in for the content controller: records what the view asks and, like the real one,
// calls the view's sub-screen entry points and draws leaderboard replies.
class FakeController : public ContentController {
public:
    // Installed in the context under ContentController, so code that asks for that singleton gets
    // this object.
    FakeController() : ContentController(SingletonKey{}) {}
    // Records first, then calls the view back in the same call, so the sub-screen is on the view's
    // stack as soon as the press that asked for it returns. Types other than the three below are
    // only recorded.
    void addSubScreen(const std::shared_ptr<rt::DisplayObject>& item, const QString& type) override {
        opened << type;
        items.push_back(item);
        auto view = LeaderboardView::getInstance();
        if (type == u"playerProfile")
            view->addPlayerProfile(item);
        else if (type == u"addFollowingPlayer")
            view->addFollowPlayers();
        else if (type == u"playoff")
            view->updateInPlayOff();
    }
    // Only noted: no page is cleared or loaded, so a test can count the requests and the view
    // keeps what it shows.
    void clearContent(const QString& page, bool) override { cleared << page; }
    // An animated removal is recorded with a plus at the end: "playoff+" against "playoff".
    void _removeSubScreen(const QString& type, bool animated) override { removed << (type + (animated ? "+" : "")); }
    // Draws a leaderboard reply at once, so a refresh in a test ends in real rows. Other feeds go
    // to updateContent, which drops them.
    void updateLeaderboard(const LeaderboardList& rows, const QString&, bool following) override {
        LeaderboardView::getInstance()->addLeaderboard(rows, following);
    }
    void updateContent(const FeedRows&, const QString&) override {}
    QStringList opened, cleared, removed;
    // Runs in step with opened: items[0] is the object that came with opened[0].
    std::vector<std::shared_ptr<rt::DisplayObject>> items;
};

// A record as a reader would make it.
struct Rec {
    int id;
    QString name;
    // 0 means no position; records() then leaves the rank text empty.
    int pos;
    double par;
    double total;
    // The fields from here on have defaults, so rec() needs five values and a test sets the rest
    // by name where it matters.
    int holes = 18;
    QString hole = {};
    QString tot = {};
    QStringList rounds = {};
};

Rec rec(int id, const QString& name, int pos, double par, double total) { return Rec{id, name, pos, par, total}; }

// Keeps the order it is given. The view shows a list the other way round, so tests pass the last
// row first.
LeaderboardList records(const std::vector<Rec>& recs) {
    LeaderboardList l;
    for (const Rec& r : recs) {
        LeaderboardData& d = l.append();
        d.playerID = r.id;
        d.playerName = l.keep(r.name);
        d.currentPosition = r.pos;
        // Position 4 gives the rank "4", position 0 gives an empty text.
        d.currentRank = l.keep(r.pos ? QString::number(r.pos) : QString());
        d.parRelativeScore = r.par;
        d.total = r.total;
        d.numberOfHolesPlayed = r.holes;
        d.hole = l.keep(r.hole);
        d.tot = l.keep(r.tot);
        d.arrowFrame = l.keep(u"same");
        // Four empty texts are added at the end, so the indexes 0 to 3 exist for any number of
        // rounds: {"0", "-1"} reads as "0", "-1", "", "".
        const QStringList rounds = r.rounds + QStringList(4, QString());
        d.roundData.round1 = l.keep(rounds[0]);
        d.roundData.round2 = l.keep(rounds[1]);
        d.roundData.round3 = l.keep(rounds[2]);
        d.roundData.round4 = l.keep(rounds[3]);
    }
    return l;
}

// n players in the readers' stored order (position descending), so the view shows 1..n top down.
LeaderboardList field(int n) {
    LeaderboardList l;
    for (int i = n; i >= 1; --i) {
        LeaderboardData& d = l.append();
        d.playerID = i;
        d.playerName = l.keep(QStringLiteral("Player %1").arg(i));
        d.currentPosition = i;
        d.currentRank = l.keep(QString::number(i));
        d.parRelativeScore = i - 3;
        d.total = i - 5;
        d.numberOfHolesPlayed = 18;
        d.arrowFrame = l.keep(u"same");
    }
    return l;
}

// Elements carry a namespace prefix here. No player has the id 3 that cut_id names; the one with
// position_int 3 is player 13, and the Following test expects the cut at him. Player 13 also has
// no holes played but a tee time.
QByteArray leaderboardXml() {
    return R"(<?xml version="1.0"?>
<lb:feed xmlns:lb="urn:fenmark:lb" TournamentName="The Fenmark" last_updated="2011-07-14T09:05:00" CurrentRound="2">
 <lb:leaderboard cut_id="3">
  <lb:player id="11" name="Al" position_int="1" position="1" country="ENG" last_played="10" tot="140" score="-5" hole="" r1="-3" r2="-2" r3="" r4=""/>
  <lb:player id="12" name="Bo" position_int="2" position="T2" country="SCO" last_played="9" tot="141" score="-4" hole="" r1="-2" r2="-2" r3="" r4=""/>
  <lb:player id="13" name="Cy" position_int="3" position="T2" country="USA" last_played="0" tot="141" score="-4" hole="13:45" r1="-4" r2="" r3="" r4=""/>
  <lb:player id="14" name="Di" position_int="4" position="4" country="ESP" last_played="18" tot="150" score="+2" hole="" r1="0" r2="+2" r3="" r4=""/>
 </lb:leaderboard>
</lb:feed>)";
}

class LeaderboardViewTest : public ::testing::Test {
protected:
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<rt::FakeNetwork> net;
    std::shared_ptr<rt::DebugLog> log;
    std::shared_ptr<rt::ScriptedOrientation> phone;
    std::shared_ptr<FakeController> controller;
    std::shared_ptr<RecordingPanel> panel;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<LeaderboardView> view;

    void SetUp() override {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, 480, 800);
        net = std::make_shared<rt::FakeNetwork>();
        log = std::make_shared<rt::DebugLog>(true);
        phone = std::make_shared<rt::ScriptedOrientation>();
        platform->setNetwork(net);
        platform->setLog(log);
        platform->setOrientation(phone);
        platform->setStore(std::make_shared<rt::MemoryStore>());
        platform->settings().set(QStringLiteral("pollUrl"), PROBE);
        platform->settings().set(QStringLiteral("configFeedUrl"), CONFIG_URL);
        net->setBody(PROBE, "ok");
        net->setBody(CONFIG_URL, configXml());
        net->setBody(QStringLiteral("http://feeds.test/leaderboard.xml"), leaderboardXml());
        context = std::make_unique<AppContext>(*platform);
        controller = std::make_shared<FakeController>();
        panel = std::make_shared<RecordingPanel>();
        // Before the shell and the view are made, so that neither meets a real controller or
        // panel.
        context->install<ContentController>(controller);
        context->install<DefaultContent>(panel);
        shell = std::make_shared<MainSwf>();
        platform->stage().addChild(shell);
        shell->start();
        // Virtual time for the launch to run to its end; the next lines stop the test if it has
        // not.
        wait(4600);
        ASSERT_TRUE(shell->launched());
        // The layout tests calculate with 762, not with the stage's 800, so a change here must
        // fail first and plainly.
        ASSERT_EQ(shell->_screenHeight, 762);
        view = LeaderboardView::getInstance();
        view->setDocClass(shell);
        // The header draws on this: the fourth entry is its title on the Leaderboard page, and the
        // second becomes "Last updated: 14 Jul 2011 10:05 BST".
        shell->championshipInfoArray = {QStringLiteral("The Fenmark"), QDateTime(QDate(2011, 7, 14), QTime(10, 5)),
                                        QStringLiteral("2"), QStringLiteral("Round 2 - live scoring")};
        // Each test starts without a playoff and without a cut, whatever the launch has read.
        shell->play_off = QString();
        shell->cutID = 0;
    }
    // References go before the context that handed them out, and the platform, on which everything
    // was built, goes last.
    void TearDown() override {
        view.reset();
        if (shell)
            platform->stage().removeChild(shell);
        shell.reset();
        controller.reset();
        panel.reset();
        context.reset();
        platform.reset();
    }

    void wait(qint64 ms) { platform->scheduler().advance(ms); }

    // A missing holder gives an empty list, and children that are not rows are skipped. The order
    // is that of the children, which the tests read as top down.
    std::vector<std::shared_ptr<LeaderboardRow>> rows(const std::shared_ptr<rt::Sprite>& holder) const {
        std::vector<std::shared_ptr<LeaderboardRow>> out;
        if (holder)
            for (const auto& c : holder->children())
                if (auto r = std::dynamic_pointer_cast<LeaderboardRow>(c))
                    out.push_back(r);
        return out;
    }
    std::vector<int> ids(const std::shared_ptr<rt::Sprite>& holder) const {
        std::vector<int> out;
        for (const auto& r : rows(holder))
            out.push_back(r->playerID());
        return out;
    }
    std::shared_ptr<LeaderboardHeader> header() const {
        return std::dynamic_pointer_cast<LeaderboardHeader>(
            view->contentHolder()->getChildByName(QStringLiteral("leaderboardHeader")));
    }
    // The width counts in the parent's units, so it is divided by the scale before the point is
    // turned into stage coordinates: 470 wide at scale 2 gives 117.5. The y is a fixed 20, inside
    // the 60 pixel rows but not their middle.
    QPointF centre(const rt::DisplayObject& o) const {
        return o.localToGlobal(QPointF(o.width() / 2 / o.scaleX(), 20));
    }
    // Enough on its own for the buttons, which act on the press. Rows wait for the release and
    // need lift as well.
    void press(QPointF p) { platform->stage().pointerDown(p.x(), p.y()); }
    void lift(QPointF p) { platform->stage().pointerUp(p.x(), p.y()); }
    void tap(QPointF p) {
        press(p);
        lift(p);
    }
    void turn(const QString& o) { phone->setOrientation(o); }
    // Asks for all three layers, so a half-made switch satisfies neither this nor portraitShown.
    // Both can be false at once, and a blank screen is exactly that.
    bool landscapeShown() const {
        return shell->_landscapeLayer()->visible() && !shell->_contentLayer()->visible() &&
               !shell->_navLayer()->visible();
    }
    bool portraitShown() const {
        return !shell->_landscapeLayer()->visible() && shell->_contentLayer()->visible() && shell->_navLayer()->visible();
    }
};

} // namespace

TEST(LeaderboardScoreText, BoxRules) {
    struct Case {
        double v;
        // What the three writers make of the same value, in the order round, toPar, strokes.
        const char *round, *toPar, *strokes;
    };
    // The step lies between 29 and 30: round and strokes write "+29" but "30", while toPar keeps
    // the plus in both. Strokes differs from round at zero alone, where it writes nothing instead
    // of "Par". 999 is still a score; -1000 is not.
    const Case cases[] = {
        {-3, "-3", "-3", "-3"}, {0, "Par", "Par", ""},  {4, "+4", "+4", "+4"},    {29, "+29", "+29", "+29"},
        {30, "30", "+30", "30"}, {71, "71", "+71", "71"}, {280, "280", "+280", "280"}, {-12, "-12", "-12", "-12"},
        {2.5, "+2.5", "+2.5", "+2.5"}, {NaN, "", "", ""}, {-0.0, "Par", "Par", ""},
        // No golf score: shown as a dash, never as the number.
        {INFINITY, "\u2013", "\u2013", "\u2013"}, {-INFINITY, "\u2013", "\u2013", "\u2013"},
        {99999999999, "\u2013", "\u2013", "\u2013"}, {-1000, "\u2013", "\u2013", "\u2013"},
        {999, "999", "+999", "999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(ScoreText::round(c.v), QString::fromUtf8(c.round));
        EXPECT_EQ(ScoreText::toPar(c.v), QString::fromUtf8(c.toPar));
        EXPECT_EQ(ScoreText::strokes(c.v), QString::fromUtf8(c.strokes));
    }
    EXPECT_EQ(ScoreText::roundText("0"), "Par");
    EXPECT_EQ(ScoreText::roundText("-2"), "-2");
    EXPECT_EQ(ScoreText::roundText(""), "");
    // Only the plain "0" turns into "Par"; "00" is left as the feed wrote it.
    EXPECT_EQ(ScoreText::roundText("00"), "00");
    // Feed text stays as written unless it spells a number no score can be.
    for (const char* absurd : {"nan", "NaN", "inf", "-Infinity", "1e309", "+99999999999", " 1e4 "})
        EXPECT_EQ(ScoreText::roundText(QString::fromLatin1(absurd)), QStringLiteral("\u2013")) << absurd;
    for (const char* kept : {"-2", "+5", "71", "WD", "E", "13:45", "10*", "<i>"})
        EXPECT_EQ(ScoreText::feedText(QString::fromLatin1(kept)), QString::fromLatin1(kept)) << kept;
    EXPECT_TRUE(std::isnan(ScoreText::parse("")));
    // "E" is no number to the parser, so it gives NaN and not 0.
    EXPECT_TRUE(std::isnan(ScoreText::parse("E")));
    // Spaces around the number and a leading plus are accepted.
    EXPECT_EQ(ScoreText::parse(" +5"), 5);
}

TEST_F(LeaderboardViewTest, SegmentsWriteTheirBoxesAndEscapeFeedText) {
    LeaderboardSegment p;
    // The portrait row writes a dash for no holes played; the landscape row below leaves the box
    // empty.
    p.setNumberOfHolesPlayed(0);
    EXPECT_EQ(p.boxText("holeBox"), "-");
    p.setNumberOfHolesPlayed(12);
    EXPECT_EQ(p.boxText("holeBox"), "12");
    // Both setters write the same box and the later one wins: the 12 from before gives way to the
    // dash for an empty hole text.
    p.setNumberHole("");
    EXPECT_EQ(p.boxText("holeBox"), "-");
    p.setNumberHole("13:45");
    EXPECT_EQ(p.boxText("holeBox"), "13:45");
    // The same 35 in both boxes shows their two rules: the par box drops the plus from 30 on, the
    // total box keeps it.
    p.setParRelativeScore(35);
    p.setTotal(35);
    EXPECT_EQ(p.boxText("parBox"), "35");
    EXPECT_EQ(p.boxText("totalBox"), "+35");
    // Having no score has to clear the box, not leave the 35 from before.
    p.setParRelativeScore(NaN);
    p.setTotal(NaN);
    EXPECT_EQ(p.boxText("parBox"), "");
    EXPECT_EQ(p.boxText("totalBox"), "");
    // Markup characters in a name are shown as characters, and the property keeps the name exactly
    // as given.
    p.setPlayerName(QStringLiteral("O'Hara <b>& \"Sons\""));
    p.setCurrentRank(QStringLiteral("<T2"));
    EXPECT_EQ(p.child<rt::TextField>("nameText")->text(), QStringLiteral("O'Hara <b>& \"Sons\""));
    EXPECT_EQ(p.child<rt::TextField>("posText")->text(), QStringLiteral("<T2"));
    EXPECT_EQ(p.prop("playerName").toString(), QStringLiteral("O'Hara <b>& \"Sons\""));

    LeaderboardLandscapeSegment l;
    l.setNumberOfHolesPlayed(0);
    EXPECT_EQ(l.boxText("holeBox"), "") << "landscape leaves the hole box empty for none played";
    l.setNumberHole("");
    EXPECT_EQ(l.boxText("holeBox"), "-");
    l.setRoundText("0", "r1Box");
    l.setRoundText("-2", "r2Box");
    l.setRoundText("", "r3Box");
    l.setRoundText("<i>", "r4Box");
    EXPECT_EQ(l.boxText("r1Box"), "Par");
    EXPECT_EQ(l.boxText("r2Box"), "-2");
    EXPECT_EQ(l.boxText("r3Box"), "");
    EXPECT_EQ(l.boxText("r4Box"), "<i>");
    l.setParRelativeScore(0); // the par column shows the score to par
    l.setTotal(5);            // the total column shows the strokes
    EXPECT_EQ(l.boxText("parBox"), "Par");
    EXPECT_EQ(l.boxText("totalBox"), "+5");
    // Zero is empty in this column, whereas the par column writes "Par" for it.
    l.setTotal(0);
    EXPECT_EQ(l.boxText("totalBox"), "");

    // Out of the feed's reach: absurd round texts, hole counts and hole texts.
    l.setRoundText("1e309", "r1Box");
    l.setRoundText("nan", "r2Box");
    EXPECT_EQ(l.boxText("r1Box"), QStringLiteral("\u2013"));
    EXPECT_EQ(l.boxText("r2Box"), QStringLiteral("\u2013"));
    p.setNumberOfHolesPlayed(2000000000);
    EXPECT_EQ(p.boxText("holeBox"), QStringLiteral("\u2013"));
    // A negative count is as impossible as a huge one and gets the same dash.
    p.setNumberOfHolesPlayed(-3);
    EXPECT_EQ(p.boxText("holeBox"), QStringLiteral("\u2013"));
    p.setNumberHole("+99999999999");
    EXPECT_EQ(p.boxText("holeBox"), QStringLiteral("\u2013"));
    p.setParRelativeScore(99999999999);
    p.setTotal(-INFINITY);
    EXPECT_EQ(p.boxText("parBox"), QStringLiteral("\u2013"));
    EXPECT_EQ(p.boxText("totalBox"), QStringLiteral("\u2013"));
}

TEST_F(LeaderboardViewTest, RowsTopDownWithCutLineAndDimming) {
    // The line is drawn at the player with this id, third by position in the list below.
    shell->cutID = 3;
    shell->cutScore = 1;
    // Stored order: position descending, rows without a position last; shown the other way round.
    const LeaderboardList list = records({rec(4, "Di", 4, 2, 3), rec(3, "Cy", 3, 1, 1), rec(2, "Bo", 2, NaN, NaN),
                                          rec(1, "Al", 1, 6, -5), rec(5, "Ed", 0, 7, 8)});
    view->addLeaderboard(list, false);
    auto shown = rows(view->segmentHolder());
    // Player 5 has no position, is stored last and therefore appears at the top. Being above the
    // line he is not dimmed either, though his scores are the worst.
    ASSERT_EQ(ids(view->segmentHolder()), (std::vector<int>{5, 1, 2, 3, 4}));
    std::vector<double> alpha;
    for (auto& r : shown)
        alpha.push_back(r->alpha());
    // Only the rows under the cut line are dimmed: the leader's poor round (6 over the cut
    // player's round score) does not dim him.
    EXPECT_EQ(alpha, (std::vector<double>{1, 1, 1, 1, 0.5}));
    // Each row is one flattened picture; the cut player's is 20 pixels taller and pushes the next one down.
    for (auto& r : shown) {
        // A single child, the picture: the text fields of the row are no longer in the tree, so
        // the checks go by size, alpha and properties.
        ASSERT_EQ(r->numChildren(), 1);
        EXPECT_EQ(r->getChildAt(0)->className(), "Bitmap");
        EXPECT_EQ(r->prop("type").toString(), "leaderBoardBtn");
        // The row itself is then the target of a press, and it is the row that carries the type.
        EXPECT_FALSE(r->mouseChildren());
    }
    // 60 pixels for the row plus 20 for the cut line.
    EXPECT_EQ(shown[3]->height(), 80);
    EXPECT_EQ(shown[2]->height(), 60);
    EXPECT_EQ(shown[4]->y(), shown[3]->y() + 80);
    EXPECT_EQ(shown[1]->y(), 60);

    // The Following page neither dims nor draws the line; its landscape table does both.
    shell->followingArray = {3, 4};
    // The same cut as before, so the differences below come from the second argument alone.
    view->addLeaderboard(records({rec(4, "Di", 4, 2, 3), rec(3, "Cy", 3, 1, 1)}), true);
    shown = rows(view->segmentHolder());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->alpha(), 1);
    EXPECT_EQ(shown[1]->alpha(), 1);
    EXPECT_EQ(shown[0]->height(), 60);
    auto wide = rows(view->segmentHolderLandscape());
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0]->height(), 70) << "cut player's landscape row keeps its line";
    EXPECT_EQ(wide[1]->alpha(), 0.5);

    // No cut, or a cut id nobody has: no line, nothing dimmed, nothing breaks.
    for (int cut : {0, 999}) {
        shell->cutID = cut;
        view->addLeaderboard(list, false);
        for (auto& r : rows(view->segmentHolder())) {
            EXPECT_EQ(r->height(), 60) << cut;
            EXPECT_EQ(r->alpha(), cut == 0 ? 1 : r->alpha());
        }
    }
}

// A row's picture is drawn again whenever it comes near the screen, from a tree it may share with
// the rows drawn before it: whatever row came before, it shows what the row drawn on its own shows.
TEST_F(LeaderboardViewTest, RowPicturesDrawnAgainShowWhatTheRowAloneShows) {
    shell->cutID = 3;
    // Rows that differ in every field: long and short names, a rank and none, holes played, a tee
    // time and no hole at all, scores and none, par in the wide table, the cut player's taller row.
    Rec tee = rec(6, "Fabrizio Montgomery-Ashcombe", 6, -2, -1);
    tee.holes = 0;
    tee.hole = "13:45";
    tee.tot = "139";
    tee.rounds = {"-3", "+1", "0"};
    // No position, no hole, no scores: anything left in the shared tree by another row would show
    // up in this picture.
    Rec unplayed = rec(7, "Jo", 0, NaN, NaN);
    unplayed.holes = 0;
    Rec level = rec(2, "Bo Li", 2, 0, 0);
    level.tot = "144";
    level.rounds = {"0", "-1"};
    const std::vector<Rec> stored{unplayed, tee, rec(4, "Di", 4, 2, 3), rec(3, "Cy", 3, 1, 1), level,
                                  rec(1, "Alessandro Vanterpool", 1, 6, -5)};
    const LeaderboardList all = records(stored);
    // Null when the first child is no bitmap, so the test stops at the assertion instead of
    // reading a wrong object.
    auto pictureOf = [](const std::shared_ptr<LeaderboardRow>& row) {
        auto bmp = std::dynamic_pointer_cast<rt::Bitmap>(row->getChildAt(0));
        return bmp ? bmp->bitmapData() : nullptr;
    };
    for (bool wide : {false, true}) {
        // Asks the view each time, since every addLeaderboard below may put a new holder in place.
        auto holder = [&] { return wide ? view->segmentHolderLandscape() : view->segmentHolder(); };
        // Each record alone on the page: its picture is drawn from a tree of its own.
        std::map<int, QImage> alone;
        for (const Rec& r : stored) {
            view->addLeaderboard(records({r}), false);
            auto shown = rows(holder());
            ASSERT_EQ(shown.size(), 1u);
            auto data = pictureOf(shown[0]);
            // Only a retained picture can be drawn again after its pixels are gone, which the
            // second half relies on.
            ASSERT_TRUE(data && data->retained());
            // A deep copy, so neither a later drawing nor the release of the row can change what
            // is compared against.
            alone[r.id] = data->image().copy();
        }
        view->addLeaderboard(all, false);
        auto shown = rows(holder());
        ASSERT_EQ(shown.size(), stored.size());
        // Drawn top down, then (their pixels given back) bottom up: each after a different row.
        for (bool upwards : {false, true}) {
            // An empty frame makes the pictures give up their pixels, so that reading image()
            // below has to draw them again.
            rt::BitmapData::beginFrame(true);
            rt::BitmapData::endFrame();
            for (size_t k = 0; k < shown.size(); ++k) {
                // With six rows the upward pass takes 5, 4, 3, 2, 1, 0, so each row follows
                // another neighbour than on the way down.
                const auto& row = shown[upwards ? shown.size() - 1 - k : k];
                auto data = pictureOf(row);
                ASSERT_TRUE(data && data->retained());
                // Without this the comparison could pass on pixels from the earlier drawing and
                // prove nothing.
                ASSERT_FALSE(data->holdsPixels());
                EXPECT_TRUE(data->image() == alone[row->playerID()])
                    << (wide ? "wide" : "portrait") << " row of player " << row->playerID()
                    << (upwards ? " drawn bottom up" : " drawn top down");
            }
        }
    }
}

TEST_F(LeaderboardViewTest, HeaderTextsButtonsAndPlayoffBar) {
    shell->play_off = QStringLiteral("true");
    view->addLeaderboard(field(3), false);
    auto h = header();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->title(), "Round 2 - live scoring");
    EXPECT_EQ(h->subTitle(), "Last updated: 14 Jul 2011 10:05 BST");
    EXPECT_TRUE(h->child<rt::TextField>("titleTextfield")->text().contains("Last updated: 14 Jul 2011 10:05 BST"));
    EXPECT_FALSE(h->getChildByName("addPlayerButton")->visible());
    // The button carries the name of its page, here and on the Following page below.
    EXPECT_EQ(h->getChildByName("refreshButton")->prop("whichLeaderboard").toString(), "leaderboard");
    auto playOff = view->contentHolder()->getChildByName("playOffButton");
    ASSERT_TRUE(playOff);
    // 100 pixels of header and 75 for the playoff bar.
    EXPECT_EQ(view->segmentHolder()->y(), h->y() + 100 + 75) << "the rows start 75 pixels lower";

    // Only the exact text "true" shows the bar: neither another case nor a 1 will do.
    for (const char* value : {"True", "", "1"}) {
        shell->play_off = QString::fromLatin1(value);
        view->addLeaderboard(field(3), false);
        EXPECT_FALSE(view->contentHolder()->getChildByName("playOffButton")) << value;
        EXPECT_EQ(view->segmentHolder()->y(), h->y() + 100);
    }
    EXPECT_EQ(view->contentHolder()->numChildren(), 2) << "one header and one rows holder after rebuilds";

    // The playoff is on again, so that its absence below is due to the page and not to the flag.
    shell->play_off = QStringLiteral("true");
    shell->followingArray = {1};
    view->addLeaderboard(field(1), true);
    EXPECT_FALSE(view->contentHolder()->getChildByName("playOffButton")) << "never on the Following page";
    EXPECT_EQ(h->title(), "Add players to follow");
    EXPECT_EQ(h->subTitle(), "You are currently following 1 player");
    EXPECT_TRUE(h->getChildByName("addPlayerButton")->visible());
    EXPECT_EQ(h->getChildByName("refreshButton")->prop("whichLeaderboard").toString(), "following");

    shell->followingArray.clear();
    // An empty list on the Following page is the state with nobody followed: both buttons and the
    // column heads go, the text moves to the centre and the panel takes the place of the rows.
    view->addLeaderboard({}, true);
    EXPECT_EQ(h->subTitle(), "You are currently following 0 players");
    EXPECT_EQ(h->align(), "center");
    EXPECT_FALSE(h->getChildByName("addPlayerButton")->visible());
    EXPECT_FALSE(h->getChildByName("refreshButton")->visible());
    EXPECT_FALSE(h->getChildByName("posText")->visible());
    ASSERT_FALSE(panel->keys.isEmpty());
    EXPECT_EQ(panel->keys.last(), "following");
    EXPECT_EQ(panel->parent, view->segmentHolder().get());
}

TEST_F(LeaderboardViewTest, ScrollerOnlyWhenTheRowsDoNotFit) {
    // menu + 100 header + 5 margin + n x 60 rows against the screen height.
    const int T = shell->menuHeightTop;
    // Whole rows only. Were T 100, then 762 - 205 leaves 557 pixels, which is 9 rows; the tenth
    // would call for a scroller.
    const int fit = (762 - T - 100 - 5) / 60;
    ASSERT_GT(fit, 2);
    view->addLeaderboard(field(fit), false);
    EXPECT_EQ(header()->height(), 100);
    // 480 less a margin of 5 on either side.
    EXPECT_EQ(header()->getChildByName("bg")->width(), 470) << "as wide as the screen less the margins";
    EXPECT_FALSE(view->scroller());
    EXPECT_EQ(view->segmentHolder()->parentPtr(), view->contentHolder().get());
    view->addLeaderboard(field(fit + 1), false);
    ASSERT_TRUE(view->scroller());
    EXPECT_EQ(view->scroller()->name(), "_scroller_mc");
    EXPECT_EQ(view->scroller()->parentPtr(), shell->_contentLayer().get());
    // From the screen height come off the menu, the header and twice the 5 pixel margin.
    EXPECT_EQ(view->scroller()->heightView(), 762 - (T + 100 + 10));
    // With a scroller the rows move out of the content holder and into it; without one they hang
    // in the content holder, as checked above.
    EXPECT_EQ(view->segmentHolder()->parentPtr(), view->scroller().get());
    // The landscape table always sits in a scroller, an empty one too.
    view->addLeaderboard({}, false);
    EXPECT_TRUE(view->articleScroller());
    EXPECT_FALSE(view->scroller());
}

TEST_F(LeaderboardViewTest, OrientationStateTable) {
    using O = rt::OrientationSource;
    struct Case {
        int rows;
        // How many sub-screens are opened over the page before the phone is turned.
        int depth;
        bool playoff;
        bool landscape; // after turning UPSIDE_DOWN
    };
    // The first case is the only one with rows, no sub-screen and no playoff; each later one
    // breaks at least one of these, and one is enough to keep the page upright.
    const Case cases[] = {
        {3, 0, false, true}, {0, 0, false, false}, {3, 1, false, false}, {3, 2, false, false},
        {3, 0, true, false}, {0, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rows " << c.rows << " depth " << c.depth << " playoff " << c.playoff);
        // Every case leaves the phone, the page and the view's state behind, so these lines bring
        // all three back to the start.
        view->removeContent();
        turn(O::DEFAULT);
        view->screen_orientation = "portrait";
        view->addLeaderboard(field(c.rows), false);
        for (int i = 0; i < c.depth; ++i)
            view->addPlayerProfile(nullptr);
        if (c.playoff)
            view->updateInPlayOff();
        turn(O::UPSIDE_DOWN);
        EXPECT_EQ(landscapeShown(), c.landscape);
        EXPECT_EQ(view->screen_orientation, c.landscape ? "landscape" : "portrait");
        if (!c.landscape)
            continue;
        // Stands between the two turns on purpose: it must not take the table away. ROTATED_LEFT
        // and DEFAULT do bring the page back, and each is tried from landscape.
        turn(O::ROTATED_RIGHT);
        EXPECT_TRUE(landscapeShown()) << "ROTATED_RIGHT changes nothing";
        turn(O::ROTATED_LEFT);
        EXPECT_TRUE(portraitShown());
        turn(O::UPSIDE_DOWN);
        EXPECT_TRUE(landscapeShown());
        turn(O::DEFAULT);
        EXPECT_TRUE(portraitShown());
    }
}

TEST_F(LeaderboardViewTest, RowTapOpensTheProfileOnceAndADragOpensNothing) {
    // Twenty rows do not fit, so presses have to share the list with its scroller.
    view->addLeaderboard(field(20), false);
    ASSERT_TRUE(view->scroller());
    auto first = rows(view->segmentHolder())[0];
    const QPointF at = centre(*first);

    // A finger that travels 4 pixels still taps; a second tap on the page under the profile is ignored.
    press(at);
    platform->stage().pointerMove(at.x(), at.y() + 4);
    wait(34);
    lift({at.x(), at.y() + 4});
    // The profile opens on the release, with the player id taken over from the row.
    ASSERT_EQ(controller->opened, QStringList{"playerProfile"});
    EXPECT_EQ(controller->items[0]->prop("playerID").toInt(), 1);
    EXPECT_EQ(view->articleArray().size(), 1);
    EXPECT_FALSE(view->allowRotate());
    // The row still lies under the same point, but with the profile on the stack the page no
    // longer listens.
    tap(at);
    EXPECT_EQ(controller->opened.size(), 1);

    // Back on the page: a drag of 5 pixels or more opens nothing.
    view->removeArticle();
    EXPECT_TRUE(view->allowRotate());
    press(at);
    // Steps of 3 pixels: the first stays under the limit of 5, the second stands at 6 and makes it
    // a drag.
    for (int i = 1; i <= 10; ++i) {
        platform->stage().pointerMove(at.x(), at.y() - 3 * i);
        wait(34);
    }
    lift({at.x(), at.y() - 30});
    EXPECT_EQ(controller->opened.size(), 1);
    // Time for the list to come to rest, so that nothing but the slide below can swallow the next
    // tap.
    wait(3000);

    // While the content layer slides, taps are ignored.
    rt::TweenVars slide;
    slide.to = {{rt::DisplayObject::X, -480}};
    platform->tweens().to(shell->_contentLayer(), 0.3, std::move(slide));
    // 34 ms into a slide of 300, so the layer is still moving when the tap comes.
    wait(34);
    // Fetched now, so that its centre is where the sliding layer has it at this moment.
    auto row = rows(view->segmentHolder())[1];
    tap(centre(*row));
    EXPECT_EQ(controller->opened.size(), 1);
}

TEST_F(LeaderboardViewTest, LandscapeRowTapOpensTheProfileInPortrait) {
    view->addLeaderboard(field(4), false);
    turn(rt::OrientationSource::UPSIDE_DOWN);
    ASSERT_TRUE(landscapeShown());
    auto wide = rows(view->segmentHolderLandscape());
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[0]->prop("type").toString(), "leaderBoardLandscapeBtn");
    // Rotated clockwise: the table's x runs down the screen, its y from right to left.
    const QPointF at = wide[1]->localToGlobal(QPointF(100, 25));
    EXPECT_LT(at.x(), 480);
    tap(at);
    ASSERT_EQ(controller->opened, QStringList{"playerProfile"});
    EXPECT_EQ(controller->items[0]->prop("playerID").toInt(), 2);
    EXPECT_TRUE(portraitShown());
    // The phone itself has not been turned back: the layers are upright for the profile, while the
    // state keeps the way the phone is held.
    EXPECT_EQ(view->screen_orientation, "landscape");
}

TEST_F(LeaderboardViewTest, ButtonsDispatchOnTheirType) {
    shell->play_off = QStringLiteral("true");
    view->addLeaderboard(field(2), false);
    auto playOff = view->contentHolder()->getChildByName("playOffButton");
    // A press without a release: buttons act on the way down.
    press(centre(*playOff));
    EXPECT_EQ(controller->opened, QStringList{"playoff"});
    EXPECT_TRUE(view->playOffAdded);
    turn(rt::OrientationSource::UPSIDE_DOWN);
    EXPECT_TRUE(portraitShown()) << "no turning while the playoff is requested";
    press(centre(*playOff));
    EXPECT_EQ(controller->opened.size(), 1) << "a second press opens no second playoff";
    view->removeArticle();
    // Brings the phone upright again before the Following page is built.
    turn(rt::OrientationSource::DEFAULT);

    shell->followingArray = {1};
    view->addLeaderboard(field(2), true);
    auto add = header()->getChildByName("addPlayerButton");
    press(add->localToGlobal(QPointF(20, 20)));
    EXPECT_EQ(controller->opened.last(), "addFollowingPlayer");
    ASSERT_EQ(view->articleArray().size(), 1);
    // 480 for the screen and 5 for the margin.
    EXPECT_EQ(view->articleArray()[0]->x(), 480 + 5) << "one screen width to the right per sub-screen";

    // Tee-time day stepping stays inside the list.
    shell->teeTimesList = {{"d1"}, {"d2"}};
    // Days count from 1, so with two entries in the list the valid range is 1 to 2.
    shell->championship_day = 1;
    // The two arrows are made by hand: the view's handler goes by type and name, and removeContent
    // below clears the page they would otherwise share.
    auto left = std::make_shared<rt::Sprite>();
    left->setName("leftButton");
    left->setProp("type", "navBtn");
    auto right = std::make_shared<rt::Sprite>();
    right->setName("rightButton");
    right->setProp("type", "navBtn");
    view->removeContent();
    controller->cleared.clear();
    for (auto& b : {left, right}) {
        // The filled square gives a press something to hit; left covers x 0 to 40 and right, moved
        // by 100, covers 100 to 140.
        b->graphics().beginFill(0);
        b->graphics().drawRect(0, 0, 40, 40);
        b->graphics().endFill();
        b->addEventListener(rt::MouseEvent::MOUSE_DOWN, view.get(), &LeaderboardView::mouseHandler);
        b->setY(300);
        shell->_contentLayer()->addChild(b);
    }
    right->setX(100);
    // Already on the first day: the day stays and no page is asked for.
    press({10, 310});
    EXPECT_EQ(shell->championship_day, 1);
    EXPECT_TRUE(controller->cleared.isEmpty());
    // The first press goes from day 1 to 2 and asks for the page; the second meets the end of the
    // list and does nothing, which leaves one request.
    press({110, 310});
    press({110, 310});
    EXPECT_EQ(shell->championship_day, 2);
    EXPECT_EQ(controller->cleared, QStringList{"teetimes"});
    press({10, 310});
    EXPECT_EQ(shell->championship_day, 1);
    EXPECT_EQ(controller->cleared.size(), 2);
}

TEST_F(LeaderboardViewTest, FollowingShowsOnlyFollowedPlayersAndRefreshRebuildsOnce) {
    wait(100); // the configuration has been read by now
    ASSERT_FALSE(shell->_feedsManager->feedTable().isEmpty());
    // Stored in the order of following, while the page shows 11 before 13, in the order of the
    // table.
    shell->followingArray = {13, 11};
    shell->cutID = 13; // as the last full read left it
    shell->cutScore = -4;
    // Starts from an empty page, so the rows found later can only come from the reply.
    view->addLeaderboard({}, true);
    auto refresh = header()->getChildByName("refreshButton");
    // Twice, because the second reply has to replace the rows and the header of the first and not
    // add to them.
    for (int i = 0; i < 2; ++i) {
        press(refresh->localToGlobal(QPointF(20, 20)));
        lift(refresh->localToGlobal(QPointF(20, 20)));
        EXPECT_FALSE(view->segmentHolder()) << "the rows go until the reply";
        // The replies in this fixture are set without a delay, so a short wait is enough.
        wait(50);
    }
    EXPECT_EQ(ids(view->segmentHolder()), (std::vector<int>{11, 13}));
    EXPECT_EQ(header()->subTitle(), "You are currently following 2 players");
    EXPECT_EQ(view->contentHolder()->numChildren(), 2) << "one header, one set of rows";
    auto wide = rows(view->segmentHolderLandscape());
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[1]->height(), 70) << "the read set the cut at player 13, followed here";
}

TEST_F(LeaderboardViewTest, TurningWhileARefreshEmptiedThePageNeverLeavesABlankScreen) {
    view->addLeaderboard(field(3), false);
    turn(rt::OrientationSource::UPSIDE_DOWN);
    ASSERT_TRUE(landscapeShown());
    // A reply while on its side builds the page and the table again: the table stays up.
    view->addLeaderboard(field(3), false);
    EXPECT_TRUE(landscapeShown());
    // A reply without rows has no table to show: the page comes back instead of nothing.
    view->addLeaderboard({}, false);
    // Both layers hidden would be the blank screen; with no rows the view has to leave landscape
    // by itself, though the phone is still on its side.
    EXPECT_TRUE(portraitShown());
    turn(rt::OrientationSource::DEFAULT);
    // Turning again over the empty page must not bring up an empty table.
    turn(rt::OrientationSource::UPSIDE_DOWN);
    EXPECT_TRUE(portraitShown());

    // Closing a sub-screen allows turning again only over a page with rows.
    view->addPlayerProfile(nullptr);
    view->removeArticle();
    // Closing the profile does not simply switch turning back on: the page below has no rows.
    EXPECT_FALSE(view->allowRotate());
    turn(rt::OrientationSource::DEFAULT);
    view->addLeaderboard(field(2), false);
    EXPECT_TRUE(portraitShown());
    view->addPlayerProfile(nullptr);
    turn(rt::OrientationSource::UPSIDE_DOWN);
    EXPECT_TRUE(portraitShown()) << "not while a sub-screen is open";
    view->removeArticle();
    EXPECT_TRUE(view->allowRotate());
}

TEST_F(LeaderboardViewTest, SubScreenStackAndTeardown) {
    view->addLeaderboard(field(12), false);
    // The row is passed along so that its position reaches the sub-screen, where it is read back
    // as "1".
    view->addPlayerProfile(rows(view->segmentHolder())[0]);
    // Goes on the same stack as the profile but into a layer of its own, and it hides the page
    // layers while it is open.
    view->addScoreCard(nullptr);
    ASSERT_EQ(view->articleArray().size(), 2);
    EXPECT_EQ(view->articleArray()[0]->x(), 485);
    EXPECT_EQ(view->articleArray()[0]->prop("currentPosition").toString(), "1");
    EXPECT_FALSE(shell->_contentLayer()->visible()) << "the scorecard hides the page layers";
    EXPECT_EQ(view->articleArray()[1]->parentPtr(), shell->_scoreCardLayer().get());
    // Takes only the newest sub-screen off: the scorecard leaves its layer, the page layers return
    // and the profile stays.
    view->removeArticle();
    EXPECT_TRUE(portraitShown());
    EXPECT_EQ(shell->_scoreCardLayer()->numChildren(), 0);
    turn(rt::OrientationSource::UPSIDE_DOWN);
    EXPECT_TRUE(portraitShown()) << "the profile is still open";
    turn(rt::OrientationSource::DEFAULT);
    view->removeArticle();
    EXPECT_TRUE(view->allowRotate());
    view->removeArticle(); // empty stack: harmless
    EXPECT_TRUE(view->allowRotate());

    // Empties both tables' layers and ends the subscription to the phone, so a later turn finds
    // nobody listening and the portrait layers stay up.
    view->removeContent();
    EXPECT_EQ(shell->_contentLayer()->numChildren(), 0);
    EXPECT_EQ(shell->_landscapeLayer()->numChildren(), 0);
    EXPECT_FALSE(view->allowRotate());
    EXPECT_FALSE(view->scroller());
    turn(rt::OrientationSource::UPSIDE_DOWN);
    EXPECT_TRUE(portraitShown()) << "no longer subscribed";
}
