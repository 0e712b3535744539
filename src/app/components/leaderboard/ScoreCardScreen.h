#pragma once
#include "platform/display/MovieClip.h"

#include <QString>
#include <memory>

namespace fenmark {

class ScrollerHorizontal;

// The scorecard: a landscape page (its width is the phone's height) with a title band and Done
// button, the player's name and position, a fixed left column and the grid that scrolls sideways.
class ScoreCardScreen : public rt::MovieClip {
public:
    ScoreCardScreen();
    ~ScoreCardScreen() override;
    QString className() const override { return QStringLiteral("ScoreCardScreen"); }

    const QString& title() const { return _title; }
    void setTitle(const QString& v);
    const QString& playerName() const { return _playerName; }
    void setPlayerName(const QString& v);
    const QString& playerPosition() const { return _playerPosition; }
    void setPlayerPosition(const QString& v);
    bool scrollerAdded() const { return _scrollerAdded; }
    void setScrollerAdded(bool v) { _scrollerAdded = v; }
    const std::shared_ptr<ScrollerHorizontal>& articleScroller() const { return _articleScroller; }
    void setArticleScroller(const std::shared_ptr<ScrollerHorizontal>& s) { _articleScroller = s; }

    // Set by the view's layout: the cell side and the left column's top.
    double cellSide = 0;
    double gridTop = 0;

private:
    // The grid's scroller is not one the stack's close knows; the card takes it off itself.
    void onRemovedFromStage(rt::Event& e);

    int _textSize = 18;
    QString _textColor = QStringLiteral("#FFFFFF");
    QString _title, _playerName, _playerPosition;
    bool _scrollerAdded = false;
    std::shared_ptr<ScrollerHorizontal> _articleScroller;
};

} // namespace fenmark
