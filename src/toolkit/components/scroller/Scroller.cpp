#include "toolkit/components/scroller/Scroller.h"

#include <cmath>
#include <limits>

namespace fenmark {

namespace {
constexpr double kTapSlop = 5; // pixels the content may travel under a tap
}

Scroller::Scroller(rt::DisplayObjectPtr content, double widthView, double heightView)
    : ScrollerCore(std::move(content), widthView, heightView, Style{1, 10, 0x888899}, true, false) {}

double Scroller::oldY() const {
    return _oldY.value_or(std::numeric_limits<double>::quiet_NaN());
}

bool Scroller::checkClick() const {
    if (!_oldY)
        return false;
    return std::fabs(content()->y() - *_oldY) < kTapSlop;
}

} // namespace fenmark
