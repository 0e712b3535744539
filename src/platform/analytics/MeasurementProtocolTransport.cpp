/*
 * Turns page views and events into JSON and posts each one to a collection endpoint without
 * waiting for the answer. The send methods build the event and pass it to one shared posting step,
 * which checks the address, limits the open requests, adds the client and session ids and starts
 * the request. A map keyed by the reply holds the state of an open request until the finish
 * handler or the destructor removes it. A true result means only that the request was started:
 * later failures are counted and logged, not reported to the caller.
 */
#include "platform/analytics/MeasurementProtocolTransport.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/store/LocalStore.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>
#include <stdexcept>

namespace rt {

// Bookkeeping of one open request. The scheduler is a QPointer because it may be destroyed before
// the answer arrives.
struct MeasurementProtocolTransport::Pending {
    QPointer<Scheduler> scheduler;
    bool ioOpen = false;
    qint64 received = 0;
    bool tooLarge = false;

    // Clearing ioOpen makes a second call do nothing, so a beginIo is matched by at most one
    // endIo.
    void closeIo() {
        if (ioOpen && scheduler)
            scheduler->endIo();
        ioOpen = false;
    }
};

namespace {

DebugLog* logOrNull() {
    auto* p = Platform::currentOrNull();
    return p ? &p->log() : nullptr;
}

// The fallback also applies when no platform is running. The value is trimmed, so stray spaces
// around a secret or an endpoint are not used.
QString setting(const QString& key, const QString& fallback = {}) {
    auto* p = Platform::currentOrNull();
    const QString v = p ? p->settings().value(key).trimmed() : QString();
    return v.isEmpty() ? fallback : v; // an empty entry in the settings file means "not set"

}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress a;
    return a.setAddress(host) && a.isLoopback();
}

} // namespace

MeasurementProtocolTransport::MeasurementProtocolTransport(Scheduler* scheduler)
    : scheduler_(scheduler), ctx_(std::make_unique<QObject>()) {
    // A redirect of a POST is not followed: it answers 3xx, which counts as not delivered.
    nam_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // One number per run of the app, so the service can group a run's hits.
    sessionId_ = QString::number(QDateTime::currentSecsSinceEpoch());
}

MeasurementProtocolTransport::~MeasurementProtocolTransport() {
    // Aborting a reply emits finished at once; with the receiver still there, the handler would
    // erase from pending_ while the loop below walks it.
    ctx_.reset(); // no reply handler runs from here on
    for (auto& [reply, p] : pending_) {
        reply->abort();
        reply->deleteLater();
        p->closeIo();
    }
    pending_.clear();
}

QUrl MeasurementProtocolTransport::collectUrl(const QString& endpoint, const QString& account,
                                              const QString& secret, QString* reason) {
    auto refuse = [&](const QString& why) {
        if (reason)
            *reason = why;
        return QUrl();
    };
    QUrl url(endpoint, QUrl::StrictMode);
    if (endpoint.isEmpty() || !url.isValid() || url.isRelative() || url.host().isEmpty())
        return refuse(QStringLiteral("the endpoint is not an absolute URL"));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        if (!isLoopbackHost(url.host()))
            return refuse(QStringLiteral("the endpoint must use https"));
    } else if (scheme != QLatin1String("https")) {
        return refuse(QStringLiteral("the endpoint must use https"));
    }
    if (account.isEmpty() || account.size() > MAX_ACCOUNT_LENGTH)
        return refuse(QStringLiteral("no usable account"));
    if (secret.isEmpty())
        return refuse(QStringLiteral("no API secret is set (gaApiSecret)"));
    QUrlQuery q(url);
    // Drops these two keys from the endpoint's own query so that each occurs once in the result;
    // its other parameters stay.
    q.removeAllQueryItems(QStringLiteral("measurement_id"));
    q.removeAllQueryItems(QStringLiteral("api_secret"));
    // Encoded beforehand because QUrlQuery takes an escape sequence as already encoded: a secret
    // containing a literal %41 would otherwise be read as A.
    q.addQueryItem(QStringLiteral("measurement_id"), QString::fromLatin1(QUrl::toPercentEncoding(account)));
    q.addQueryItem(QStringLiteral("api_secret"), QString::fromLatin1(QUrl::toPercentEncoding(secret)));
    url.setQuery(q);
    if (reason)
        reason->clear();
    return url;
}

