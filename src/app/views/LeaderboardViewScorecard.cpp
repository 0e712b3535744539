// The scorecard sub-screen of the Leaderboard tab: a landscape card turned sideways over the app.
#include "app/components/leaderboard/ScoreCardScreen.h"
#include "app/components/leaderboard/ScoreCardSegment.h"
#include "app/components/leaderboard/ScoreText.h"
#include "app/shell/MainSwf.h"
#include "app/views/LeaderboardView.h"
#include "platform/display/Bitmap.h"
#include "platform/events/Event.h"
#include "platform/text/TextField.h"
#include "toolkit/components/scroller/ScrollerHorizontal.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace fenmark {

namespace {

const QString GRID = QStringLiteral("_contentHolder");
const QString FIXED_COLUMN = QStringLiteral("fixedColumn");
constexpr double STRIP_H = 50;   // name and position, under the title band
constexpr int COLUMNS = 21;      // 1-9, OUT, 10-18, IN, TOTAL
constexpr int ROUND_ROWS = 4;    // DAY 1 to DAY 4; row 5 is PAR
constexpr int HOLES = 18;

// A feed text as a number: blank is 0, anything else that is not a number is not one.
double number(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : std::nan("");
}

QString frameFor(const QString& toPar) {
    const double v = number(toPar);
    // "WD" and the like are no score against par: the plain cell, never the sums' colour.
    if (!ScoreText::sane(v))
        return QStringLiteral("par");
    if (v <= -2)
        return QStringLiteral("eagle");
    if (v <= -1)
        return QStringLiteral("birdie");
    if (v < 1)
        return QStringLiteral("par");
    if (v < 2)
        return QStringLiteral("bogey");
    return QStringLiteral("doubleBogey");
}

// Sums show whole strokes; a text that is no number, or no score, adds nothing.
double addable(const QString& raw) {
    const double v = number(raw);
    return ScoreText::sane(v) ? v : 0;
}

// A score's hole: its own number when it is one of the 18, else the place it was walked at
// (a feed that numbers no holes is walked from the 1st).
int holeOf(const QString& text, int walked) {
    const double v = number(text);
    if (std::isfinite(v) && v == std::trunc(v) && v >= 1 && v <= HOLES)
        return int(v);
    return walked;
}

// Holes 1 to 9 come before OUT, 10 to 18 after it.
int columnOf(int hole) { return hole <= 9 ? hole - 1 : hole; }

QString sumText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QVariantList listAt(const QVariant& v) { return v.toList(); }

} // namespace

void LeaderboardView::_addScoreCardCell(rt::DisplayObjectContainer& holder, const QString& text, const QString& frame,
                                        double x, double y, double size) {
    MainSwf* shell = docClass();
    auto cell = std::make_shared<ScoreCardSegment>(size);
    if (shell)
        cell->setDocClass(shell->sharedShell());
    cell->setStatLabel(text);
    if (const auto& bg = cell->bg()) {
        if (frame.isEmpty())
            bg->setVisible(false);
        else
            bg->gotoAndStop(frame);
    }
    cell->setPosition(x, y);
    if (shell) {
        // Drawn once, kept as a picture.
        auto bmp = shell->convertToBitmap(*cell, true, cell->side(), cell->side());
        cell->removeChildren();
        cell->addChild(bmp);
    }
    holder.addChild(cell);
}

void LeaderboardView::addSpecialScoreCardSegment(const QString& text, double x, double y, double size) {
    auto card = _articleArray.isEmpty() ? nullptr : std::dynamic_pointer_cast<ScoreCardScreen>(_articleArray.back());
    auto grid = card ? card->child<rt::DisplayObjectContainer>(GRID) : nullptr;
    if (grid)
        _addScoreCardCell(*grid, text, QStringLiteral("score"), x, y, size);
}

