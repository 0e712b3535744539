#pragma once
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

namespace rt {
class InteractiveObject;
}

namespace fenmark {

namespace tab {
class TabController;
}

// The static front of the keyboard focus order. Its controller (one per app context, made on
// first use) can be replaced, or removed with null, which makes registration do nothing.
class TabManager {
public:
    TabManager(); // refused: everything here is static

    static void setTabController(std::shared_ptr<tab::TabController> controller);
    static std::shared_ptr<tab::TabController> tabController();
    // (Named with an underscore: "register" is a C++ keyword.)
    static void register_(rt::InteractiveObject& object, double index, const QString& id = {});
    // A bar's buttons in tab order 1, 2, ... by their place in the list (an absent one keeps its
    // number), each identified by the prefix and its name. Nothing outside an app.
    static void registerInOrder(std::initializer_list<std::pair<rt::InteractiveObject*, QString>> buttons,
                                const QString& idPrefix);
};

} // namespace fenmark
