#include "app/screen/ContentController.h"
#include "app/data/PlayoffData.h"
#include "toolkit/control/AppContext.h"

namespace fenmark {

ContentController::ContentController(SingletonKey) {}
ContentController::~ContentController() = default;

std::shared_ptr<ContentController> ContentController::getInstance() {
    return AppContext::current().single<ContentController>(
        [] { return std::make_shared<ContentController>(SingletonKey{}); });
}

void ContentController::clearContent(const QString& page, bool) { _requestedPage = page; }
void ContentController::updateContent(const FeedRows&, const QString&) {}
void ContentController::updateLeaderboard(const LeaderboardList&, const QString&, bool) {}
void ContentController::addSubScreen(const QString&, const QVariantList&) {}
void ContentController::updateSubScreenContent(const FeedRows&, const QString&) {}
void ContentController::updateSubScreenPlayoffData(const PlayoffData&, const QString&) {}
void ContentController::_removeSubScreen(const QString&, bool) {}

} // namespace fenmark
