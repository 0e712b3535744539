#pragma once
#include "app/data/FeedRows.h"
#include "app/data/LeaderboardList.h"
#include "platform/core/Object.h"
#include "platform/display/Sprite.h"
#include "platform/events/Event.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QPointF>
#include <memory>
#include <optional>

namespace fenmark {

class MainSwf;
class Scroller;
class StageOrientationEvent;
class StageOrientationObserver;

// The one screen manager of the Leaderboard tab: the Leaderboard and Following pages, the
// landscape table that stands in for them while the phone lies on its side, the Tee Times page
// and the sub-screens pushed over a page. Every tap of the tab goes through one handler that
// dispatches on the tapped object's "type".
class LeaderboardView : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit LeaderboardView(SingletonKey);
    LeaderboardView(); // refused: the single instance comes from getInstance()
    ~LeaderboardView() override;
    static std::shared_ptr<LeaderboardView> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // Pages.
    virtual void addLeaderboard(const LeaderboardList& rows, bool following);
    virtual void addLeaderboardLandscape(const LeaderboardList& rows);
    // Reloads the page shown; only the button's "whichLeaderboard" is read.
    virtual void refreshLeaderBoard(rt::DisplayObject& button);
    virtual void addTeeTimes();
    virtual void updateTeeTimeContent(const FeedRows& groups);

    // Sub-screens.
    virtual void addFollowPlayers();
    virtual void updateFollowingScreen(const FeedRows& players);
    virtual void addPlayerProfile(const std::shared_ptr<rt::DisplayObject>& row);
    virtual void updatePlayerProfile(const FeedRows& profile);
    virtual void addStatistics(const std::shared_ptr<rt::DisplayObject>& button);
    virtual void updatePlayerStats(const FeedRows& stats);
    virtual void addScoreCard(const std::shared_ptr<rt::DisplayObject>& button);
    virtual void updateScoreCard(const FeedRows& data);
    virtual void updateInPlayOff();
    virtual void updatePlayoffData(const QVariant& data);
    virtual void removeArticle();
    // After the picker was closed back to its Following page (not by a page switch): the page
    // shows the stored players and its buttons, or its panel.
    void followingPickerClosed();
    virtual void removeContent();

    // Notifications.
    void onOrientationChange(StageOrientationEvent& event);
    void mouseHandler(rt::MouseEvent& event);
    void mouseHandlerLandscape(rt::MouseEvent& event);

    QString screen_orientation = QStringLiteral("portrait");
    std::shared_ptr<StageOrientationObserver> observer;
    bool playOffAdded = false;

    // What the tab shows now (tests and the headless dump read it).
    bool allowRotate() const { return _allowRotate; }
    const QList<std::shared_ptr<rt::DisplayObjectContainer>>& articleArray() const { return _articleArray; }
    const std::shared_ptr<Scroller>& scroller() const { return _scroller_mc; }
    const std::shared_ptr<Scroller>& articleScroller() const { return _articleScroller; }
    const std::shared_ptr<rt::Sprite>& contentHolder() const { return _contentHolder; }
    const std::shared_ptr<rt::Sprite>& segmentHolder() const { return _segmentHolder; }
    const std::shared_ptr<rt::Sprite>& segmentHolderLandscape() const { return _segmentHolderLandscape; }

    // Column shares of the two tables.
    static const QList<double>& portraitColumns();
    static const QList<double>& landscapeColumns();

protected:
    std::weak_ptr<MainSwf> _docClass;
    int _leftMargin = 5;   // every screen of the tab
    int _imagePadding = 7; // inset of the arrow on the profile's button rows

private:
    template <class Seg, class Fill>
    void _addRows(const LeaderboardList& rows, bool cut, const QList<double>& cols, double rowHeight,
                  rt::Sprite& holder, const QString& type, void (LeaderboardView::*handler)(rt::MouseEvent&),
                  Fill fill);

    bool _tapAllowed(const rt::DisplayObject& target) const;
    // A release is a tap when the finger moved under the tap threshold both ways since the press
    // and the list under it did not move either.
    bool _isTap(const std::shared_ptr<Scroller>& scroller, const rt::MouseEvent& release) const;
    void _storeTapStart(const std::shared_ptr<Scroller>& scroller, const rt::MouseEvent& press);
    void _stepTeeDay(const QString& buttonName);
    void _toggleFollow(rt::DisplayObject& row);
    void _openSubScreen(const QString& type, rt::DisplayObject& item);
    void _subscribeObserver();
    void _unsubscribeObserver();
    void _clearPageRows();
    void _reloadPage(const QString& which);
    void _showFollowingPanel();
    void _clearLandscape();
    void _showLayers(bool landscape);
    void _applyOrientationLayers();
    void _pushSubScreen(const std::shared_ptr<rt::DisplayObjectContainer>& screen, int margin);
    std::shared_ptr<Scroller> _newestSubScreenScroller() const;
    void _hideLoader();

    std::shared_ptr<Scroller> _scroller_mc;
    std::shared_ptr<Scroller> _articleScroller;
    bool _allowRotate = false;
    std::shared_ptr<rt::Sprite> _contentHolder;
    std::shared_ptr<rt::Sprite> _contentHolderLandscape;
    std::shared_ptr<rt::Sprite> _segmentHolder;
    std::shared_ptr<rt::Sprite> _segmentHolderLandscape;
    std::shared_ptr<rt::Sprite> _playerSegmentHolder;
    QList<std::shared_ptr<rt::DisplayObjectContainer>> _articleArray;
    bool _pageHasRows = false; // the Leaderboard or Following page shown has at least one row
    bool _followingPage = false;  // the page shown is the Following page
    bool _pageReloading = false;  // the page's rows were taken away for a reload not yet drawn
    double _pageHeaderHeight = 0; // of the page shown, for the panel under it
    std::optional<QPointF> _pressAt; // where the finger went down on a row, for the tap test
    const void* _pressedRow = nullptr; // and on which; compared, never followed

    // ---- Tee Times page and follow picker (LeaderboardViewTeeTimes.cpp, LeaderboardViewFollowPicker.cpp) ----
public:
    // The picker's rows holder of the list shown last (tests and the headless dump read it).
    const std::shared_ptr<rt::Sprite>& playerSegmentHolder() const { return _playerSegmentHolder; }

private:
    void _addTeeTimeButton(rt::DisplayObjectContainer& header, const QString& name, double x);
    // ---- end of Tee Times page and follow picker ----

    // ---- Player profile, statistics, scorecard and playoff (LeaderboardViewProfile.cpp,
    //      LeaderboardViewStatistics.cpp, LeaderboardViewScorecard.cpp, LeaderboardViewPlayoff.cpp) ----
public:
    // The label of a statistic key; unknown keys show as written.
    static QString getStatName(const QString& key);
    virtual void addPlayOff();
    // One OUT, IN or TOTAL cell of the given side at (x, y) in the scorecard's grid holder.
    void addSpecialScoreCardSegment(const QString& text, double x, double y, double size);

private:
    // Adds one flattened scorecard cell to the grid holder; frame empty hides the background.
    void _addScoreCardCell(rt::DisplayObjectContainer& holder, const QString& text, const QString& frame, double x,
                           double y, double size);
    // ---- end of player profile, statistics, scorecard and playoff ----
};

} // namespace fenmark
