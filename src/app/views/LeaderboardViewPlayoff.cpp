// The playoff sub-screen of the Leaderboard tab: status, hole grid, players' scores, commentary.
#include "app/components/leaderboard/PlayOffHoleSegment.h"
#include "app/components/leaderboard/PlayOffScreen.h"
#include "app/components/leaderboard/PlayoffSegment.h"
#include "app/data/PlayoffData.h"
#include "app/shell/MainSwf.h"
#include "app/views/LeaderboardView.h"
#include "platform/events/Event.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/components/scroller/Scroller.h"
#include "toolkit/utils/date/DateTimeFormat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace fenmark {

namespace {

constexpr double ROW_H = 60;
constexpr double HEADER_H = 80;

// A player id as a whole number; one that is none gives 0.
int whole(double v) {
    // NaN and infinities are turned away first, because every range comparison with NaN is false
    // and would let it through to the cast.
    if (!std::isfinite(v))
        return 0;
    v = std::trunc(v);
    // The range is tested while the value is still a double, since casting an out-of-range double
    // to int is undefined. So 12.9 gives 12 and 3e9 gives 0.
    return v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()) ? 0 : int(v);
}

QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Creates one table row at y and adds it to content. The label takes 60% of the width and the
// boxes share the other 40%. Parts are looked up by name and a missing one is skipped. The row's
// height is not set here, so callers advance y by ROW_H themselves.
template <class Row>
std::shared_ptr<Row> addRow(rt::DisplayObjectContainer& content, const QString& label, double y, double width) {
    auto row = std::make_shared<Row>();
    row->setPlayerName(label);
    row->setY(y);
    if (auto l = row->template child<rt::DisplayObject>(QStringLiteral("leftSeg")))
        l->setWidth(width * 0.6);
    if (auto r = row->template child<rt::DisplayObject>(QStringLiteral("rightSeg"))) {
        r->setX(width * 0.6);
        r->setWidth(width * 0.4);
    }
    // Each box is a tenth of the width: at width 400 the first starts at 240 and the fourth at
    // 360, ending flush with the row.
    for (int k = 0; k < PlayoffSegment::BOXES; ++k)
        if (auto b = row->template child<rt::DisplayObject>(QStringLiteral("holeBox%1").arg(k + 1))) {
            b->setX(width * 0.6 + k * width * 0.1);
            b->setWidth(width * 0.1);
        }
    content.addChild(row);
    return row;
}

} // namespace

void LeaderboardView::updateInPlayOff() { playOffAdded = true; }

// Pushes the screen with its header laid out but no data in it. updatePlayoffData() calls this
// first and then fills the screen.
void LeaderboardView::addPlayOff() {
    MainSwf* shell = docClass();
    auto screen = std::make_shared<PlayOffScreen>();
    screen->setName(QStringLiteral("PlayOffScreen"));
    if (shell)
        shell->trackPageView(QStringLiteral("Leaderboard/Playoff/"));
    _pushSubScreen(screen, _leftMargin);
    // A 480 wide screen gives 480 - 2 * 5 = 470, the same as the fallback used without a shell.
    const double w = shell ? std::max(0.0, double(shell->_screenWidth) - 2 * _leftMargin) : 470;
    const auto& header = screen->header();
    if (auto bg = header->getChildByName(QStringLiteral("bg"))) {
        bg->setWidth(w);
        bg->setHeight(HEADER_H);
    }
    if (auto refresh = header->child<rt::Sprite>(QStringLiteral("refreshButton"))) {
        refresh->setX(6);
        refresh->setProp(QStringLiteral("type"), QStringLiteral("refreshButton"));
        refresh->setProp(QStringLiteral("whichLeaderboard"), QStringLiteral("playoff"));
        // With its children out of mouse handling, the button itself is the event target, so the
        // handler finds "type" and "whichLeaderboard" on it.
        refresh->setMouseChildren(false);
        refresh->setButtonMode(true);
        refresh->setUseHandCursor(true);
        refresh->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaderboardView::mouseHandler);
    }
    if (auto title = screen->titleText())
        title->setWidth(std::max(0.0, w - title->x() - 6));
    screen->descriptionText()->setWidth(w);
    screen->holeText()->setWidth(w);
    // Stays hidden until updatePlayoffData() has a record to show.
    screen->content()->setVisible(false);
}

