// The player sub-screens of the Leaderboard tab on a launched shell: profile, statistics,
// scorecard and playoff.
#include "../feeds/FeedsTestSupport.h"

#include "app/components/BouncyBar.h"
#include "app/components/News_Segment.h"
#include "app/components/leaderboard/PlayOffScreen.h"
#include "app/components/leaderboard/PlayerProfile.h"
#include "app/components/leaderboard/PlayoffSegment.h"
#include "app/components/leaderboard/ScoreCardScreen.h"
#include "app/components/leaderboard/StatisticsScreen.h"
#include "app/components/leaderboard/StatisticsSegment.h"
#include "app/views/LeaderboardView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/store/MemoryStore.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/scroller/Scroller.h"
#include "toolkit/components/scroller/ScrollerHorizontal.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// Fed to the statistics bars and to the playoff scores, to see what the screens make of a number
// that compares false with everything, itself included.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const QString PROBE = QStringLiteral("http://probe.test/ping");

// Takes the place of the content controller and writes requests down without carrying them out.
// Pressing a button therefore leaves the view as it was, and a test that wants the next screen to
// appear, or the present one to go, has to call the view itself.
class OpeningController : public ContentController {
public:
    OpeningController() : ContentController(SingletonKey{}) {}
    // The two lists grow together, so items[i] is the object handed over with opened[i]. Keeping
    // the shared pointer also lets a test read the item's properties after the press has returned.
    void addSubScreen(const std::shared_ptr<rt::DisplayObject>& item, const QString& type) override {
        opened << type;
        items.push_back(item);
    }
    // The animated flag is folded into the text as a trailing plus sign, so "scorecard+" means
    // that an animated removal of the scorecard was asked for.
    void _removeSubScreen(const QString& type, bool animated) override { removed << (type + (animated ? "+" : "")); }
    QStringList opened, removed;
    std::vector<std::shared_ptr<rt::DisplayObject>> items;
};

// Each test gets its own platform, context and launched shell, so nothing opened or recorded in
// one test is carried into the next through these members.
class PlayerScreensTest : public ::testing::Test {
protected:
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<rt::FakeNetwork> net;
    std::shared_ptr<OpeningController> controller;
    std::shared_ptr<RecordingPanel> panel;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<LeaderboardView> view;

    // The order matters. The network answers are prepared before anything can ask for them, and
    // the recording controller and panel are installed before the shell starts, so a lookup made
    // during the launch already finds them. The clock is virtual: advancing it by 4600 ms runs the
    // launch without real waiting, and the assertion stops the test here if the shell did not get
    // that far.
    void SetUp() override {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, 480, 800);
        net = answerLaunch(*platform, PROBE);
        context = std::make_unique<AppContext>(*platform);
        controller = std::make_shared<OpeningController>();
        panel = std::make_shared<RecordingPanel>();
        context->install<ContentController>(controller);
        context->install<DefaultContent>(panel);
        shell = std::make_shared<MainSwf>();
        platform->stage().addChild(shell);
        shell->start();
        platform->scheduler().advance(4600);
        ASSERT_TRUE(shell->launched());
        view = LeaderboardView::getInstance();
        view->setDocClass(shell);
    }
    // References are dropped from the outside in: the view, then the shell, which must leave the
    // stage while the platform still exists, then the context, which was built on the platform,
    // and the platform last. The check on the shell covers a SetUp that ended before creating one.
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
    // Builds the item a leaderboard row would hand to the view. The screens read the player from
    // these dynamic properties by name, so a misspelt key here would show up as missing data and
    // not as a compile error.
    std::shared_ptr<rt::DisplayObject> rowItem(int id, const QString& name, const QString& rank) {
        auto s = std::make_shared<rt::Sprite>();
        s->setProp("playerID", id);
        s->setProp("playerName", name);
        s->setProp("currentRank", rank);
        return s;
    }
    // Looks at direct children and keeps their display order, which is what lets the tests use an
    // index as a position on the screen. Objects nested deeper are not found, and children of
    // other types are skipped.
    template <class T>
    std::vector<std::shared_ptr<T>> childrenOf(const rt::DisplayObjectContainer& c) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& o : c.children())
            if (auto t = std::dynamic_pointer_cast<T>(o))
                out.push_back(t);
        return out;
    }
    // The centre is taken in the object's own coordinates and then converted to the stage, so the
    // point is still right for a button inside the scorecard, which is turned by 90 degrees. Down
    // and up happen at one point with no time between them, which makes a plain tap.
    void press(const rt::DisplayObject& o) {
        const QPointF p = o.localToGlobal(o.getBounds(&o).center());
        platform->stage().pointerDown(p.x(), p.y());
        platform->stage().pointerUp(p.x(), p.y());
    }
};

