#include "app/views/LeaderboardView.h"
#include "toolkit/control/AppContext.h"

namespace fenmark {

LeaderboardView::LeaderboardView(SingletonKey) {}
LeaderboardView::~LeaderboardView() = default;

std::shared_ptr<LeaderboardView> LeaderboardView::getInstance() {
    return AppContext::current().single<LeaderboardView>(
        [] { return std::make_shared<LeaderboardView>(SingletonKey{}); });
}

void LeaderboardView::addLeaderboard(const LeaderboardList&, bool) {}
void LeaderboardView::addTeeTimes() {}
void LeaderboardView::updateTeeTimeContent(const FeedRows&) {}
void LeaderboardView::addFollowPlayers() {}
void LeaderboardView::updateFollowingScreen(const FeedRows&) {}
void LeaderboardView::addPlayerProfile(const std::shared_ptr<rt::DisplayObject>&) {}
void LeaderboardView::updatePlayerProfile(const FeedRows&) {}
void LeaderboardView::addStatistics(const std::shared_ptr<rt::DisplayObject>&) {}
void LeaderboardView::updatePlayerStats(const FeedRows&) {}
void LeaderboardView::addScoreCard(const std::shared_ptr<rt::DisplayObject>&) {}
void LeaderboardView::updateScoreCard(const FeedRows&) {}
void LeaderboardView::updateInPlayOff() {}
void LeaderboardView::updatePlayoffData(const QVariant&) {}
void LeaderboardView::removeArticle() {}
void LeaderboardView::removeContent() {}

} // namespace fenmark
