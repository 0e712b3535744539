/*
 * Builds one list of leaderboard records into two tables, a portrait page and a landscape table
 * turned by 90 degrees, and handles taps on them and on the sub-screens stacked above. A refresh
 * clears the rows and asks the feed again; addLeaderboard then rebuilds both tables through
 * _addRows and lets _applyOrientationLayers pick the one to show. The stack in _articleArray
 * together with playOffAdded decides whether taps and turns count, and _allowRotate gates the
 * turns as well. Opening a sub-screen switches turning off, and removeArticle gives it back once
 * the stack is empty. removeContent drops the page, so a new addLeaderboard has to follow before
 * the view shows rows again.
 */
#include "app/views/LeaderboardView.h"
#include "app/components/DefaultContent.h"
#include "app/components/leaderboard/LeaderboardHeader.h"
#include "app/components/leaderboard/LeaderboardLandscapeSegment.h"
#include "app/components/leaderboard/LeaderboardPlayOffButton.h"
#include "app/components/leaderboard/LeaderboardSegment.h"
#include "app/components/leaderboard/ScoreText.h"
#include "app/device/StageOrientationObserver.h"
#include "app/feeds/FeedsManager.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/Bitmap.h"
#include "platform/log/DebugLog.h"
#include "platform/text/TextField.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/components/scroller/Scroller.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/date/DateTimeFormat.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fenmark {

namespace {

// setButton writes this property and mouseHandler picks its action from it, so a button without it
// gets no action on a press.
const QString TYPE = QStringLiteral("type");
const QString WHICH = QStringLiteral("whichLeaderboard");
const QString PLAYER_ID = QStringLiteral("playerID");

constexpr double ROW_HEIGHT = 60;
constexpr double LANDSCAPE_ROW_HEIGHT = 50;
// The play-off button is 60 high and the rows start 75 below its top, which leaves a gap of 15
// between them.
constexpr double PLAYOFF_OFFSET = 75;

std::shared_ptr<rt::Sprite> holder(const QString& name) {
    auto s = std::make_shared<rt::Sprite>();
    s->setName(name);
    return s;
}

// Turns shares of a row into widths in the row's own units: a share of 0.54 in a row 600 wide
// gives 324. Nothing is rounded, so header and rows line up as long as both get the same list.
QList<double> columnWidths(const QList<double>& shares, double width) {
    QList<double> out;
    for (double s : shares)
        out << width * s;
    return out;
}

// Takes an object off whatever parent it has; a null pointer or an object without a parent is left
// alone, so callers need not check first.
void detach(const rt::DisplayObjectPtr& o) {
    if (o)
        if (auto p = o->parent())
            p->removeChild(o.get());
}

// Drops every row of a holder together with what the view registered on it.
void clearRows(const std::shared_ptr<rt::Sprite>& rows, const rt::Object* owner) {
    // Listeners go first, while the rows can still be reached through the holder. A row that
    // something else still holds then no longer calls back into the view. The holder itself stays
    // where it is.
    if (!rows)
        return;
    for (const auto& row : rows->children())
        row->removeListenersOf(owner);
    rows->removeChildren();
}

// A table row's parts in the order they are painted, each told as still (the same on every row:
// the halves behind the columns, each score box's tile, the "more" arrow) or not. The picture the
// still parts were painted into once is left out.
const QString STILL_PARTS = QStringLiteral("stillParts");

// A child that contains a "boxText" is taken for a score box and is opened up, so that its "bg"
// counts as still while its text does not. Hidden parts are visited too; the visitor has to look
// at visible() itself where that matters.
template <class Visit> void eachRowPart(rt::DisplayObjectContainer& row, Visit&& visit) {
    for (const auto& part : row.children()) {
        const QString& name = part->name();
        if (name == STILL_PARTS)
            continue;
        auto* box = part->asContainer();
        if (box && box->getChildByName(QStringLiteral("boxText"))) {
            for (const auto& k : box->children())
                visit(*k, k->name() == u"bg");
        } else {
            visit(*part, name == u"leftSeg" || name == u"rightSeg" || name == u"arrow");
        }
    }
}

// Paints the row's still parts once into a picture that goes first in the row, and hides them: the
// row then paints only what changes from row to row over that picture.
void paintStillPartsOnce(rt::DisplayObjectContainer& row) {
    // Parts that are already hidden go into neither list. The loops below therefore cannot switch
    // them on by accident when they restore the moving parts.
    std::vector<rt::DisplayObject*> still, moving;
    eachRowPart(row, [&](rt::DisplayObject& o, bool isStill) {
        if (o.visible())
            (isStill ? still : moving).push_back(&o);
    });
    // The texts are hidden while the picture is drawn, otherwise the first player's name and
    // scores would be baked into the background of the rows drawn later.
    for (auto* o : moving)
        o->setVisible(false);
    // Sizes are rounded up so that a fraction at the edge is not cut off: a row 320.4 wide gets a
    // picture 321 wide. The fill is fully transparent, so places without a still part stay
    // see-through.
    auto picture = std::make_shared<rt::BitmapData>(int(std::ceil(row.width())), int(std::ceil(row.height())), true,
                                                    0x00000000);
    picture->draw(row);
    for (auto* o : moving)
        o->setVisible(true);
    for (auto* o : still)
        o->setVisible(false);
    auto bmp = std::make_shared<rt::Bitmap>(picture);
    bmp->setName(STILL_PARTS);
    // Index 0 puts the picture beneath the texts. Its name lets eachRowPart pass over it and tells
    // the redraw in _addRows that this tree has been prepared already.
    row.addChildAt(bmp, 0);
}

// Painting a row's texts over its still parts' picture gives the pixels of the parts and texts
// painted in turn as long as nothing painted before a still part reaches it (a long name running
// under the arrow does).
bool clearOfStillParts(rt::DisplayObjectContainer& row) {
    // Collects the areas of texts met so far in painting order. A text that comes after a still
    // part cannot fail the test against it, because it is painted above that part in both ways of
    // drawing.
    std::vector<QRectF> painted;
    bool clear = true;
    eachRowPart(row, [&](rt::DisplayObject& o, bool still) {
        if (!clear)
            return;
        const QRectF b = o.getBounds(&row);
        // A still part is tested without asking whether it is visible: paintStillPartsOnce has
        // hidden it, but its pixels are still on screen through the picture.
        if (still) {
            for (const QRectF& p : painted)
                if (p.intersects(b))
                    clear = false;
        } else if (o.visible() && !b.isNull()) {
            // The area is widened by one unit on each side to allow for soft edges. A text from x
            // 10 to 50 counts as 9 to 51, so a still part that starts at 50.5 is treated as
            // reached.
            painted.push_back(b.adjusted(-1, -1, 1, 1));
        }
    });
    return clear;
}

void setButton(rt::DisplayObject& o, const QString& type) {
    // The tag is what mouseHandler reads on a press. Turning mouse children off makes the button
    // answer as one piece instead of through the texts and shapes inside it.
    o.setProp(TYPE, type);
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(&o))
        c->setMouseChildren(false);
    if (auto* s = dynamic_cast<rt::Sprite*>(&o)) {
        s->setButtonMode(true);
        s->setUseHandCursor(true);
    }
}

} // namespace