// Follows one player through the profile: the row gives the id and position at once, the feed
// reply fills in picture and text later, and the buttons must still carry the row's data to the
// screen they open.
TEST_F(PlayerScreensTest, ProfileFillsPhotoTextAndButtonsThatOpenTheirScreens) {
    view->addPlayerProfile(rowItem(42, "Ann", "T3"));
    auto profile = std::dynamic_pointer_cast<PlayerProfile>(view->articleArray().back());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->currentPosition(), QStringLiteral("T3"));
    // The columns are id, name, picture address, country and text. The markup in the name and the
    // ampersand in the text are there to show that feed text reaches the field as characters and
    // is not read as formatting.
    view->updatePlayerProfile({FeedRow{42, QStringLiteral("Ann <b>Lee</b>"), QStringLiteral("http://pics.test/a.png"),
                                       QStringLiteral("ENG"), QStringLiteral("Short & sweet")}});
    EXPECT_TRUE(profile->profileText()->text().startsWith(QStringLiteral("Ann <b>Lee</b>"))) << "escaped, shown as written";
    EXPECT_TRUE(profile->profileText()->text().contains(QStringLiteral("Short & sweet")));
    EXPECT_EQ(profile->imageContainer()->frameWidth(), 200);
    EXPECT_EQ(profile->imageContainer()->frameHeight(), 300);
    EXPECT_EQ(profile->imageContainer()->source(), QStringLiteral("http://pics.test/a.png"));
    EXPECT_FALSE(profile->scrollerAdded());

    auto buttons = childrenOf<News_Segment>(*profile);
    // Two buttons are expected in a fixed order, statistics first and scorecard second, 80 pixels
    // apart (435 and 515). The press below relies on that order when it uses index 1.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->prop("type").toString(), QStringLiteral("statisticsButton"));
    EXPECT_EQ(buttons[0]->y(), 435);
    EXPECT_EQ(buttons[1]->prop("currentRank").toString(), QStringLiteral("T3"));
    EXPECT_EQ(buttons[1]->y(), 515);

    platform->scheduler().advance(400); // the content layer's slide, if any
    press(*buttons[1]);
    ASSERT_EQ(controller->opened, QStringList{QStringLiteral("scorecard")});
    // The item passed on must carry the player's id, because it is what the next screen receives
    // to know whose card to show. Here 42 has travelled from the row through the profile to the
    // button.
    EXPECT_EQ(controller->items[0]->prop("playerID").toInt(), 42);
    EXPECT_FALSE(view->allowRotate());
}

// Covers the two ends of the reply: a text too long for the page and no row at all. Both profiles
// are opened with a null row item, which the view has to accept.
TEST_F(PlayerScreensTest, ProfileLongTextScrollsAndEmptyReplyShowsPanel) {
    view->addPlayerProfile(nullptr);
    // The expression puts a space after every eight letters, so 400 letters become 50 words and
    // 450 characters. Without the spaces the text would be one unbreakable word and could not wrap
    // into the many lines that call for a scroller.
    view->updatePlayerProfile({FeedRow{1, "A", "javascript:alert(1)", "X", QString(400, QLatin1Char('w')).replace(QRegularExpression("(w{8})"), "\\1 ")}});
    auto profile = std::static_pointer_cast<PlayerProfile>(view->articleArray().back());
    EXPECT_TRUE(profile->scrollerAdded());
    EXPECT_EQ(profile->articleScroller()->heightView(), 400);
    EXPECT_FALSE(profile->imageContainer()->loading()) << "no non-web address is loaded";
    EXPECT_EQ(net->requestCount(QStringLiteral("javascript:alert(1)")), 0);

    // A second profile goes on top of the first, so back() now means the new one. The recorded
    // keys are cleared so that the expectation below sees just what the empty reply asks for.
    view->addPlayerProfile(nullptr);
    panel->keys.clear();
    view->updatePlayerProfile({});
    EXPECT_EQ(panel->keys, QStringList{QStringLiteral("players")});
    EXPECT_EQ(panel->parent, view->articleArray().back().get());
    EXPECT_TRUE(childrenOf<News_Segment>(*view->articleArray().back()).empty());
}

