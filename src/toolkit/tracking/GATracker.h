#pragma once
#include <QString>
#include <memory>

namespace rt {
class Stage;
}

namespace fenmark {

// The tracker the queue hands its hits to: one account on the platform's analytics transport,
// in stand-alone mode (the app sends its own hits).
class GATracker {
public:
    // None when the transport cannot take hits for the account (no account, missing setup).
    static std::unique_ptr<GATracker> create(rt::Stage* stage, const QString& account);

    const QString& account() const { return account_; }
    rt::Stage* stage() const { return stage_; }

    // False when the transport did not take the hit.
    bool trackPageView(const QString& page);
    bool trackEvent(const QString& category, const QString& action, const QString& label = {});

private:
    GATracker(rt::Stage* stage, QString account) : stage_(stage), account_(std::move(account)) {}

    rt::Stage* stage_;
    QString account_;
};

} // namespace fenmark