LeaderboardView::LeaderboardView(SingletonKey) {}
LeaderboardView::LeaderboardView() { throw std::logic_error("[LeaderboardView] Singleton. Use getInstance()"); }

LeaderboardView::~LeaderboardView() {
    // The observer is shared and can outlive the view, so registrations that point at this view
    // must go before it does.
    if (observer)
        observer->removeListenersOf(this);
}

std::shared_ptr<LeaderboardView> LeaderboardView::getInstance() {
    // The instance belongs to the current AppContext, which is handed the factory. The key
    // argument selects the constructor that does not throw.
    return AppContext::current().single<LeaderboardView>(
        [] { return std::make_shared<LeaderboardView>(SingletonKey{}); });
}

const QList<double>& LeaderboardView::portraitColumns() {
    // The shares follow the order position, name, hole, par, total and add up to 0.97, so a strip
    // of 3 percent stays free at the right edge. Header and rows both take their widths from here.
    static const QList<double> shares{0.13, 0.54, 0.10, 0.10, 0.10};
    return shares;
}

const QList<double>& LeaderboardView::landscapeColumns() {
    // Nine shares in the order of the label names in addLeaderboardLandscape, adding up to 0.99.
    // Adding or removing a column means changing this list, the labels and the loop count there
    // together.
    static const QList<double> shares{0.05, 0.31, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09};
    return shares;
}

// ---- the portrait page ----