// Both bars of a statistic are drawn relative to the larger value: the larger one gets scale 1 and
// the other its share, with 0.1 as the smallest scale. The table also holds the inputs for which
// that division gives no useful share: zero, negative, equal, infinite and not a number.
TEST_F(PlayerScreensTest, StatisticsBarScalesAndOrder) {
    struct Case { double p, f, ps, fs; };
    // For 50 against 100 the shares are 0.5 and 1. For 1 against 100 the share of 0.01 is raised
    // to 0.1, and two zeros give 0.1 twice. With -2 against -1 the quotient is 2, yet the bar is
    // expected at 1.4. Infinity against 2 leaves the field bar at the minimum, and a NaN leaves
    // both bars full.
    const Case cases[] = {{50, 100, 0.5, 1},  {100, 50, 1, 0.5}, {1, 100, 0.1, 1}, {0, 10, 0.1, 1},
                          {-2, -1, 1.4, 1},   {-2, 1, 0.1, 1},   {0, 0, 0.1, 0.1}, {5, 5, 1, 1},
                          {NaN, 3, 1, 1},     {std::numeric_limits<double>::infinity(), 2, 1, 0.1}};
    view->addStatistics(rowItem(7, "Bo", "1"));
    auto screen = std::dynamic_pointer_cast<StatisticsScreen>(view->articleArray().back());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->playerName(), QStringLiteral("Bo"));
    FeedRows rows;
    // Prepending turns the table round, because the view walks the rows from the last to the
    // first. The two reversals cancel out, so segment i on the screen belongs to cases[i].
    for (const Case& c : cases)
        rows.prepend(FeedRow{QStringLiteral("k"), c.p, c.f, true, QStringLiteral("pl"), QStringLiteral("fl")});
    // The first stored row is the last one drawn, so the known key goes to the bottom segment. The
    // other rows keep "k", a key without a title of its own, which is expected to be shown
    // unchanged.
    rows.front()[0] = QStringLiteral("greens");
    view->updatePlayerStats(rows);
    auto segs = childrenOf<StatisticsSegment>(*screen);
    ASSERT_EQ(segs.size(), std::size(cases));
    for (size_t i = 0; i < segs.size(); ++i) {
        EXPECT_NEAR(segs[i]->displayStatBar()->scaleX(), cases[i].ps, 1e-9) << i;
        EXPECT_NEAR(segs[i]->displayFieldBar()->scaleX(), cases[i].fs, 1e-9) << i;
        // The positions must grow strictly from one segment to the next, so two segments at the
        // same height would fail as well as two in the wrong order.
        if (i > 0) {
            EXPECT_GT(segs[i]->y(), segs[i - 1]->y());
        }
    }
    EXPECT_EQ(segs.back()->statName(), QStringLiteral("Greens Hit")) << "the last row walked is the first stored";
    EXPECT_EQ(segs.front()->statName(), QStringLiteral("k"));
    EXPECT_EQ(LeaderboardView::getStatName("driving"), QStringLiteral("Avg. Driving Distance"));
}

// Makes a round of n holes with four strokes on each, stored from hole n down to hole 1 as the
// views expect. The scores sit in the ninth column, index 8, and the columns between the first and
// it stay empty because these tests do not use them.
FeedRow scores(int n, const QString& topar = QStringLiteral("0")) {
    QVariantList s;
    for (int h = n; h >= 1; --h)
        s << QVariant(QVariantList{QString::number(h), QStringLiteral("4"), topar});
    return FeedRow{"1", "", "", "", "", "", "", "", QVariant(s)};
}

