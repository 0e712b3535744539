#include "toolkit/tab/TabManager.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/tab/TabController.h"

#include <stdexcept>

namespace fenmark {

namespace {

// The class-level controller, kept in the app context so each app starts with a fresh one.
struct TabManagerState {
    std::shared_ptr<tab::TabController> _tabController = std::make_shared<tab::TabController>();
};

TabManagerState& state() {
    return *AppContext::current().single<TabManagerState>([] { return std::make_shared<TabManagerState>(); });
}

} // namespace

TabManager::TabManager() { throw std::logic_error("Error: Instantiation failed: Use static functions."); }

void TabManager::setTabController(std::shared_ptr<tab::TabController> controller) {
    state()._tabController = std::move(controller);
}

std::shared_ptr<tab::TabController> TabManager::tabController() { return state()._tabController; }

void TabManager::register_(rt::InteractiveObject& object, double index, const QString& id) {
    // Held for the call, in case the controller swaps itself out while registering.
    if (auto controller = state()._tabController)
        controller->register_(object, index, id);
}

void TabManager::registerInOrder(std::initializer_list<std::pair<rt::InteractiveObject*, QString>> buttons,
                                 const QString& idPrefix) {
    if (!AppContext::currentOrNull())
        return;
    int index = 1;
    for (const auto& [button, name] : buttons) {
        if (button)
            register_(*button, index, idPrefix + name);
        ++index;
    }
}

} // namespace fenmark