void LeaderboardView::addLeaderboard(const LeaderboardList& rows, bool following) {
    MainSwf* shell = docClass();
    // Without a shell or a content layer the call ends before it has touched the rows or the
    // flags.
    if (!shell || !shell->_contentLayer())
        return;
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    const double m = _leftMargin;
    const auto& contentLayer = shell->_contentLayer();

    // The landscape table is built first and hides its layer while doing so. Which of the two
    // tables is seen gets settled at the end, by _applyOrientationLayers.
    addLeaderboardLandscape(rows);

    // The holder is looked up by name and kept across refreshes, and the header inside it with it.
    // After removeContent has emptied the layer, the lookup fails and a new holder is made.
    _contentHolder = std::dynamic_pointer_cast<rt::Sprite>(contentLayer->getChildByName(QStringLiteral("contentHolder")));
    if (!_contentHolder) {
        _contentHolder = holder(QStringLiteral("contentHolder"));
        _contentHolder->setY(0);
        contentLayer->addChild(_contentHolder);
    }
    // A reply that comes without a refresh before it must not stack a second set of rows.
    _clearPageRows();

    _pageHasRows = !rows.isEmpty();
    // Turning is off unless _subscribeObserver switches it on again below, which takes both a list
    // with rows and an observer. An empty list therefore stays in portrait.
    _allowRotate = false;
    if (_pageHasRows)
        _subscribeObserver();

    auto header = std::dynamic_pointer_cast<LeaderboardHeader>(
        _contentHolder->getChildByName(QStringLiteral("leaderboardHeader")));
    if (!header) {
        header = std::make_shared<LeaderboardHeader>();
        header->setName(QStringLiteral("leaderboardHeader"));
        header->setCacheAsBitmap(true); // its texts stay still while the rows scroll
        _contentHolder->addChild(header);
    }
    header->setPosition(m, T + m);
    const double headerW = W - 2 * m;
    const QList<double> cols = columnWidths(portraitColumns(), headerW);
    header->layoutColumns(cols);
    if (auto bg = header->getChildByName(QStringLiteral("bg")))
        bg->setWidth(headerW);

    auto addBtn = header->child<rt::DisplayObjectContainer>(QStringLiteral("addPlayerButton"));
    auto refreshBtn = header->child<rt::DisplayObjectContainer>(QStringLiteral("refreshButton"));
    auto title = header->child<rt::TextField>(QStringLiteral("titleTextfield"));
    // A Following page without followed players is a special case throughout: both buttons and the
    // column labels are hidden, the title takes the full width, and a panel fills the space of the
    // rows.
    const bool nobodyFollowed = following && shell->followingArray.isEmpty();
    const double gap = 6;
    if (refreshBtn) {
        setButton(*refreshBtn, QStringLiteral("refreshButton"));
        // The button remembers which page it belongs to, since refreshLeaderBoard learns from this
        // property alone what to request.
        refreshBtn->setProp(WHICH, following ? QStringLiteral("following") : QStringLiteral("leaderboard"));
        refreshBtn->setPosition(gap, gap * 2);
        refreshBtn->setVisible(!nobodyFollowed);
        refreshBtn->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaderboardView::mouseHandler);
    }
    if (addBtn) {
        setButton(*addBtn, QStringLiteral("addFollowingPlayer"));
        addBtn->setPosition(headerW - addBtn->width() - gap, gap * 2);
        addBtn->setVisible(following && !nobodyFollowed);
        if (following)
            addBtn->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaderboardView::mouseHandler);
        else
            addBtn->removeListenersOf(this);
    }
    // The title gets what the buttons leave free. With a header 600 wide and buttons 40 wide, the
    // left end is 6 + 40 + 6 = 52, the add button sits at 554 and the right end is 548, so a
    // Following title is 496 wide. The max calls below keep the width from going negative on a
    // narrow header.
    const double leftEnd = refreshBtn ? refreshBtn->x() + refreshBtn->width() + gap : gap;
    const double rightEnd = addBtn ? addBtn->x() - gap : headerW - gap;
    if (title) {
        if (nobodyFollowed) {
            title->setX(0);
            title->setWidth(headerW);
        } else if (following) {
            title->setX(leftEnd);
            title->setWidth(std::max(0.0, rightEnd - leftEnd));
        } else {
            title->setX(leftEnd);
            title->setWidth(std::max(0.0, headerW - leftEnd - gap));
        }
    }
    header->setAlign(nobodyFollowed ? QStringLiteral("center") : following ? QStringLiteral("right") : QStringLiteral("left"));
    if (following) {
        const auto n = shell->followingArray.size();
        header->setTitle(QStringLiteral("Add players to follow"));
        header->setSubTitle(QStringLiteral("You are currently following %1 %2")
                                .arg(n)
                                .arg(n == 1 ? QStringLiteral("player") : QStringLiteral("players")));
    } else {
        const auto& info = shell->championshipInfoArray;
        // Entries are read by position, so the length is checked first: a list of three entries
        // still gives the date from index 1 but leaves the title empty.
        header->setTitle(info.size() > 3 ? info[3].toString() : QString());
        const QDateTime updated = info.size() > 1 ? info[1].toDateTime() : QDateTime();
        QString line = QStringLiteral("Last updated: ");
        if (updated.isValid())
            line += DateTimeFormat::formatDate(updated, QStringLiteral("dd mmm yyyy")) + QLatin1Char(' ') +
                    DateTimeFormat::formatTime(updated, QStringLiteral("HH:mm")) + QStringLiteral(" BST");
        header->setSubTitle(line);
    }
    for (const char* name : {"posText", "nameText", "holeText", "parText", "totalText"})
        if (auto l = header->getChildByName(QString::fromLatin1(name)))
            l->setVisible(!nobodyFollowed);

    double B = 0;
    // The header counts as at least 100 high, so one that measures 84 still has its rows start 100
    // below its top. The value is kept because the Following panel is sized from it later.
    const double headerH = std::max(100.0, header->height());
    _followingPage = following;
    // The rows asked for by _reloadPage have arrived, so followingPickerClosed no longer needs to
    // repeat the request.
    _pageReloading = false;
    _pageHeaderHeight = headerH;
    const double rowsTop = header->y() + headerH;
    // The flag is text and just the exact word "true" adds the button. B then moves the rows down
    // and also shortens the space they may fill before they need a scroller.
    if (!following && shell->play_off == QLatin1String("true")) {
        auto playOff = std::make_shared<LeaderboardPlayOffButton>();
        playOff->setName(QStringLiteral("playOffButton"));
        setButton(*playOff, playOff->type);
        playOff->setPosition(m, rowsTop);
        playOff->setWidth(headerW);
        playOff->setHeight(60);
        playOff->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaderboardView::mouseHandler);
        _contentHolder->addChild(playOff);
        B = PLAYOFF_OFFSET;
    }

    _segmentHolder = holder(QStringLiteral("segmentHolder"));
    _segmentHolder->setMouseChildren(true);
    _contentHolder->addChild(_segmentHolder);

    // A cutID of 0 stands for no cut. The Following page gets neither the line nor the dimming in
    // its portrait table.
    const bool cut = !following && shell->cutID != 0;
    _addRows<LeaderboardSegment>(rows, cut, cols, ROW_HEIGHT, *_segmentHolder, QStringLiteral("leaderBoardBtn"),
                                 &LeaderboardView::mouseHandler,
                                 [](LeaderboardSegment& seg, const LeaderboardData& rec) {
                                     seg.setParRelativeScore(rec.parRelativeScore);
                                     seg.setTotal(rec.total);
                                 });

    // Rows that do not fit go into a scroller. With H 960, T 80, a header of 100, a margin of 10
    // and no play-off button, up to 770 of rows fit; rows of 780 get a scroller whose window is
    // 960 - 200 = 760 high.
    if (T + headerH + _segmentHolder->height() + m + B > H) {
        _scroller_mc = std::make_shared<Scroller>(_segmentHolder, _segmentHolder->width(),
                                                  H - (T + headerH + 2 * m + B));
        _scroller_mc->setPosition(m, rowsTop + B);
        _scroller_mc->setName(QStringLiteral("_scroller_mc"));
        // The scroller sits on the content layer itself and not in _contentHolder, which is why
        // _clearPageRows has to detach it separately.
        contentLayer->addChild(_scroller_mc);
    } else {
        _segmentHolder->setPosition(m, rowsTop + B);
    }

    // The panel goes into _segmentHolder and is sized from _pageHeaderHeight, so it can be added
    // only after both have been set above.
    if (nobodyFollowed)
        _showFollowingPanel();
    // The layers are chosen last, when the rows exist and _allowRotate has its final value for
    // this build.
    _hideLoader();
    _applyOrientationLayers();
}