// The profile is opened first so that the content layer has something on it. The scorecard goes to
// a layer of its own, turned by 90 degrees, and the content layer is hidden for as long as the
// card is open.
TEST_F(PlayerScreensTest, ScorecardCellsSumsAndDone) {
    view->addPlayerProfile(nullptr);
    view->addScoreCard(rowItem(9, "Cy", "T2"));
    auto card = std::dynamic_pointer_cast<ScoreCardScreen>(view->articleArray().back());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->parentPtr(), shell->_scoreCardLayer().get());
    EXPECT_EQ(card->rotation(), 90);
    EXPECT_FALSE(shell->_contentLayer()->visible());
    EXPECT_EQ(card->child<rt::TextField>("postitionText")->text(), QStringLiteral("Position:T2"));

    QVariantList pars;
    for (int h = 18; h >= 1; --h)
        pars << QVariant(QVariantList{QString::number(h), QStringLiteral("4")});
    // Rounds stored last-first: the 12-hole round is the second of the feed.
    QVariantList rounds{QVariant(scores(12, "+3")), QVariant(scores(18, "-1"))};
    // Measured before the update because the holder is gone afterwards. Its width is what the
    // finished picture is compared with further down, with ten per cent of tolerance.
    const QRectF before = card->getChildByName("_contentHolder")->getBounds(card.get());
    view->updateScoreCard({FeedRow{QVariant(pars), QVariant(rounds)}});
    EXPECT_FALSE(card->getChildByName("_contentHolder")) << "the grid became one picture";
    ASSERT_TRUE(card->scrollerAdded());
    auto scroller = card->articleScroller();
    EXPECT_EQ(scroller->parentPtr(), card.get());
    // The grid is wider than it is tall and scrolls along its rows, so the scroller has a
    // horizontal part and no vertical one.
    EXPECT_FALSE(scroller->v());
    EXPECT_TRUE(scroller->h());
    EXPECT_GT(scroller->content()->width(), before.width() * 0.9);
    // Being the last child puts the button on top in drawing order. The picture and its scroller
    // are added later than the button, so it has to be above them to stay visible and to receive
    // the press.
    EXPECT_EQ(card->getChildAt(card->numChildren() - 1)->name(), QStringLiteral("doneBtn"));

    // The press gets as far as the recording controller, which removes nothing. The call to
    // removeArticle() then does the removal the request stands for, and the content layer must be
    // visible again after it.
    press(*card->getChildByName("doneBtn"));
    EXPECT_EQ(controller->removed, QStringList{QStringLiteral("scorecard+")});
    view->removeArticle();
    EXPECT_TRUE(shell->_contentLayer()->visible());
    EXPECT_EQ(shell->_scoreCardLayer()->numChildren(), 0);
    EXPECT_FALSE(card->articleScroller()) << "the grid's scroller left with the card";
}

// The numbers are picked so that the sums differ from each other: a par of 2 on the first hole
// gives 34 + 36 = 70 for the course, while 18 holes of four strokes give 72 for the round. Finding
// each text in the dump therefore points to a separate sum.
TEST_F(PlayerScreensTest, ScorecardSumsReadFromTheDump) {
    view->addScoreCard(nullptr);
    QVariantList pars;
    for (int h = 18; h >= 1; --h)
        pars << QVariant(QVariantList{QString::number(h), h == 1 ? "2" : "4"}); // front 34, back 36
    view->updateScoreCard({FeedRow{QVariant(pars), QVariant(QVariantList{QVariant(scores(18, "-3")), QVariant(scores(5, ""))})}});
    // The flattened picture keeps the dump of what it was drawn from.
    const QString dump = rt::dumpTree(*shell->_scoreCardLayer());
    for (const char* text : {"34", "36", "70", "72", "par", "Position:"})
        EXPECT_TRUE(dump.contains(QString::fromLatin1(text))) << text;
}

