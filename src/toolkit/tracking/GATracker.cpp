#include "toolkit/tracking/GATracker.h"
#include "platform/Platform.h"
#include "platform/analytics/AnalyticsTransport.h"

namespace fenmark {

std::unique_ptr<GATracker> GATracker::create(rt::Stage* stage, const QString& account) {
    if (!rt::Platform::current().analytics().accepts(account))
        return nullptr;
    return std::unique_ptr<GATracker>(new GATracker(stage, account));
}

// The transport is looked up per hit: the platform owns it and may swap it.
bool GATracker::trackPageView(const QString& page) {
    return rt::Platform::current().analytics().sendPageView(account_, page);
}

bool GATracker::trackEvent(const QString& category, const QString& action, const QString& label) {
    return rt::Platform::current().analytics().sendEvent(account_, category, action, label);
}

} // namespace fenmark
