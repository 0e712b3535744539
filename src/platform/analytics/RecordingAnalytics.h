#pragma once
#include "platform/analytics/AnalyticsTransport.h"

#include <vector>

namespace rt {

// Records every hit for tests; can be told to refuse hits, as a transport without network would.
class RecordingAnalytics final : public AnalyticsTransport {
public:
    struct Hit {
        enum Kind { PageView, Event } kind;
        QString account;
        QString page;
        QString category;
        QString action;
        QString label;
        std::optional<int> value;
    };

    bool accepts(const QString &account) override {
        ++acceptsAsked_;
        return !refusingAccounts_ && AnalyticsTransport::accepts(account);
    }
    bool sendPageView(const QString &account, const QString &page) override {
        if (refusing_)
            return false;
        hits_.push_back(Hit{Hit::PageView, account, page, {}, {}, {}, std::nullopt});
        return true;
    }
    bool sendEvent(const QString &account, const QString &category, const QString &action,
                   const QString &label = {}, std::optional<int> value = std::nullopt) override {
        if (refusing_)
            return false;
        hits_.push_back(Hit{Hit::Event, account, {}, category, action, label, value});
        return true;
    }

    const std::vector<Hit> &hits() const { return hits_; }
    void clear() { hits_.clear(); }
    void setRefusing(bool refuse) { refusing_ = refuse; }
    // Refuses every account, as a transport missing its setup would; trackers then cannot be made.
    void setRefusingAccounts(bool refuse) { refusingAccounts_ = refuse; }
    int acceptsAsked() const { return acceptsAsked_; }

private:
    std::vector<Hit> hits_;
    bool refusing_ = false;
    bool refusingAccounts_ = false;
    int acceptsAsked_ = 0;
};

} // namespace rt