// Each run of other characters becomes one underscore, and the prefix goes on before the cut, so
// the 40 characters include it. "2nd try!" becomes "2nd_try_" and then "e_2nd_try_"; an empty
// action gives "e_".
QString MeasurementProtocolTransport::eventName(const QString& action) {
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_]+"));
    QString n = QString(action).replace(other, QStringLiteral("_"));
    if (n.isEmpty() || !n.at(0).isLetter() || n.at(0).unicode() > 127)
        n.prepend(QStringLiteral("e_"));
    return n.left(40);
}

// Compares with the last line only: a repeated reason is written once, a changed one is written
// again.
void MeasurementProtocolTransport::logOnce(const QString& line) {
    if (line == lastRefusal_)
        return;
    lastRefusal_ = line;
    if (auto* log = logOrNull())
        log->write(line);
}

// Builds the address just as post does and discards it, so an account is judged here by the same
// rules a hit will meet.
bool MeasurementProtocolTransport::accepts(const QString& account) {
    QString why;
    const QUrl url = collectUrl(setting(SETTING_ENDPOINT, DEFAULT_ENDPOINT), account.trimmed(),
                                setting(SETTING_API_SECRET), &why);
    if (url.isEmpty()) {
        logOnce(QStringLiteral("[Analytics] Hits are not sent: ") + why);
        return false;
    }
    return true;
}

QString MeasurementProtocolTransport::clientId() {
    if (!clientId_.isEmpty())
        return clientId_;
    auto* p = Platform::currentOrNull();
    LocalStore* store = nullptr;
    try {
        store = p ? &p->store() : nullptr;
    } catch (const std::logic_error&) {
        store = nullptr; // no store on this platform: the id lasts for this run only
    }
    if (store) {
        const QString kept = store->value(STORE_NAME, QStringLiteral("/"), CLIENT_ID_KEY).toString();
        // A missing or damaged entry does not parse as a UUID and is replaced by a fresh id below.
        if (!QUuid::fromString(kept).isNull()) {
            clientId_ = kept;
            return clientId_;
        }
    }
    clientId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (store)
        store->setValue(STORE_NAME, QStringLiteral("/"), CLIENT_ID_KEY, clientId_);
    return clientId_;
}

bool MeasurementProtocolTransport::sendPageView(const QString& account, const QString& page) {
    QJsonObject params;
    params[QStringLiteral("page_title")] = page.left(MAX_TITLE_LENGTH);
    // The slash is excluded from the encoding to keep the shape of the path: "news/Top 5" becomes
    // "news/Top%205" after the prefix.
    params[QStringLiteral("page_location")] =
        (QStringLiteral("app://fenmark/") + QString::fromLatin1(QUrl::toPercentEncoding(page, "/")))
            .left(MAX_LOCATION_LENGTH);
    QJsonObject event;
    event[QStringLiteral("name")] = QStringLiteral("page_view");
    event[QStringLiteral("params")] = params;
    return post(account, event);
}

bool MeasurementProtocolTransport::sendEvent(const QString& account, const QString& category,
                                             const QString& action, const QString& label,
                                             std::optional<int> value) {
    QJsonObject params;
    params[QStringLiteral("event_category")] = category.left(MAX_PARAM_LENGTH);
    if (!label.isEmpty())
        params[QStringLiteral("event_label")] = label.left(MAX_PARAM_LENGTH);
    // Tests whether a value is present, not the number itself, so 0 is still sent.
    if (value)
        params[QStringLiteral("value")] = *value;
    QJsonObject event;
    event[QStringLiteral("name")] = eventName(action);
    event[QStringLiteral("params")] = params;
    return post(account, event);
}