// One cell of the scorecard's grid as it was drawn: its text and its frame ("" when hidden).
struct Cell {
    QString text, frame;
};

// The grid's cells by (row, column), read from the dump its picture keeps: row 0 is the header,
// 1 to 4 the days, 5 the par row; columns 0 to 8 holes 1 to 9, 9 OUT, 10 to 18, 19 IN, 20 TOTAL.
std::map<std::pair<int, int>, Cell> gridCells(const ScoreCardScreen& card) {
    std::map<std::pair<int, int>, Cell> out;
    auto scroller = card.articleScroller();
    auto picture = scroller ? std::dynamic_pointer_cast<rt::Bitmap>(scroller->content()) : nullptr;
    if (!picture || !picture->bitmapData())
        return out;
    // Cells lie cellSide + 5 pixels apart in both directions, so dividing a position by that step
    // gives its index. If cellSide were 40, a cell at x = 450 would be in column 450 / 45 = 10.
    const double step = card.cellSide + 5, top = card.gridTop + 2.5;
    const QRegularExpression cellLine(QStringLiteral("^[| ]*\\| ScoreCardSegment \\((-?\\d+),(-?\\d+) "));
    const QRegularExpression bgLine(QStringLiteral("MovieClip \"bg\" \\([^)]*\\)( hidden)? frame=\\d+ \"([^\"]*)\""));
    const QRegularExpression textLine(QStringLiteral("TextField \"contentText\" \\([^)]*\\) text=\"([^\"]*)\""));
    // The dump prints a cell's line before those of its parts, so a background or text line
    // belongs to the cell seen last. The value -1 means that no cell has been seen yet, and such
    // lines are passed over.
    std::pair<int, int> at{-1, -1};
    for (const QString& l : picture->bitmapData()->drawnFrom().split(QLatin1Char('\n'))) {
        if (auto m = cellLine.match(l); m.hasMatch()) {
            // The second number of the line is y and gives the row, the first is x and gives the
            // column. The dump prints whole pixels, so the quotient can fall slightly below the
            // index, and rounding is needed where cutting would land one cell too low.
            at = {int(std::lround((m.captured(2).toDouble() - top) / step)), int(std::lround(m.captured(1).toDouble() / step))};
            out[at] = Cell{};
        } else if (auto b = bgLine.match(l); b.hasMatch() && at.first >= 0) {
            out[at].frame = b.captured(1).isEmpty() ? b.captured(2) : QString();
        } else if (auto t = textLine.match(l); t.hasMatch() && at.first >= 0) {
            out[at].text = t.captured(1);
        }
    }
    return out;
}

// A round as the reader stores it: the scores walked in the given order, kept last-first.
QVariant walkedRound(const QList<std::tuple<int, QString, QString>>& walked) {
    QVariantList s;
    for (const auto& [hole, strokes, topar] : walked)
        s.prepend(QVariant(QVariantList{QString::number(hole), strokes, topar}));
    return QVariant(FeedRow{"1", "", "", "", "", "", "", "", QVariant(s)});
}

