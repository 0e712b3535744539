/*
 * Sets the vertical scroller's defaults and judges taps by how far the content now sits from the
 * stored y.
 */
#include "toolkit/components/scroller/Scroller.h"

#include <cmath>
#include <limits>

namespace fenmark {

Scroller::Scroller(rt::DisplayObjectPtr content, double widthView, double heightView)
    : ScrollerCore(std::move(content), widthView, heightView, Style{1, 10, 0x888899}, true, false) {}

double Scroller::oldY() const {
    return _oldY.value_or(std::numeric_limits<double>::quiet_NaN());
}

bool Scroller::checkClick() const {
    if (!_oldY)
        return false;
    // Strict comparison: from 100, resting at 104 is a tap and 105 is not.
    return std::fabs(content()->y() - *_oldY) < TAP_SLOP;
}

} // namespace fenmark