void LeaderboardView::updatePlayoffData(const QVariant& data) {
    MainSwf* shell = docClass();
    const PlayoffData* record = data.canConvert<const PlayoffData*>() ? data.value<const PlayoffData*>() : nullptr;
    // Checked before anything is pushed, so a missing or foreign value leaves the open screens as
    // they are and only takes the loader away.
    if (!shell || !record) {
        _hideLoader();
        return;
    }
    addPlayOff();
    // The unchecked cast relies on addPlayOff() having just put its PlayOffScreen last in the
    // array; nothing may push another screen in between.
    auto screen = std::static_pointer_cast<PlayOffScreen>(_articleArray.back());
    const auto& content = screen->content();
    content->setVisible(true);
    const double w = std::max(0.0, double(shell->_screenWidth) - 2 * _leftMargin);
    const double H = shell->_screenHeight, T = shell->menuHeightTop;

    const auto& holeHeading = screen->holeText();
    // Without a description the hole heading keeps its own position. Otherwise it moves below the
    // text, whose height is read only after text and width are set.
    if (!record->description().isEmpty()) {
        screen->setDescription(record->description());
        screen->descriptionText()->setPosition(8, 6);
        screen->descriptionText()->setWidth(w - 16);
        holeHeading->setY(screen->descriptionText()->y() + screen->descriptionText()->height() + 6);
    }
    double y = holeHeading->y() + holeHeading->height();

    screen->setHeaderString(QStringLiteral("Status : ") + record->status());
    const QDateTime updated = shell->playOffLastUpdated;
    QString line = QStringLiteral(" Last updated: ");
    if (updated.isValid())
        line += DateTimeFormat::formatDate(updated, QStringLiteral("dd mmm yyyy")) + QLatin1Char(' ') +
                DateTimeFormat::formatTime(updated, QStringLiteral("HH:mm")) + QStringLiteral(" BST");
    screen->setSubHeaderString(line);

    const auto& holes = record->holesVector();
    // A row has four boxes: a longer playoff shows its latest four holes, where it was decided,
    // and the heading says which of how many.
    int played = int(holes.size());
    // The longest list counts, so a score without a matching hole record still gets a column.
    for (const auto& p : record->playersVector())
        if (p)
            played = std::max(played, int(p->scoreVector().size()));
    // Six holes give first = 2 and the suffix "3–6 of 6"; three holes give 0 and no suffix.
    const int first = std::max(0, played - PlayoffSegment::BOXES);
    if (first > 0)
        holeHeading->setText(holeHeading->text() +
                             QStringLiteral(" %1\u2013%2 of %3").arg(first + 1).arg(played).arg(played));
    const char* labels[] = {"Hole no.", "Course hole no.", "Par"};
    for (int r = 0; r < 3; ++r) {
        auto row = addRow<PlayOffHoleSegment>(*content, QString::fromLatin1(labels[r]), y, w - 5);
        // Subtracting first maps the hole index to a box. As played is at least holes.size(), the
        // box index stays below BOXES.
        for (int k = first; k < int(holes.size()); ++k) {
            const auto& h = holes[k];
            row->updateBox(k - first, !h ? NAN : r == 0 ? h->no() : r == 1 ? h->course_hole() : h->par());
        }
        y += ROW_H;
    }

    const auto& players = screen->playerText();
    players->setY(y + 6);
    y = players->y() + players->height();
    for (const auto& p : record->playersVector()) {
        // Skipped before y advances, so a null entry leaves no gap in the table.
        if (!p)
            continue;
        auto row = addRow<PlayoffSegment>(*content, p->name(), y, w - 5);
        row->setPlayerID(whole(p->id()));
        const auto& scores = p->scoreVector();
        for (int k = first; k < int(scores.size()); ++k)
            row->updateBox(k - first, scores[k] ? scores[k]->score() : NAN);
        y += ROW_H;
    }

    const auto& heading = screen->comentaryText();
    heading->setY(y + 6);
    const auto& summary = screen->summaryText();
    summary->setY(heading->y() + heading->height());
    heading->setWidth(w);
    summary->setWidth(w - 16);

    // Last hole first.
    QString commentary;
    // Covers every hole with a comment, including those cut from the grid above.
    for (auto it = holes.crbegin(); it != holes.crend(); ++it) {
        const auto& h = *it;
        if (!h || h->comment().isEmpty())
            continue;
        // The comment is escaped because it is placed inside markup, where a "<" or "&" would
        // otherwise be read as HTML.
        commentary += QStringLiteral("<b>Hole ") + shortest(h->no()) + QStringLiteral("</b><br>") +
                      QStringLiteral("<font size=\"%1\">Par %2 , %3 yards </font><br>")
                          .arg(QString::number(screen->subTitleTextSize() - 4), shortest(h->par()), shortest(h->yards())) +
                      rt::html::escape(h->comment()) + QStringLiteral("<br><br>");
    }
    screen->setCommentaryString(commentary);
    // Sized after the commentary is set, since its height follows the summary text.
    if (auto bg = content->getChildByName(QStringLiteral("bg"))) {
        bg->setWidth(w);
        bg->setHeight(summary->y() + summary->height() + 10);
    }

    const double headerH = screen->header()->height();
    // With H 800, T 60, a header of 80 and content of 700, the sum 845 does not fit, so the
    // scroller gets 800 - 160 = 640. The header stays outside it and does not scroll.
    if (T + headerH + content->height() + 5 > H) {
        // The offset moves to the scroller, which sits where unscrolled content would.
        content->setPosition(0, 0);
        auto scroller = std::make_shared<Scroller>(content, content->width(), std::max(1.0, H - (headerH + T + 20)));
        scroller->setPosition(5, headerH);
        screen->addChild(scroller);
        screen->setArticleScroller(scroller);
        screen->setScrollerAdded(true);
    } else {
        content->setPosition(5, headerH);
    }
    _hideLoader();
}

} // namespace fenmark