// Four rounds show that a cell is placed by its hole number and not by the order of play, and that
// the total depends on progress: an unfinished round shows its score against par, a finished one
// its strokes.
TEST_F(PlayerScreensTest, ScorecardPlacesScoresByHoleAndTotalsARoundInPlayToPar) {
    view->addScoreCard(rowItem(9, "Cy", "T2"));
    auto card = std::dynamic_pointer_cast<ScoreCardScreen>(view->articleArray().back());
    ASSERT_TRUE(card);
    QVariantList pars;
    for (int h = 18; h >= 1; --h)
        pars << QVariant(QVariantList{QString::number(h), QStringLiteral("4")});

    // Day 1: off the 10th tee, through 12 (10 to 18, then 1 to 3), a birdie on the 10th.
    QList<std::tuple<int, QString, QString>> tenthTee;
    // The back nine is complete with 3 + 8 × 4 = 35 strokes and gets its sum. The front nine has
    // three scores and gets none, and with 12 holes played the total is the -1 from the birdie.
    for (int h : {10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3})
        tenthTee << std::make_tuple(h, QString(h == 10 ? "3" : "4"), QString(h == 10 ? "-1" : "0"));
    // Day 2: three under through six.
    QList<std::tuple<int, QString, QString>> threeUnder;
    // Holes 1, 3 and 5 take three strokes, which makes three times -1 and a total of -3 after six
    // holes.
    for (int h = 1; h <= 6; ++h)
        threeUnder << std::make_tuple(h, QString(h % 2 ? "3" : "4"), QString(h % 2 ? "-1" : "0"));
    // Day 3: a whole round off the 10th tee, one bogey.
    QList<std::tuple<int, QString, QString>> whole;
    // One five on hole 2 makes the front nine 5 + 8 × 4 = 37. The back nine is 36, and with 18
    // holes played the total is 73 strokes.
    for (int h : {10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        whole << std::make_tuple(h, QString(h == 2 ? "5" : "4"), QString(h == 2 ? "+1" : "0"));
    // Day 4: a withdrawal, a broken number and a hole given twice.
    QList<std::tuple<int, QString, QString>> odd{{1, "4", "0"}, {2, "nan", "WD"}, {3, "+99999999999", "0"}, {1, "9", "+5"}};
    // Stored last-first.
    const QVariantList rounds{walkedRound(odd), walkedRound(whole), walkedRound(threeUnder), walkedRound(tenthTee)};
    view->updateScoreCard({FeedRow{QVariant(pars), QVariant(rounds)}});

    auto cells = gridCells(*card);
    ASSERT_FALSE(cells.empty());
    auto at = [&](int row, int col) { return cells.count({row, col}) ? cells[{row, col}] : Cell{"<none>", "<none>"}; };
    EXPECT_EQ(at(0, 10).text, QStringLiteral("10")) << "the header names the columns";
    // Day 1: hole 10 under the 10 of the header, holes 1 to 3 in their own columns, 4 to 9 empty.
    EXPECT_EQ(at(1, 10).text, QStringLiteral("3"));
    EXPECT_EQ(at(1, 10).frame, QStringLiteral("birdie"));
    EXPECT_EQ(at(1, 0).text, QStringLiteral("4"));
    EXPECT_EQ(at(1, 2).text, QStringLiteral("4"));
    // Columns 3 to 8 are the unplayed holes 4 to 9, and column 9 is the sum of the front nine,
    // left out because that nine is incomplete.
    for (int col = 3; col <= 9; ++col)
        EXPECT_EQ(at(1, col).text, QStringLiteral("<none>")) << col;
    EXPECT_EQ(at(1, 19).text, QStringLiteral("35")) << "the back nine is complete";
    EXPECT_EQ(at(1, 20).text, QStringLiteral("-1"));
    // Day 2: where the player stands after six holes.
    EXPECT_EQ(at(2, 20).text, QStringLiteral("-3"));
    EXPECT_EQ(at(2, 20).frame, QStringLiteral("score"));
    EXPECT_EQ(at(2, 9).text, QStringLiteral("<none>"));
    // Day 3: both nines and the strokes of the round.
    EXPECT_EQ(at(3, 9).text, QStringLiteral("37"));
    EXPECT_EQ(at(3, 19).text, QStringLiteral("36"));
    EXPECT_EQ(at(3, 20).text, QStringLiteral("73"));
    EXPECT_EQ(at(3, 1).frame, QStringLiteral("bogey"));
    // Day 4: "WD" is no score against par: a plain cell, not the sums' colour.
    EXPECT_EQ(at(4, 1).text, QStringLiteral("\u2013"));
    EXPECT_EQ(at(4, 1).frame, QStringLiteral("par"));
    EXPECT_EQ(at(4, 2).text, QStringLiteral("\u2013"));
    EXPECT_EQ(at(4, 0).text, QStringLiteral("4")) << "the first score of a hole stands";
    EXPECT_EQ(at(4, 20).text, QStringLiteral("Par"));
    // The par row is the course's.
    EXPECT_EQ(at(5, 9).text, QStringLiteral("36"));
    EXPECT_EQ(at(5, 20).text, QStringLiteral("72"));
}

// Builds a finished playoff with the given number of holes and the two players 5 and 6. The second
// hole has no comment, which tests that the commentary skips it, and the angle brackets in the
// others must reach the screen as plain characters.
PlayoffData record(int holes, const QString& description) {
    PlayoffData r;
    r.setStatus(QStringLiteral("Complete"));
    r.setDescription(description);
    // Added from the last, as the reader does: each goes in at the front.
    for (int k = holes; k >= 1; --k) {
        auto h = std::make_shared<PlayoffHoleData>();
        h->setNo(k);
        h->setCourse_hole(18 - k);
        h->setPar(4);
        h->setYards(445);
        h->setComment(k == 2 ? QString() : QStringLiteral("C%1 <x>").arg(k));
        r.addHole(h);
    }
    // Players are added in reverse too, so 5 ends up ahead of 6.
    for (int id : {6, 5}) {
        auto p = std::make_shared<PlayoffPlayerData>();
        p->setId(id);
        p->setName(QStringLiteral("P%1").arg(id));
        // Player 5 gets both values and player 6 just the 4.9. Added from the last, the 4.9
        // becomes the first score and the NaN the second, so one player has an unusable score
        // where the other has none.
        for (double sc : {NaN, 4.9})
            if (id == 5 || sc == 4.9) {
                auto s = std::make_shared<PlayoffScoreData>();
                s->setScore(sc);
                p->addScore(s);
            }
        r.addPlayer(p);
    }
    return r;
}

// The playoff is announced first and its data come in a second call, which builds the screen. A
// refresh repeats the second step alone.
TEST_F(PlayerScreensTest, PlayoffGridCommentaryAndRefresh) {
    view->updateInPlayOff();
    EXPECT_TRUE(view->playOffAdded);
    const PlayoffData r = record(3, QString());
    // The variant carries a pointer and not a copy, so the record has to outlive the call. It is
    // const, which makes the stored type a pointer to const.
    view->updatePlayoffData(QVariant::fromValue(&r));
    auto screen = std::dynamic_pointer_cast<PlayOffScreen>(view->articleArray().back());
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->descriptionText()->visible());
    EXPECT_TRUE(screen->content()->visible());
    const QString dump = rt::dumpTree(*screen);
    auto players = childrenOf<PlayoffSegment>(*screen->content());
    ASSERT_EQ(players.size(), 5u) << "three hole rows and two players";
    EXPECT_EQ(players[3]->playerName(), QStringLiteral("P5"));
    EXPECT_EQ(players[3]->playerID(), 5);
    // Boxes are found by name and counted from 1, while rows are counted from 0: rows 0 to 2
    // describe the holes, and the players start at row 3.
    auto box = [&](int row, int k) {
        return players[row]->child<rt::DisplayObjectContainer>(QStringLiteral("holeBox%1").arg(k))->child<rt::TextField>("boxText")->text();
    };
    EXPECT_EQ(box(0, 3), QStringLiteral("3"));
    EXPECT_EQ(box(0, 4), QStringLiteral("-")) << "box 4 keeps its drawn text";
    EXPECT_EQ(box(3, 1), QStringLiteral("4")) << "cut to a whole number";
    EXPECT_EQ(box(3, 2), QStringLiteral("\u2013")) << "not a number is no score";
    EXPECT_EQ(box(4, 2), QStringLiteral("-")) << "fewer scores fill only the first boxes";
    const QString commentary = screen->summaryText()->text();
    // The commentary runs from the latest hole back to the first, so hole 3 must come before hole
    // 1.
    EXPECT_LT(commentary.indexOf("Hole 3"), commentary.indexOf("Hole 1"));
    EXPECT_FALSE(commentary.contains("Hole 2"));
    EXPECT_TRUE(commentary.contains("Par 4 , 445 yards"));
    EXPECT_TRUE(commentary.contains("C3 <x>"));
    EXPECT_TRUE(screen->titleText()->text().startsWith("Status : Complete"));

    platform->scheduler().advance(400);
    press(*screen->header()->getChildByName("refreshButton"));
    // The press takes the old screen away at once, but the playoff still counts as added. That is
    // the state in which the next reply builds a new screen without another announcement.
    EXPECT_TRUE(view->articleArray().isEmpty()) << "the old screen goes before the new data come";
    EXPECT_TRUE(view->playOffAdded);
    const PlayoffData d = record(2, QStringLiteral("Went back to the 18th"));
    view->updatePlayoffData(QVariant::fromValue(&d));
    auto again = std::static_pointer_cast<PlayOffScreen>(view->articleArray().back());
    EXPECT_TRUE(again->descriptionText()->visible());
    // An empty description stays hidden, as the first record showed. A filled one takes up room,
    // so the heading of the holes has to sit below it.
    EXPECT_GT(again->holeText()->y(), again->descriptionText()->y());
}

// With more holes than boxes the rows must keep the end of the playoff, where it is decided. Odd
// holes are played on the 18th and even ones on the 17th, and player 1 wins with a 3 on the sixth.
TEST_F(PlayerScreensTest, ASixHolePlayoffShowsItsLatestHolesWithTheDecidingOne) {
    PlayoffData r;
    r.setStatus(QStringLiteral("Complete"));
    for (int k = 6; k >= 1; --k) {
        auto h = std::make_shared<PlayoffHoleData>();
        h->setNo(k);
        h->setCourse_hole(k % 2 ? 18 : 17);
        h->setPar(4);
        r.addHole(h);
    }
    for (int id : {2, 1}) {
        auto p = std::make_shared<PlayoffPlayerData>();
        p->setId(id);
        p->setName(QStringLiteral("P%1").arg(id));
        for (int k = 6; k >= 1; --k) {
            auto s = std::make_shared<PlayoffScoreData>();
            s->setScore(k == 6 && id == 1 ? 3 : 4);
            p->addScore(s);
        }
        r.addPlayer(p);
    }
    view->updateInPlayOff();
    // Taking the address through a const reference gives a pointer to const. The address of r
    // itself would be a pointer to non-const, which a variant stores as a different type from the
    // one handed over in the other playoff test.
    const PlayoffData& handed = r;
    view->updatePlayoffData(QVariant::fromValue(&handed));
    ASSERT_EQ(view->articleArray().size(), 1);
    auto screen = std::dynamic_pointer_cast<PlayOffScreen>(view->articleArray().back());
    ASSERT_TRUE(screen);
    auto rows = childrenOf<PlayoffSegment>(*screen->content());
    ASSERT_EQ(rows.size(), 5u);
    auto boxes = [&](int row) {
        QStringList out;
        for (int k = 1; k <= PlayoffSegment::BOXES; ++k)
            out << rows[row]->child<rt::DisplayObjectContainer>(QStringLiteral("holeBox%1").arg(k))->child<rt::TextField>("boxText")->text();
        return out;
    };
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces. Holes 3 to 6 remain, so the course holes in the next row start with the 18th.
    EXPECT_EQ(boxes(0), (QStringList{"3", "4", "5", "6"})) << "the latest four of the six";
    EXPECT_EQ(boxes(1), (QStringList{"18", "17", "18", "17"}));
    EXPECT_EQ(boxes(3), (QStringList{"4", "4", "4", "3"})) << "P1's birdie on the sixth decided it";
    EXPECT_EQ(boxes(4), (QStringList{"4", "4", "4", "4"}));
    EXPECT_TRUE(screen->holeText()->text().endsWith(QStringLiteral("3\u20136 of 6"))) << qPrintable(screen->holeText()->text());

    // Four holes or fewer: the heading is the art's alone.
    view->removeArticle();
    view->updateInPlayOff();
    // Three holes fit into the boxes, so no range is added to the heading. The longer playoff
    // before it shows that its range does not linger on the new screen.
    const PlayoffData four = record(3, QString());
    view->updatePlayoffData(QVariant::fromValue(&four));
    auto short_ = std::static_pointer_cast<PlayOffScreen>(view->articleArray().back());
    EXPECT_EQ(short_->holeText()->text(), QStringLiteral("Playoff holes"));
}

} // namespace
