#pragma once
#include "platform/display/Sprite.h"

#include <memory>

namespace fenmark {

class Scroller;

// The follow picker's page on the Leaderboard view's sub-screen stack. It remembers the scroller
// of its rows, when the list needed one, for the tap test and for the stack's removal.
class FollowingPlayerScreen : public rt::Sprite {
public:
    FollowingPlayerScreen() { setName(QStringLiteral("FollowingPlayerScreen")); }
    QString className() const override { return QStringLiteral("FollowingPlayerScreen"); }

    bool scrollerAdded() const { return _scrollerAdded; }
    const std::shared_ptr<Scroller>& articleScroller() const { return _articleScroller; }
    void setArticleScroller(std::shared_ptr<Scroller> s) {
        _articleScroller = std::move(s);
        _scrollerAdded = _articleScroller != nullptr;
    }

private:
    bool _scrollerAdded = false;
    std::shared_ptr<Scroller> _articleScroller;
};

} // namespace fenmark
