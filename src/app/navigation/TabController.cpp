#include "app/navigation/TabController.h"
#include "toolkit/control/AppContext.h"

namespace fenmark::navigation {

TabController::TabController(SingletonKey) {}

std::shared_ptr<TabController> TabController::getInstance() {
    return AppContext::current().single<TabController>(
        [] { return std::make_shared<TabController>(SingletonKey{}); });
}

void TabController::constructNavbar(const std::shared_ptr<rt::Sprite>&, int, int) { built_ = true; }
void TabController::animateSubNav(const QString&, const QString&) {}
void TabController::addSubNavTitleBar(const QString&, bool, bool, std::function<void()>, const QString&) {}
bool TabController::backButton() { return false; }

} // namespace fenmark::navigation
