#include "toolkit/tab/TabController.h"
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <limits>

namespace fenmark::tab {

void TabController::register_(rt::InteractiveObject& object, double index, const QString&) {
    if (std::isnan(index))
        return;
    // Converting an out-of-range double to int is undefined; hold it at the ends instead.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    object.setTabIndex(index <= lo ? std::numeric_limits<int>::min()
                       : index >= hi ? std::numeric_limits<int>::max()
                                     : int(std::trunc(index)));
}

} // namespace fenmark::tab