// The "following" panel under the header of a Following page that follows nobody; its button
// opens the picker.
void LeaderboardView::_showFollowingPanel() {
    MainSwf* shell = docClass();
    if (!shell || !_segmentHolder)
        return;
    // The panel is shared, so it may be showing other content or sit in a holder from an earlier
    // build. It is left alone only if it shows "following" inside the present holder; otherwise
    // its content is set again.
    auto panel = DefaultContent::getInstance();
    if (panel->contentAdded && panel->shownKey == u"following" && panel->defaultContentMC() &&
        panel->defaultContentMC()->parentPtr() == _segmentHolder.get())
        return;
    if (!panel->docClass())
        panel->setDocClass(shell->sharedShell());
    const double m = _leftMargin;
    panel->setContent(QStringLiteral("following"), shell->_screenWidth - 2 * m,
                      shell->_screenHeight - (shell->menuHeightTop + _pageHeaderHeight + 2 * m), _segmentHolder);
}

// Both tables: rows best first, each flattened into one picture, the cut line under the cut player
// and the rows under it dimmed, and the row's own fields filled in by `fill`.
template <class Seg, class Fill>
void LeaderboardView::_addRows(const LeaderboardList& rows, bool cut, const QList<double>& cols, double rowHeight,
                               rt::Sprite& holder, const QString& type,
                               void (LeaderboardView::*handler)(rt::MouseEvent&), Fill fill) {
    MainSwf* shell = docClass();
    // The rows keep the records they were built from (and so their texts) for as long as they live.
    const auto kept = std::make_shared<const LeaderboardList>(rows);
    // A row's own fields, written over whatever the tree showed before.
    auto write = [fill](Seg& seg, const LeaderboardData& rec) {
        seg.setPlayerName(rec.playerName.toString());
        seg.setCurrentPosition(rec.currentPosition);
        seg.setCurrentRank(rec.currentRank.toString());
        if (auto dir = seg.template child<rt::MovieClip>(QStringLiteral("direction_arrow"))) {
            dir->gotoAndStop(rec.arrowFrame.toString());
            // The arrow is put on its frame but stays hidden, so it is neither painted into the
            // row nor counted by clearOfStillParts.
            dir->setVisible(false);
        }
        // A count of 0 falls back to the record's hole text, so a player without finished holes
        // shows that text instead of a zero.
        if (rec.numberOfHolesPlayed != 0)
            seg.setNumberOfHolesPlayed(rec.numberOfHolesPlayed);
        else
            seg.setNumberHole(rec.hole.toString());
        fill(seg, rec);
    };
    // One row as drawn: built for the list, and built again whenever its picture is wanted near the
    // screen (rows keep no tree, only what they show).
    auto build = [cols, rowHeight, write](const LeaderboardData& rec, bool cutPlayer) {
        auto seg = std::make_shared<Seg>();
        seg->layoutColumns(cols, rowHeight);
        write(*seg, rec);
        seg->setCutLine(cutPlayer);
        return seg;
    };
    // The first picture drawn is drawn from its tree as built; every later one from that same tree,
    // its fields written anew and its still parts painted once: the rows share one tree instead of
    // each building its own. The cut player's row has its line and is built on its own; so is a
    // row wanted while the shared tree is still being drawn, and one whose texts reach a still part.
    auto shared = std::make_shared<std::shared_ptr<Seg>>();
    // Captures the record list and the slot of the shared tree by shared pointer, so a redraw
    // asked for long after _addRows has returned still finds both. The tree is made on the first
    // redraw, not here.
    auto redraw = [build, write, kept, shared](qsizetype i, bool cutPlayer) -> rt::DisplayObjectPtr {
        const LeaderboardData& rec = (*kept)[i];
        std::shared_ptr<Seg>& tree = *shared;
        // A count above 1 means that somebody besides the slot still holds the tree, so writing
        // another player into it would change a row that is being drawn. That row gets a tree of
        // its own.
        if (cutPlayer || (tree && tree.use_count() > 1))
            return build(rec, cutPlayer);
        if (!tree) {
            tree = build(rec, false);
            return tree;
        }
        // Runs on the second use of the tree, and the name check keeps it from running again. The
        // texts of the earlier row are still in place at this point but are left out of the
        // picture.
        if (!tree->getChildByName(STILL_PARTS))
            paintStillPartsOnce(*tree);
        // The new texts must be in place before the overlap test, because the test measures their
        // bounds. If a long name reaches the arrow, the shared tree is set aside for this row and
        // a fresh one is returned.
        write(*tree, rec);
        if (!clearOfStillParts(*tree))
            return build(rec, false);
        return tree;
    };
    bool belowCut = false;
    double offset = 0;
    // The list is walked from its end, so the last record becomes the top row. With three records
    // the order is 2, 1, 0, and an empty list skips the loop.
    for (qsizetype i = kept->size() - 1; i >= 0; --i) {
        const LeaderboardData& rec = (*kept)[i];
        const bool cutPlayer = cut && rec.playerID == shell->cutID;
        auto seg = build(rec, cutPlayer);
        // Dimmed: the rows under the cut line. Comparing one round's score with the cut player's
        // would dim leaders who had a poor round and leave players who missed the cut lit.
        if (cut && belowCut)
            seg->setAlpha(0.5);
        // Set after the alpha test, so the cut player stays lit. With rows A, B, C, D from the top
        // and C as the cut player, C gets the line and D alone is dimmed. If no record has the cut
        // ID, nothing is dimmed.
        belowCut = belowCut || cutPlayer;
        // Holds the index and not the row, so that a later redraw does not keep this row's first
        // tree alive.
        auto again = [redraw, i, cutPlayer] { return redraw(i, cutPlayer); };
        // The height comes from the flattened picture and not from rowHeight, so the next row
        // starts right where this picture ends.
        const double h = shell->flattenRow(*seg, true, seg->width(), seg->height(), again)->height();
        seg->setY(offset);
        holder.addChild(seg);
        seg->setMouseChildren(false);
        seg->setUseHandCursor(true);
        seg->setButtonMode(true);
        seg->setPlayerID(rec.playerID);
        seg->setType(type);
        // Both halves of a tap are needed: the press stores where the finger went down and the
        // release decides whether it was a tap or a scroll.
        seg->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, handler);
        seg->addEventListener(rt::MouseEvent::MOUSE_UP, this, handler);
        offset += h;
    }
}

