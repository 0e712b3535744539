// The Tee Times page: the frame with the day's title and the day buttons at once, then the
// day's starting groups when the feed arrives.
#include "app/components/leaderboard/TeeTimeContainer.h"
#include "app/components/leaderboard/TeeTimeSegment.h"
#include "app/shell/MainSwf.h"
#include "app/views/LeaderboardView.h"
#include "platform/display/Bitmap.h"
#include "toolkit/components/scroller/Scroller.h"

#include <algorithm>

namespace fenmark {

namespace {

const QString CONTAINER = QStringLiteral("tee_timeContainer");
const QString SUFFIX = QStringLiteral(" BST");

// Shares of the container's width: time, name, country.
constexpr double TIME_SHARE = 0.25, NAME_SHARE = 0.5, COUNTRY_SHARE = 0.25;

std::shared_ptr<rt::Sprite> namedHolder(const QString& name) {
    auto s = std::make_shared<rt::Sprite>();
    s->setName(name);
    return s;
}

std::shared_ptr<rt::DisplayObjectContainer> headerOf(TeeTimeContainer& c) {
    return c.child<rt::DisplayObjectContainer>(QStringLiteral("header"));
}

void showColumnLabels(rt::DisplayObjectContainer& header, bool show) {
    for (const char* n : {"Time", "PlayerName"})
        if (auto l = header.getChildByName(QString::fromLatin1(n)))
            l->setVisible(show);
}

} // namespace

// Wires up a button the header already holds; nothing is created, and a name that is not there is
// ignored.
void LeaderboardView::_addTeeTimeButton(rt::DisplayObjectContainer& header, const QString& name, double x) {
    auto button = header.getChildByName(name);
    if (!button)
        return;
    button->setX(x);
    button->setProp(QStringLiteral("type"), QStringLiteral("navBtn"));
    // The child comes back as a plain DisplayObject, so each setting is applied only if its real
    // type has it. With mouse children off, a press on an inner shape counts as a press on the
    // button.
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(button.get()))
        c->setMouseChildren(false);
    if (auto* s = dynamic_cast<rt::Sprite*>(button.get())) {
        s->setButtonMode(true);
        s->setUseHandCursor(true);
    }
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaderboardView::mouseHandler);
}

// Builds the frame without any feed data and leaves _contentHolder and _segmentHolder for
// updateTeeTimeContent, which gives up if they are not there.
void LeaderboardView::addTeeTimes() {
    MainSwf* shell = docClass();
    if (!shell || !shell->_contentLayer())
        return;
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    const double m = _leftMargin;

    _contentHolder = namedHolder(QStringLiteral("contentHolder"));
    _contentHolder->setY(0);
    shell->_contentLayer()->addChild(_contentHolder);

    auto container = std::make_shared<TeeTimeContainer>();
    container->setName(CONTAINER);
    _contentHolder->addChild(container);
    _segmentHolder = namedHolder(QStringLiteral("segmentHolder"));
    _segmentHolder->setMouseChildren(true);
    _contentHolder->addChild(_segmentHolder);

    // With a top menu of 50, a margin of 10 and a 480-high screen, the frame starts at y 60 and
    // its background is 410 high, which leaves 10 below.
    container->setPosition(m, T + m);
    auto bg = container->getChildByName(QStringLiteral("bg"));
    const double width = W - 2 * m;
    if (bg) {
        bg->setWidth(width);
        bg->setHeight(std::max(1.0, H - T - 2 * m));
    }
    auto header = headerOf(*container);
    // The mask copies the background's box and clips the header only; the rows live in a sibling
    // holder and are not affected.
    if (auto mask = container->getChildByName(QStringLiteral("myMask"))) {
        if (bg) {
            mask->setPosition(bg->x(), bg->y());
            mask->setWidth(bg->width());
            mask->setHeight(bg->height());
        }
        if (header)
            header->setMask(mask);
    }
    if (header) {
        if (auto hbg = header->getChildByName(QStringLiteral("bg")))
            hbg->setWidth(width);
        auto right = header->getChildByName(QStringLiteral("rightButton"));
        auto left = header->getChildByName(QStringLiteral("leftButton"));
        _addTeeTimeButton(*header, QStringLiteral("leftButton"), left ? std::min(left->x(), 6.0) : 6.0);
        // A 300-wide header and a 40-wide button give x 254, which leaves 6 free at the right
        // edge.
        _addTeeTimeButton(*header, QStringLiteral("rightButton"), width - (right ? right->width() : 0) - 6);
        if (auto text = header->getChildByName(QStringLiteral("headerText"))) {
            text->setX(0);
            text->setWidth(width);
        }
    }

    // championship_day counts from 1; a day outside the list leaves the header empty rather than crash.
    const int day = shell->championship_day - 1;
    const QStringList entry = day >= 0 && day < shell->teeTimesList.size() ? shell->teeTimesList[day] : QStringList();
    // value() gives an empty string for a missing index, so an empty entry needs no check: title
    // and description come out blank.
    const QString title = entry.value(1);
    container->setTitle(title);
    container->setDescription(entry.value(2));
    shell->trackPageView(QStringLiteral("Leaderboard/TeeTimes/Day/") + title);
    // The column labels stay hidden until updateTeeTimeContent has groups to put under them.
    if (header)
        showColumnLabels(*header, false);
}