void LeaderboardView::addScoreCard(const std::shared_ptr<rt::DisplayObject>& button) {
    MainSwf* shell = docClass();
    if (shell) {
        if (const auto& c = shell->_contentLayer())
            c->setVisible(false);
        if (const auto& n = shell->_navLayer())
            n->setVisible(false);
    }
    auto card = std::make_shared<ScoreCardScreen>();
    card->setName(QStringLiteral("ScoreCardScreen"));
    _articleArray.push_back(card);
    const QString name = button ? button->prop(QStringLiteral("playerName")).toString() : QString();
    card->setTitle(QStringLiteral("Scorecard"));
    card->setPlayerName(name);
    card->setPlayerPosition(button ? button->prop(QStringLiteral("currentRank")).toString() : QString());
    if (shell)
        shell->trackPageView(QStringLiteral("Leaderboard/PlayerProfile/ScoreCard/") + name);
    auto grid = std::make_shared<rt::Sprite>();
    grid->setName(GRID);
    card->addChild(grid);
    if (!shell || !shell->_scoreCardLayer())
        return;

    // The card's own space is a landscape page: as wide as the phone is high.
    const double W = shell->_screenHeight, H = shell->_screenWidth;
    auto band = card->getChildByName(QStringLiteral("bg"));
    const double bandH = band ? std::max(30.0, band->height()) : 50;
    if (band) {
        band->setWidth(W);
        band->setHeight(bandH);
    }
    if (auto back = card->getChildByName(QStringLiteral("cardBG"))) {
        back->setWidth(W);
        back->setHeight(H);
    }
    if (auto title = card->child<rt::TextField>(QStringLiteral("titleText"))) {
        title->setWidth(W);
        title->setX(0);
        title->setY((bandH - title->height()) / 2);
    }
    if (auto done = card->child<rt::Sprite>(QStringLiteral("doneBtn"))) {
        done->setProp(QStringLiteral("type"), QStringLiteral("doneButton"));
        done->setMouseChildren(false);
        done->setButtonMode(true);
        done->setUseHandCursor(true);
        done->setPosition(W - done->width() - 10, (bandH - done->height()) / 2);
        done->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaderboardView::mouseHandler);
    }
    if (auto n = card->child<rt::TextField>(QStringLiteral("nameText"))) {
        n->setPosition(10, bandH + (STRIP_H - n->height()) / 2);
        n->setWidth(W / 2 - 10);
    }
    if (auto p = card->child<rt::TextField>(QStringLiteral("postitionText"))) {
        p->setWidth(W / 2 - 10);
        p->setPosition(W / 2, bandH + (STRIP_H - p->height()) / 2);
    }
    const double top = bandH + STRIP_H;
    const double columnH = std::max(60.0, H - top);
    auto white = card->getChildByName(QStringLiteral("whiteBG"));
    if (white) {
        white->setPosition(0, top);
        white->setWidth(W);
        white->setHeight(columnH);
    }
    auto left = card->getChildByName(QStringLiteral("leftColumn"));
    if (left) {
        left->setPosition(0, top);
        left->setHeight(columnH);
    }
    shell->_scoreCardLayer()->addChild(card);

    const double s = (columnH - 30) / 6;
    card->cellSide = s;
    card->gridTop = top;
    auto fixed = std::make_shared<rt::Sprite>();
    fixed->setName(FIXED_COLUMN);
    fixed->setPosition(0, top);
    const char* names[] = {"Hole", "DAY 1", "DAY 2", "DAY 3", "DAY 4", "PAR"};
    for (int row = 0; row < 6; ++row) {
        auto cell = std::make_shared<ScoreCardSegment>(s);
        cell->setStatLabel(QString::fromLatin1(names[row]));
        if (const auto& bg = cell->bg())
            bg->setVisible(false);
        cell->setPosition(2.5, 2.5 + row * (s + 5));
        // The names need two cells' width.
        if (auto t = cell->child<rt::TextField>(QStringLiteral("contentText")))
            t->setWidth(2 * s - 5);
        fixed->addChild(cell);
    }
    card->addChild(fixed);
    if (left)
        left->setWidth(2 * s);

    QStringList header;
    for (int h = 1; h <= 9; ++h)
        header << QString::number(h);
    header << QStringLiteral("OUT");
    for (int h = 10; h <= 18; ++h)
        header << QString::number(h);
    header << QStringLiteral("IN") << QStringLiteral("TOTAL");
    for (int col = 0; col < COLUMNS; ++col)
        _addScoreCardCell(*grid, header[col], QString(), col * (s + 5), top + 2.5, s);

    // Turned a quarter clockwise about its top-left corner, which sits at the screen's top right.
    card->setRotation(90);
    card->setPosition(shell->_screenWidth, 0);
}