// The object passed in may be the refresh button or a row of the follow picker; either must carry
// the WHICH property, as its text goes into the feed request.
void LeaderboardView::refreshLeaderBoard(rt::DisplayObject& button) { _reloadPage(button.prop(WHICH).toString()); }

void LeaderboardView::_reloadPage(const QString& which) {
    MainSwf* shell = docClass();
    // Both tables go before the request is sent, while the header stays in place and is reused
    // when the reply is built.
    _clearPageRows();
    _clearLandscape();
    if (shell)
        SpinningLoader::getInstance()->addLoader(shell->sharedShell(), shell->_screenWidth / 2.0,
                                                 shell->_screenHeight / 2.0);
    // The rows are gone until the reply, so there is nothing to turn to.
    _pageHasRows = false;
    // Stays set until addLeaderboard runs, so followingPickerClosed can tell that the page beneath
    // the picker is still waiting for rows.
    _pageReloading = true;
    FeedsManager::getInstance()->_getFeedURL(QStringLiteral("leaderboard"), true, QString(), which);
}

void LeaderboardView::_clearPageRows() {
    // Works at any stage of a build: scroller, play-off button and segment holder are each skipped
    // if absent. The page holder and its header are kept for the next build.
    if (_scroller_mc) {
        _scroller_mc->remove();
        detach(_scroller_mc);
        _scroller_mc.reset();
    }
    if (_contentHolder)
        if (auto playOff = _contentHolder->getChildByName(QStringLiteral("playOffButton"))) {
            playOff->removeListenersOf(this);
            _contentHolder->removeChild(playOff);
        }
    clearRows(_segmentHolder, this);
    detach(_segmentHolder);
    _segmentHolder.reset();
}

// ---- the landscape table ----

void LeaderboardView::addLeaderboardLandscape(const LeaderboardList& rows) {
    MainSwf* shell = docClass();
    if (!shell || !shell->_landscapeLayer())
        return;
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    const double m = _leftMargin;
    const auto& layer = shell->_landscapeLayer();
    // The layer is out of sight while its old table is dropped and the new one is put together.
    layer->setVisible(false);
    _clearLandscape();

    auto header = Library::instance().create(QStringLiteral("leaderboard_landscape_header"));
    if (!header)
        return;
    header->setName(QStringLiteral("landscape"));
    // With the origin at the top right corner and a turn of 90 degrees, the header's x runs down
    // the screen and its y runs from the right edge to the left. On a screen 640 wide the local
    // point (100, 50) lands at (590, 100). Hence H serves as the table's width below and W as its
    // height.
    header->setPosition(W, 0);
    auto bg = header->getChildByName(QStringLiteral("bg"));
    const double bgH = bg ? bg->height() : 50;
    if (bg)
        bg->setWidth(H);
    if (auto done = header->getChildByName(QStringLiteral("doneBtn")))
        done->setVisible(false);
    if (auto title = header->child<rt::TextField>(QStringLiteral("titleText"))) {
        title->setText(QStringLiteral("Leaderboard"));
        title->setAutoSize(rt::TextFieldAutoSize::CENTER);
        title->setX((H - title->width()) / 2);
        title->setY((bgH - title->height()) / 2);
    }
    header->setRotation(90);

    _contentHolderLandscape = holder(QStringLiteral("_contentHolderLandscape"));
    header->addChild(_contentHolderLandscape);

    const QList<double> cols = columnWidths(landscapeColumns(), H);
    const char* labels[] = {"posText", "nameText", "holeText", "r1Text", "r2Text", "r3Text", "r4Text", "parText",
                            "totalText"};
    double x = 0;
    // A label that is not found still moves x on, so the columns after it stay above their cells.
    // With H at 1000 the first two columns take 50 and 310, and holeText starts at 360.
    for (int i = 0; i < 9; ++i) {
        if (auto l = header->getChildByName(QString::fromLatin1(labels[i]))) {
            l->setPosition(x, bgH);
            l->setWidth(cols[i]);
        }
        x += cols[i];
    }
    auto totalLabel = header->getChildByName(QStringLiteral("totalText"));
    // The rows begin below both the title bar and the line of column labels, whose height is read
    // from the totalText label.
    const double rowsTop = bgH + (totalLabel ? totalLabel->height() : 0);

    _segmentHolderLandscape = holder(QStringLiteral("segmentHolder"));
    _segmentHolderLandscape->setMouseChildren(true);
    _contentHolderLandscape->addChild(_segmentHolderLandscape);

    _addRows<LeaderboardLandscapeSegment>(
        rows, shell->cutID != 0, cols, LANDSCAPE_ROW_HEIGHT, *_segmentHolderLandscape,
        QStringLiteral("leaderBoardLandscapeBtn"), &LeaderboardView::mouseHandlerLandscape,
        [](LeaderboardLandscapeSegment& seg, const LeaderboardData& rec) {
            seg.setParRelativeScore(rec.total);
            seg.setTotal(ScoreText::parse(rec.tot.toString()));
            seg.setRoundText(rec.roundData.round1.toString(), QStringLiteral("r1Box"));
            seg.setRoundText(rec.roundData.round2.toString(), QStringLiteral("r2Box"));
            seg.setRoundText(rec.roundData.round3.toString(), QStringLiteral("r3Box"));
            seg.setRoundText(rec.roundData.round4.toString(), QStringLiteral("r4Box"));
        });

    layer->addChild(header);
    if (T + header->height() + _segmentHolderLandscape->height() + m > W) {
        // The window is as wide as the screen is high, because the header is turned. On a screen
        // 640 wide with rows starting at 80, it is 560 high.
        _articleScroller = std::make_shared<Scroller>(_segmentHolderLandscape, H, W - rowsTop);
        _articleScroller->setPosition(0, rowsTop);
        _articleScroller->setName(QStringLiteral("_articleScroller"));
        // This scroller hangs inside the header, unlike the portrait one, so emptying the
        // landscape layer takes it along.
        header->addChild(_articleScroller);
    } else {
        _segmentHolderLandscape->setPosition(m, rowsTop);
    }
    _hideLoader();
}

