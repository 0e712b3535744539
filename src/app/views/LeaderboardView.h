#pragma once
#include "app/data/FeedRows.h"
#include "app/data/LeaderboardData.h"
#include "platform/core/Object.h"
#include "platform/display/Sprite.h"
#include "platform/events/Event.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace fenmark {

class MainSwf;

// The one screen manager of the Leaderboard tab: its pages, the landscape table and its sub-screens.
// (Entry points as the content controller calls them; the screens fill them in.)
class LeaderboardView : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit LeaderboardView(SingletonKey);
    ~LeaderboardView() override;
    static std::shared_ptr<LeaderboardView> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    virtual void addLeaderboard(const LeaderboardList& rows, bool following);
    virtual void addTeeTimes();
    virtual void updateTeeTimeContent(const FeedRows& groups);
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
    virtual void removeContent();

    QString screen_orientation = QStringLiteral("portrait");
    bool playOffAdded = false;

protected:
    std::weak_ptr<MainSwf> _docClass;
};

} // namespace fenmark
