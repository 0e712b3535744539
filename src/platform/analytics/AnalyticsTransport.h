#pragma once
#include "platform/core/Object.h"

#include <QString>
#include <optional>

namespace rt {

// Sends web-analytics hits for an account. A call returns false when the hit could not be handed
// over (no network, transport not ready); the caller keeps it queued.
class AnalyticsTransport : public Object {
public:
    ~AnalyticsTransport() override = default;

    // Whether hits for the account can be handed over at all (an account and whatever setup the
    // service needs). A tracker is not made for an account that is refused here.
    virtual bool accepts(const QString &account) { return !account.trimmed().isEmpty(); }

    virtual bool sendPageView(const QString &account, const QString &page) = 0;
    // A null label is absent, as is an empty value.
    virtual bool sendEvent(const QString &account, const QString &category, const QString &action,
                           const QString &label = {}, std::optional<int> value = std::nullopt) = 0;
};

} // namespace rt