// Needs no detaching of single parts: the holder and the scroller are nested in the header, so
// removing the layer's children takes the whole table off. The scroller is shut down and the row
// listeners are dropped before that.
void LeaderboardView::_clearLandscape() {
    if (_articleScroller) {
        _articleScroller->remove();
        _articleScroller.reset();
    }
    clearRows(_segmentHolderLandscape, this);
    _segmentHolderLandscape.reset();
    _contentHolderLandscape.reset();
    if (MainSwf* shell = docClass())
        if (const auto& layer = shell->_landscapeLayer())
            layer->removeChildren();
}

// ---- orientation ----

void LeaderboardView::_subscribeObserver() {
    std::shared_ptr<StageOrientationObserver> o;
    // An exception and a null result are treated alike, as a device that cannot report turns; the
    // page then works in portrait only.
    try {
        o = StageOrientationObserver::instance();
    } catch (const std::exception&) {
        o.reset();
    }
    if (!o) {
        rt::Platform::current().log().write(QStringLiteral("NO ACCELEROMETER"));
        _allowRotate = false;
        return;
    }
    // The previous registration is removed first, so rebuilding the page many times still leaves
    // one handler per turn.
    if (observer)
        observer->removeEventListener(StageOrientationEvent::ORIENTATION_CHANGE, this,
                                      &LeaderboardView::onOrientationChange);
    observer = o;
    observer->addEventListener(StageOrientationEvent::ORIENTATION_CHANGE, this, &LeaderboardView::onOrientationChange);
    _allowRotate = true;
}

// Dropping the pointer matters as well as the listener: removeArticle allows turning again only
// while an observer is held.
void LeaderboardView::_unsubscribeObserver() {
    if (observer)
        observer->removeEventListener(StageOrientationEvent::ORIENTATION_CHANGE, this,
                                      &LeaderboardView::onOrientationChange);
    observer.reset();
}

void LeaderboardView::onOrientationChange(StageOrientationEvent& event) {
    // A turn is ignored while a sub-screen or the playoff is up, as they live on the content layer
    // that landscape would hide.
    if (!_allowRotate || !_articleArray.isEmpty() || playOffAdded)
        return;
    MainSwf* shell = docClass();
    if (!shell || !shell->_landscapeLayer())
        return;
    const QString& o = event.afterOrientation;
    // UPSIDE_DOWN is the position that brings up the table, while DEFAULT and ROTATED_LEFT ask for
    // the page. Other values leave screen_orientation as it was, and the last check then puts back
    // the page if the table is showing although portrait is remembered.
    if (o == StageOrientationObserver::DEFAULT || o == StageOrientationObserver::ROTATED_LEFT) {
        screen_orientation = QStringLiteral("portrait");
    } else if (o == StageOrientationObserver::UPSIDE_DOWN) {
        screen_orientation = QStringLiteral("landscape");
        if (!shell->_landscapeLayer()->visible())
            _showLayers(true);
    }
    if (screen_orientation == QLatin1String("portrait") && shell->_landscapeLayer()->visible())
        _showLayers(false);
}

// The content and navigation layers are switched together and opposite to the landscape layer, so
// the table and the page are not seen at once. A missing layer is skipped.
void LeaderboardView::_showLayers(bool landscape) {
    MainSwf* shell = docClass();
    if (!shell)
        return;
    if (const auto& l = shell->_landscapeLayer())
        l->setVisible(landscape);
    if (const auto& c = shell->_contentLayer())
        c->setVisible(!landscape);
    if (const auto& n = shell->_navLayer())
        n->setVisible(!landscape);
}

// After a build the layers show what the phone's position asks for now: the table when it lies
// on its side over a page with rows, the page otherwise. Turns reported while turning was not
// allowed count too, so a rebuilt page never waits behind hidden layers for the next turn. Under
// a sub-screen the layers are the sub-screen's business.
void LeaderboardView::_applyOrientationLayers() {
    if (!_articleArray.isEmpty())
        return;
    if (observer && _allowRotate && !playOffAdded) {
        const QString& now = observer->orientation();
        if (now == StageOrientationObserver::UPSIDE_DOWN)
            screen_orientation = QStringLiteral("landscape");
        else if (now == StageOrientationObserver::DEFAULT || now == StageOrientationObserver::ROTATED_LEFT)
            screen_orientation = QStringLiteral("portrait");
    }
    // If turning is not allowed the page wins, whatever screen_orientation still holds from
    // earlier.
    _showLayers(_allowRotate && !playOffAdded && screen_orientation == QLatin1String("landscape"));
}

// ---- taps ----

bool LeaderboardView::_tapAllowed(const rt::DisplayObject& target) const {
    MainSwf* shell = docClass();
    if (!shell)
        return false;
    // While the content layer slides the finger lands on a screen that is on its way in or out.
    if (const auto& c = shell->_contentLayer(); c && (c->tweenMask() & rt::DisplayObject::X))
        return false;
    // Only the screen on top of the stack takes taps: a second tap on a row must not open a second profile.
    for (const rt::DisplayObject* o = &target; o; o = o->parentPtr()) {
        // The walk up the parents finds the stacked screen the target belongs to. With two screens
        // open, a target in the first gives index 0 against a last index of 1 and is refused.
        for (int i = 0; i < _articleArray.size(); ++i)
            if (_articleArray[i].get() == o)
                return i == _articleArray.size() - 1;
    }
    // The target lies outside the stack, as a page row does, so it takes taps only while nothing
    // is open over the page.
    return _articleArray.isEmpty() && !playOffAdded;
}

