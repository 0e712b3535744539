// The follow picker: every player of the current leaderboard with a tick box. The tap itself
// (follow or unfollow, store, tick, reload) is handled by the view's tap dispatcher.
#include "app/components/DefaultContent.h"
#include "app/components/leaderboard/FollowingPlayerScreen.h"
#include "app/components/leaderboard/FollowingPlayerSegment.h"
#include "app/shell/MainSwf.h"
#include "app/views/LeaderboardView.h"
#include "toolkit/components/scroller/Scroller.h"

namespace fenmark {

namespace {
constexpr double ROW_HEIGHT = 80;
}

void LeaderboardView::addFollowPlayers() {
    auto screen = std::make_shared<FollowingPlayerScreen>();
    MainSwf* shell = docClass();
    if (shell)
        shell->trackPageView(QStringLiteral("Leaderboard/Following/SelectPlayer/"));
    _pushSubScreen(screen, _leftMargin);
}

void LeaderboardView::updateFollowingScreen(const FeedRows& players) {
    MainSwf* shell = docClass();
    auto screen = _articleArray.isEmpty() ? nullptr
                                          : std::dynamic_pointer_cast<FollowingPlayerScreen>(_articleArray.back());
    // The picker may have been closed before its list came.
    if (!shell || !screen) {
        _hideLoader();
        return;
    }
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    const double m = _leftMargin;

    // A row needs a name to be chosen by; "Last, First" of an empty name leaves only the comma.
    FeedRows named;
    for (const FeedRow& entry : players) {
        QString name = entry.value(1).toString();
        name.remove(QLatin1Char(','));
        if (!name.trimmed().isEmpty())
            named.append(entry);
    }
    if (named.isEmpty()) {
        _hideLoader();
        auto panel = DefaultContent::getInstance();
        if (!panel->docClass())
            panel->setDocClass(shell->sharedShell());
        panel->setContent(QStringLiteral("followingPlayerError"), W - 2 * m, H - (T + 2 * m), screen, true);
        return;
    }

    // A list shown before in this picker goes, with its scroller, so rows never stack.
    if (auto old = screen->articleScroller()) {
        old->remove();
        screen->removeChild(old.get());
        screen->setArticleScroller(nullptr);
    }
    if (_playerSegmentHolder) {
        for (const auto& row : _playerSegmentHolder->children())
            row->removeListenersOf(this);
        if (auto p = _playerSegmentHolder->parent())
            p->removeChild(_playerSegmentHolder.get());
    }

    _playerSegmentHolder = std::make_shared<rt::Sprite>();
    _playerSegmentHolder->setName(QStringLiteral("playerSegmentHolder"));
    screen->addChild(_playerSegmentHolder);
    double y = 0;
    for (auto it = named.crbegin(); it != named.crend(); ++it) {
        const FeedRow& entry = *it;
        const int id = entry.value(0).toInt();
        auto row = std::make_shared<FollowingPlayerSegment>();
        row->setPlayerName(entry.value(1).toString());
        row->layout(W - 2 * m, ROW_HEIGHT);
        row->setY(y);
        y += row->height();
        row->setMouseChildren(false);
        row->setButtonMode(true);
        row->setUseHandCursor(true);
        row->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaderboardView::mouseHandler);
        row->addEventListener(rt::MouseEvent::MOUSE_UP, this, &LeaderboardView::mouseHandler);
        row->setType(QStringLiteral("radioBox"));
        row->setWhichLeaderboard(QStringLiteral("following"));
        row->setPlayerID(id);
        row->setSelected(shell->checkArray(id));
        _playerSegmentHolder->addChild(row);
    }

    if (T + screen->height() + m > H) {
        auto scroller = std::make_shared<Scroller>(_playerSegmentHolder, _playerSegmentHolder->width(), H - (T + 4 * m));
        scroller->setName(QStringLiteral("articleScroller"));
        scroller->setPosition(0, m);
        screen->addChild(scroller);
        screen->setArticleScroller(scroller);
    } else {
        // One screen width per open sub-screen, as the stack placed it.
        screen->setPosition(W * _articleArray.size() + 2 * m, T + 2 * m);
    }
    _hideLoader();
}

} // namespace fenmark