bool MeasurementProtocolTransport::post(const QString& account, const QJsonObject& eventIn) {
    const QUrl url = collectUrl(setting(SETTING_ENDPOINT, DEFAULT_ENDPOINT), account.trimmed(),
                                setting(SETTING_API_SECRET));
    if (url.isEmpty()) {
        accepts(account); // logs why, once
        return false;
    }
    // Counts the requests still waiting for an answer: with four open, a fifth is refused. The
    // check comes before clientId(), so a hit refused here creates no id.
    if (int(pending_.size()) >= MAX_IN_FLIGHT)
        return false; // the caller keeps the hit and offers it again later

    QJsonObject event = eventIn;
    // toObject() gives a copy, so the extended params must be put back into the event before it
    // goes into the body.
    QJsonObject params = event.value(QStringLiteral("params")).toObject();
    params[QStringLiteral("session_id")] = sessionId_;
    params[QStringLiteral("engagement_time_msec")] = 1;
    event[QStringLiteral("params")] = params;
    QJsonObject body;
    body[QStringLiteral("client_id")] = clientId();
    body[QStringLiteral("events")] = QJsonArray{event};

    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(TIMEOUT_MS);

    auto p = std::make_unique<Pending>();
    // Kept with the request so that endIo reaches the scheduler that got beginIo, even if another
    // platform is current by then.
    p->scheduler = scheduler_ ? scheduler_.data()
                              : (Platform::currentOrNull() ? &Platform::currentOrNull()->scheduler() : nullptr);
    if (p->scheduler) {
        p->scheduler->beginIo(); // on the virtual clock, time waits for the collector's answer
        p->ioOpen = true;
    }
    QNetworkReply* reply = nam_.post(req, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Stored before the handlers are connected, since both look the reply up and ignore one they
    // do not find.
    pending_[reply] = std::move(p);

    QObject::connect(reply, &QNetworkReply::readyRead, ctx_.get(), [this, reply] {
        auto it = pending_.find(reply);
        if (it == pending_.end())
            return;
        it->second->received += reply->readAll().size(); // the answer is not looked at
        if (it->second->received > MAX_REPLY_BYTES) {
            // Set before the abort, because abort emits finished synchronously and the finish
            // handler reads this flag. That handler also erases the entry, which leaves the
            // iterator invalid.
            it->second->tooLarge = true;
            reply->abort(); // finishes the reply; nothing here runs after it
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, ctx_.get(), [this, reply] { finished(reply); });
    return true;
}

void MeasurementProtocolTransport::finished(QNetworkReply* reply) {
    auto it = pending_.find(reply);
    if (it == pending_.end())
        return;
    // Moving the state out before erasing keeps it usable for the rest of this method, while
    // inFlight() already counts one less.
    std::unique_ptr<Pending> p = std::move(it->second);
    pending_.erase(it);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Reasons are built from codes only: the reply's own error text quotes the URL, and so the secret.
    QString reason;
    // The order picks the most telling reason: an abort for size also shows up as a cancelled
    // operation, and Qt reports a 404 as an error too. An unfollowed 302 carries no Qt error, so
    // the status check is what catches it.
    if (p->tooLarge)
        reason = QStringLiteral("answer too large");
    else if (status != 0 && (status < 200 || status > 299))
        reason = QStringLiteral("HTTP status %1").arg(status);
    else if (reply->error() != QNetworkReply::NoError)
        reason = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()));
    else if (status == 0)
        reason = QStringLiteral("no HTTP answer");
    // The reply is still emitting the signal handled here, so it is deleted later from the event
    // loop.
    reply->deleteLater();
    p->closeIo();

    DebugLog* log = logOrNull();
    if (reason.isEmpty()) {
        ++delivered_;
        if (failing_ && log)
            log->write(QStringLiteral("[Analytics] Hits are delivered again"));
        failing_ = false;
        return;
    }
    // The counter grows with each failure while failing_ tracks changes only: three failures and
    // then a success add three here but write two log lines.
    ++failed_;
    // One line when delivery starts failing, not one per hit.
    if (!failing_ && log)
        log->write(QStringLiteral("[Analytics] Hit not delivered: ") + reason);
    failing_ = true;
}

} // namespace rt