void LeaderboardView::_storeTapStart(const std::shared_ptr<Scroller>& scroller, const rt::MouseEvent& press) {
    _pressAt = QPointF(press.stageX, press.stageY);
    // Kept for comparison with the object of the release: a finger that goes down on one row and
    // comes up on another is no tap.
    _pressedRow = press.currentTarget();
    if (scroller && scroller->content())
        scroller->setOldY(scroller->content()->y());
}

// The vertical scroller only sees the list move up and down: a swipe across a row, or across a
// list too short to scroll, leaves it where it was, so the finger's own way counts too.
bool LeaderboardView::_isTap(const std::shared_ptr<Scroller>& scroller, const rt::MouseEvent& release) const {
    // Without a stored press, for instance when an earlier release has used it up, a release
    // counts for nothing.
    if (!_pressAt || release.currentTarget() != _pressedRow)
        return false;
    const double dx = release.stageX - _pressAt->x(), dy = release.stageY - _pressAt->y();
    // Both directions must stay below the slop. Written as a negated test, it also refuses a
    // distance that is not a number.
    if (!(std::fabs(dx) < Scroller::TAP_SLOP && std::fabs(dy) < Scroller::TAP_SLOP))
        return false;
    return !scroller || scroller->checkClick();
}

// Gives the first scroller directly inside the topmost screen, or null if there is no screen or no
// scroller; _isTap then judges by the finger's way alone.
std::shared_ptr<Scroller> LeaderboardView::_newestSubScreenScroller() const {
    if (_articleArray.isEmpty())
        return nullptr;
    for (const auto& c : _articleArray.back()->children())
        if (auto s = std::dynamic_pointer_cast<Scroller>(c))
            return s;
    return nullptr;
}

void LeaderboardView::mouseHandler(rt::MouseEvent& event) {
    auto* target = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!target || !_tapAllowed(*target))
        return;
    // The action may take the target off the screen, as a refresh or a closing sub-screen does.
    // This reference keeps it alive until the handler returns.
    auto keep = target->sharedDisplay();
    const QString type = target->prop(TYPE).toString();
    // Buttons act on the press itself. Table rows and radio boxes only note where the press began,
    // because a press on them may turn out to be the start of a scroll.
    if (event.type() == rt::MouseEvent::MOUSE_DOWN) {
        if (type == QLatin1String("leaderBoardBtn")) {
            _storeTapStart(_scroller_mc, event);
        } else if (type == QLatin1String("radioBox")) {
            _storeTapStart(_newestSubScreenScroller(), event);
        } else if (type == QLatin1String("navBtn")) {
            _stepTeeDay(target->name());
        } else if (type == QLatin1String("scorecardButton")) {
            _openSubScreen(QStringLiteral("scorecard"), *target);
        } else if (type == QLatin1String("statisticsButton")) {
            _openSubScreen(QStringLiteral("statistics"), *target);
        } else if (type == QLatin1String("addFollowingPlayer")) {
            _openSubScreen(QStringLiteral("addFollowingPlayer"), *target);
        } else if (type == QLatin1String("doneButton")) {
            ContentController::getInstance()->_removeSubScreen(QStringLiteral("scorecard"), true);
        } else if (type == QLatin1String("refreshButton")) {
            const QString which = target->prop(WHICH).toString();
            if (which == QLatin1String("playoff")) {
                // removeArticle clears playOffAdded, so the flag has to be set after this call and
                // not before it.
                removeArticle();
                // The playoff stays requested until its new screen is built, so the phone's
                // turning cannot bring the table up behind the playoff's title bar.
                playOffAdded = true;
                ContentController::getInstance()->refreshPlayOff();
            } else if (which == QLatin1String("leaderboard") || which == QLatin1String("following")) {
                refreshLeaderBoard(*target);
            }
        } else if (type == QLatin1String("playOffButton")) {
            ContentController::getInstance()->addSubScreen(target->sharedDisplay(), QStringLiteral("playoff"));
        }
        return;
    }
    if (event.type() != rt::MouseEvent::MOUSE_UP)
        return;
    // A radio box lies in the list of the open picker and a table row in the page's list, so each
    // is judged by the scroller that moves it.
    const bool tap = _isTap(type == QLatin1String("radioBox") ? _newestSubScreenScroller() : _scroller_mc, event);
    // The press is used up whether or not it was a tap, so a second release cannot act on it.
    _pressAt.reset();
    if (!tap)
        return;
    // Whatever is not a radio box opens a player profile here. The buttons made in this view
    // therefore listen to MOUSE_DOWN alone; registering one for MOUSE_UP would open a profile too.
    if (type == QLatin1String("radioBox"))
        _toggleFollow(*target);
    else
        _openSubScreen(QStringLiteral("playerProfile"), *target);
}

void LeaderboardView::mouseHandlerLandscape(rt::MouseEvent& event) {
    auto* target = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!target || !_tapAllowed(*target))
        return;
    auto keep = target->sharedDisplay();
    if (event.type() == rt::MouseEvent::MOUSE_DOWN) {
        _storeTapStart(_articleScroller, event);
        return;
    }
    if (event.type() != rt::MouseEvent::MOUSE_UP)
        return;
    const bool tap = _isTap(_articleScroller, event);
    _pressAt.reset();
    if (!tap)
        return;
    // Sub-screens are added to the content layer, which is hidden while the table shows, so the
    // page layers must come back before the profile is opened.
    _showLayers(false);
    _openSubScreen(QStringLiteral("playerProfile"), *target);
}

void LeaderboardView::_openSubScreen(const QString& type, rt::DisplayObject& item) {
    // Turning stays off while the sub-screen is open; removeArticle switches it on again when the
    // last one has closed.
    _allowRotate = false;
    ContentController::getInstance()->addSubScreen(item.sharedDisplay(), type);
}