// Second half of the page: turns the feed's groups into rows inside the frame from addTeeTimes. A
// reply with no frame to fill only hides the loader.
void LeaderboardView::updateTeeTimeContent(const FeedRows& groups) {
    MainSwf* shell = docClass();
    auto container = _contentHolder ? _contentHolder->child<TeeTimeContainer>(CONTAINER) : nullptr;
    if (!shell || !container || !_segmentHolder || !shell->_contentLayer()) {
        _hideLoader();
        return;
    }
    const double H = shell->_screenHeight, T = shell->menuHeightTop;
    const double m = _leftMargin;
    auto bg = container->getChildByName(QStringLiteral("bg"));
    const double width = bg ? bg->width() : shell->_screenWidth - 2 * m;
    // A 300-wide background splits into columns of 75, 150 and 75.
    const QList<double> cols{width * TIME_SHARE, width * NAME_SHARE, width * COUNTRY_SHARE};
    auto header = headerOf(*container);
    if (header) {
        if (auto l = header->getChildByName(QStringLiteral("Time")))
            l->setX(8);
        if (auto l = header->getChildByName(QStringLiteral("PlayerName")))
            l->setX(cols[0]);
        showColumnLabels(*header, !groups.isEmpty());
    }

    // A second reply for the same frame replaces the rows rather than stacking them.
    if (_scroller_mc) {
        _scroller_mc->remove();
        if (auto p = _scroller_mc->parent())
            p->removeChild(_scroller_mc.get());
        _scroller_mc.reset();
        // The holder had been handed to the scroller as its content, so it returns to
        // _contentHolder before it is refilled.
        _contentHolder->addChild(_segmentHolder);
    }
    _segmentHolder->removeChildren();

    double y = m;
    // Walked from the end: a list holding C, B, A shows A at the top.
    for (auto it = groups.crbegin(); it != groups.crend(); ++it) {
        const FeedRow& group = *it;
        auto seg = std::make_shared<TeeTimeSegment>(0, 0);
        seg->layoutColumns(cols);
        seg->setTime(group.value(0).toString() + SUFFIX);
        const QVariantList players = group.value(1).toList();
        for (int k = 0; k < players.size(); ++k)
            seg->setPlayer(k, players[k].toList().value(3).toString());
        // Only a picture of the segment goes on the page, so the segment must be fully filled in
        // before this call.
        auto bmp = shell->convertToBitmap(*seg, true, seg->width(), seg->height());
        bmp->setPosition(0, y);
        _segmentHolder->addChild(bmp);
        y += bmp->height();
    }

    const double headerH = header ? header->height() : 0;
    const double rowsY = container->y() + headerH;
    // A menu of 50, a header of 60, rows of 400 and a margin of 10 make 520, more than a 480-high
    // screen, so the rows scroll in a view 480 - 130 = 350 high.
    if (T + headerH + _segmentHolder->height() + m > H) {
        _scroller_mc = std::make_shared<Scroller>(_segmentHolder, _segmentHolder->width() - 2 * m,
                                                  H - (T + headerH + 2 * m));
        _scroller_mc->setName(QStringLiteral("_scroller_mc"));
        _scroller_mc->setPosition(m, rowsY);
        // The scroller hangs on _contentLayer, beside _contentHolder and not inside it. rowsY fits
        // both because that holder sits at the origin, but removing the holder does not take the
        // scroller away.
        shell->_contentLayer()->addChild(_scroller_mc);
    } else {
        _segmentHolder->setPosition(m, rowsY);
    }
    _hideLoader();
}

} // namespace fenmark
