#include "app/device/StageOrientationObserver.h"

#include "platform/Platform.h"
#include "platform/device/OrientationSource.h"
#include "toolkit/control/AppContext.h"

#include <cmath>

namespace fenmark {

StageOrientationObserver::StageOrientationObserver(SingletonKey) {
    rt::OrientationSource &src = AppContext::current().platform().orientation();
    if (!src.supported())
        return; // no sensor: no change will ever be reported
    _acc = &src;
    accLife_ = src.lifeToken();
    // A reading the phone gave before the observer existed is its starting orientation; with none
    // yet, the first reading only sets it.
    if (src.known())
        _orientation = src.orientation();
    readingHandler_ = src.onReading(this, [this](double x, double y) { onAccelerometer(x, y); });
}

StageOrientationObserver::~StageOrientationObserver() {
    if (_acc && !accLife_.expired())
        _acc->removeHandler(readingHandler_);
}

std::shared_ptr<StageOrientationObserver> StageOrientationObserver::instance() {
    return AppContext::current().single<StageOrientationObserver>(
        [] { return std::make_shared<StageOrientationObserver>(SingletonKey{}); });
}

QString StageOrientationObserver::orientationFor(double x, double y) {
    if (std::fabs(x) > std::fabs(y))
        return x < 0 ? DEFAULT : UPSIDE_DOWN;
    return y > 0 ? ROTATED_LEFT : ROTATED_RIGHT;
}

void StageOrientationObserver::onAccelerometer(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    const QString next = orientationFor(x, y);
    const QString previous = _orientation;
    _orientation = next;
    if (!previous.isEmpty() && previous != next) {
        StageOrientationEvent e(previous, next);
        dispatchEvent(e);
    }
}

} // namespace fenmark