void LeaderboardView::_stepTeeDay(const QString& buttonName) {
    MainSwf* shell = docClass();
    if (!shell)
        return;
    // The day is kept between 1 and the number of lists. With four lists, a right press on day 4
    // stays at 4, and a day beyond the end is pulled back to 4. With no lists the day becomes 1.
    const int days = int(shell->teeTimesList.size());
    if (buttonName == QLatin1String("leftButton")) {
        if (shell->championship_day - 1 < 1) {
            shell->championship_day = 1;
            return;
        }
        shell->championship_day -= 1;
    } else if (buttonName == QLatin1String("rightButton")) {
        if (shell->championship_day + 1 > days) {
            shell->championship_day = std::max(1, days);
            return;
        }
        shell->championship_day += 1;
    } else {
        return;
    }
    // Reached only after a real step: the branches that hold the day at a limit return earlier, so
    // pressing on at either end does not rebuild the page.
    ContentController::getInstance()->clearContent(QStringLiteral("teetimes"));
}

void LeaderboardView::_toggleFollow(rt::DisplayObject& row) {
    MainSwf* shell = docClass();
    if (!shell)
        return;
    const double id = row.prop(PLAYER_ID).toInt();
    // This is the state before the tap, so every use below writes its opposite.
    const bool selected = row.prop(QStringLiteral("selected")).toBool();
    shell->trackEvent(QStringLiteral("Leaderboard/Following/FollowPlayers/") + row.prop(QStringLiteral("playerName")).toString());
    // Removing by value takes out repeated entries of the same player as well, so one tap is
    // enough to stop following.
    if (selected)
        shell->followingArray.removeAll(id);
    else
        shell->followingArray.append(id);
    shell->updateMyPlayersCookie();
    // The row's property and its tick are changed in place, so the open picker shows the choice
    // although only the page beneath it is reloaded.
    row.setProp(QStringLiteral("selected"), !selected);
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(&row))
        if (auto tick = c->getChildByName(QStringLiteral("inner_radio_box")))
            tick->setVisible(!selected);
    refreshLeaderBoard(row);
}

// ---- sub-screens ----

void LeaderboardView::_pushSubScreen(const std::shared_ptr<rt::DisplayObjectContainer>& screen, int margin) {
    MainSwf* shell = docClass();
    // The screen is pushed before it is placed, because its x uses the new count. On a screen 640
    // wide with a margin of 10, the first goes to 650 and the second to 1290, each one screen
    // further right.
    _articleArray.push_back(screen);
    if (!shell || !shell->_contentLayer())
        return;
    screen->setPosition(double(shell->_screenWidth) * _articleArray.size() + margin, shell->menuHeightTop + margin);
    shell->_contentLayer()->addChild(screen);
}


void LeaderboardView::removeArticle() {
    MainSwf* shell = docClass();
    // Cleared even when the stack is empty, so a playoff that was requested but not yet built no
    // longer blocks taps and turns.
    playOffAdded = false;
    if (shell) {
        if (const auto& c = shell->_contentLayer())
            c->setVisible(true);
        if (const auto& n = shell->_navLayer())
            n->setVisible(true);
    }
    if (!_articleArray.isEmpty()) {
        auto screen = _articleArray.takeLast();
        // Loops over a copy of the children, as the body removes scrollers from the screen and
        // would otherwise change the list it is walking.
        for (const auto& c : std::vector<rt::DisplayObjectPtr>(screen->children()))
            if (auto s = std::dynamic_pointer_cast<Scroller>(c)) {
                s->remove();
                screen->removeChild(s);
            }
        // Rows of the player list are released along with the listeners this view put on them; a
        // holder that was not built is skipped.
        clearRows(_playerSegmentHolder, this);
        if (auto grid = screen->child<rt::DisplayObjectContainer>(QStringLiteral("_contentHolder")))
            grid->removeChildren();
        detach(screen);
    }
    // Back on the page, turning the phone works again only where there is a table to turn to.
    if (_articleArray.isEmpty())
        _allowRotate = _pageHasRows && observer != nullptr;
    _hideLoader();
}

// The Following page under a closed picker shows the stored players again. The close cancelled
// any reload a toggle started, and took the empty-state panel with it.
void LeaderboardView::followingPickerClosed() {
    MainSwf* shell = docClass();
    // Does something only on a Following page with no sub-screen left, so the picker has to be off
    // the stack before this is called.
    if (!shell || !_followingPage || !_articleArray.isEmpty())
        return;
    // A pending reload comes first, since the rows are already gone then. With no reload pending,
    // the panel is put back if nobody is followed, and otherwise the rows are still in place.
    if (_pageReloading)
        _reloadPage(QStringLiteral("following"));
    else if (shell->followingArray.isEmpty())
        _showFollowingPanel();
}

void LeaderboardView::removeContent() {
    if (_scroller_mc) {
        _scroller_mc->remove();
        _scroller_mc.reset();
    }
    _allowRotate = false;
    // The page that goes away must not react to turns any more; the next addLeaderboard with rows
    // subscribes again.
    _unsubscribeObserver();
    _articleArray.clear();
    // Whatever page comes next comes in portrait, never behind hidden layers.
    _showLayers(false);
    clearRows(_segmentHolder, this);
    if (_articleScroller) {
        _articleScroller->remove();
        _articleScroller.reset();
    }
    clearRows(_segmentHolderLandscape, this);
    _pageHasRows = false;
    _followingPage = false;
    _pageReloading = false;
    _pressAt.reset();
    if (MainSwf* shell = docClass()) {
        if (const auto& l = shell->_landscapeLayer())
            l->removeChildren();
        if (const auto& s = shell->_scoreCardLayer())
            s->removeChildren();
        if (const auto& c = shell->_contentLayer())
            c->removeChildren();
    }
    // The holders are let go last, because clearRows needs them above to reach the rows and take
    // off their listeners.
    _segmentHolder.reset();
    _segmentHolderLandscape.reset();
    _contentHolder.reset();
    _contentHolderLandscape.reset();
}

void LeaderboardView::_hideLoader() {
    // The loader is fetched only while there is a current AppContext, so a call made without one
    // does nothing.
    if (AppContext::currentOrNull())
        SpinningLoader::getInstance()->removeLoader();
}

} // namespace fenmark
