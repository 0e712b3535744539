#pragma once
#include <QString>

namespace rt {
class InteractiveObject;
}

namespace fenmark::tab {

// Gives an interactive object its place in the keyboard focus order.
class TabController {
public:
    virtual ~TabController() = default;

    // Sets the object's tab index; the identifier is not used here. The runtime keeps whole
    // indexes: a fraction is dropped, a value past the int range is held at its end, and a
    // not-a-number index changes nothing. (Named with an underscore: "register" is a C++ keyword.)
    virtual void register_(rt::InteractiveObject& object, double index, const QString& id = {});
};

} // namespace fenmark::tab
