#pragma once
#include "platform/analytics/AnalyticsTransport.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>
#include <map>
#include <memory>

class QNetworkReply;

namespace rt {

class Scheduler;

// The real tracker transport: each hit is one POST to the analytics collection endpoint, with the
// account (measurement id) and the API secret in the query and the hit as JSON. Settings are read
// per hit: "gaEndpoint" (default the service's collect endpoint) and "gaApiSecret". The secret is
// never written to the log. A client id is made once and kept in the local store.
// Only https leaves the phone; plain http is allowed for loopback hosts (tests, a local collector).
class MeasurementProtocolTransport final : public AnalyticsTransport {
public:
    static inline const QString DEFAULT_ENDPOINT =
        QStringLiteral("https://www.google-analytics.com/mp/collect");
    static inline const QString SETTING_ENDPOINT = QStringLiteral("gaEndpoint");
    static inline const QString SETTING_API_SECRET = QStringLiteral("gaApiSecret");
    static inline const QString STORE_NAME = QStringLiteral("analytics");
    static inline const QString CLIENT_ID_KEY = QStringLiteral("clientId");

    static constexpr int MAX_IN_FLIGHT = 4;  // more than this and hits wait in the caller's queue
    static constexpr int TIMEOUT_MS = 15000; // the longest silence of one exchange
    static constexpr qint64 MAX_REPLY_BYTES = 64 * 1024;
    static constexpr int MAX_ACCOUNT_LENGTH = 64;
    static constexpr int MAX_PARAM_LENGTH = 100; // the service drops longer parameter values
    static constexpr int MAX_TITLE_LENGTH = 300;
    static constexpr int MAX_LOCATION_LENGTH = 1000;

    // Without a scheduler the current platform's is used, looked up per hit.
    explicit MeasurementProtocolTransport(Scheduler *scheduler = nullptr);
    ~MeasurementProtocolTransport() override;

    bool accepts(const QString &account) override;
    bool sendPageView(const QString &account, const QString &page) override;
    bool sendEvent(const QString &account, const QString &category, const QString &action,
                   const QString &label = {}, std::optional<int> value = std::nullopt) override;

    // The phone's analytics identity: read from the store, or made (a random UUID) and stored once.
    QString clientId();

    int inFlight() const { return int(pending_.size()); }
    int deliveredCount() const { return delivered_; }
    int failedCount() const { return failed_; }

    // The collect address for the account, or an empty URL with the reason (never holding the secret).
    static QUrl collectUrl(const QString &endpoint, const QString &account, const QString &secret,
                           QString *reason = nullptr);
    // An event name the service takes: letters, digits and "_", starting with a letter, 40 at most.
    static QString eventName(const QString &action);

private:
    struct Pending;
    bool post(const QString &account, const QJsonObject &event);
    void finished(QNetworkReply *reply);
    void logOnce(const QString &line);

    QNetworkAccessManager nam_;
    QPointer<Scheduler> scheduler_;
    std::unique_ptr<QObject> ctx_; // receiver of our reply connections; dropped first on teardown
    std::map<QNetworkReply *, std::unique_ptr<Pending>> pending_;
    QString clientId_;
    QString sessionId_;
    QString lastRefusal_;
    bool failing_ = false;
    int delivered_ = 0;
    int failed_ = 0;
};

} // namespace rt