void LeaderboardView::updateScoreCard(const FeedRows& data) {
    MainSwf* shell = docClass();
    auto card = _articleArray.isEmpty() ? nullptr : std::dynamic_pointer_cast<ScoreCardScreen>(_articleArray.back());
    auto grid = card ? card->child<rt::Sprite>(GRID) : nullptr;
    if (!shell || !card || !grid || !(card->cellSide > 0)) {
        _hideLoader();
        return;
    }
    const double s = card->cellSide, step = s + 5, top = card->gridTop;
    const FeedRow pair = data.isEmpty() ? FeedRow() : data.front();
    const QVariantList pars = pair.size() > 0 ? listAt(pair[0]) : QVariantList();
    const QVariantList rounds = pair.size() > 1 ? listAt(pair[1]) : QVariantList();

    // Rounds are stored last-first; walked from the end they come in feed order. A fifth round
    // would fall on the par row, so only four are shown. Each score sits under its own hole: a
    // round started on the 10th tee fills 10 to 18 first.
    int row = 1;
    for (auto r = rounds.crbegin(); r != rounds.crend() && row <= ROUND_ROWS; ++r, ++row) {
        const QVariantList round = listAt(*r);
        const QVariantList scores = round.size() > 8 ? listAt(round[8]) : QVariantList();
        const double y = top + 2.5 + row * step;
        bool played[HOLES + 1] = {};
        double front = 0, back = 0, toPar = 0;
        int frontPlayed = 0, backPlayed = 0, walked = 0;
        for (auto sc = scores.crbegin(); sc != scores.crend(); ++sc) {
            const QVariantList score = listAt(*sc);
            const int hole = holeOf(score.value(0).toString(), ++walked);
            if (hole < 1 || hole > HOLES || played[hole])
                continue; // past the 18th, or a hole given twice: the first stands
            played[hole] = true;
            const QString strokes = score.value(1).toString();
            const QString topar = score.value(2).toString();
            _addScoreCardCell(*grid, ScoreText::feedText(strokes), frameFor(topar), columnOf(hole) * step, y, s);
            (hole <= 9 ? front : back) += addable(strokes);
            ++(hole <= 9 ? frontPlayed : backPlayed);
            toPar += addable(topar);
        }
        if (frontPlayed == 9)
            addSpecialScoreCardSegment(sumText(front), 9 * step, y, s);
        if (backPlayed == 9)
            addSpecialScoreCardSegment(sumText(back), 19 * step, y, s);
        // A round in play shows where it stands against par over the holes played so far.
        const int holesPlayed = frontPlayed + backPlayed;
        const QString total = holesPlayed == HOLES ? sumText(front + back)
                              : holesPlayed == 0   ? ScoreText::NOT_SHOWN
                                                   : ScoreText::toPar(toPar);
        addSpecialScoreCardSegment(total, (COLUMNS - 1) * step, y, s);
    }

    // The par row, whatever the number of rounds.
    {
        const double y = top + 2.5 + 5 * step;
        const int count = int(std::min<qsizetype>(pars.size(), HOLES));
        double front = 0, back = 0, total = 0;
        int col = 0, i = 0;
        for (auto p = pars.crbegin(); p != pars.crend() && i < HOLES; ++p) {
            ++i;
            const QString par = listAt(*p).value(1).toString();
            _addScoreCardCell(*grid, par, QString(), col++ * step, y, s);
            const double v = addable(par);
            total += v;
            (i <= 9 ? front : back) += v;
            if (i == 9)
                addSpecialScoreCardSegment(sumText(front), col++ * step, y, s);
            if (i == count && count > 9)
                addSpecialScoreCardSegment(sumText(back), col++ * step, y, s);
        }
        addSpecialScoreCardSegment(sumText(total), col * step, y, s);
    }

    // One picture of the whole grid, from the holder's origin so the rows stay beside the column.
    const QRectF b = grid->getBounds(grid.get());
    const double gw = std::max(1.0, b.right()), gh = std::max(1.0, b.bottom());
    auto picture = shell->convertToBitmap(*grid, true, gw, gh);
    picture->setName(QStringLiteral("scoreGrid"));
    card->removeChild(grid.get());
    grid->removeChildren();

    auto fixed = card->getChildByName(FIXED_COLUMN);
    const double fixedW = fixed ? fixed->width() : 2 * s;
    const double viewW = std::max(1.0, double(shell->_screenHeight) - 10 - fixedW);
    auto scroller = std::make_shared<ScrollerHorizontal>(picture, viewW, double(shell->_screenWidth));
    scroller->setV(false);
    scroller->setH(true);
    scroller->setPosition(fixedW + 10, 0);
    card->addChild(scroller);
    card->setArticleScroller(scroller);
    card->setScrollerAdded(true);

    if (auto done = card->getChildByName(QStringLiteral("doneBtn")))
        card->setChildIndex(done.get(), card->numChildren() - 1);
    _hideLoader();
}

} // namespace fenmark
