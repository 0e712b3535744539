/*
 * Runs HTTP GETs on one QNetworkAccessManager, holding each as a Pending in a map under its handle
 * until it ends. Reply signals and the two timers lead to fail() or finish(), and whichever ends
 * the request first removes the entry, so later ones find nothing and return. The lambdas capture
 * the handle, not the Pending, and look it up each time because a callback or failure may have
 * destroyed it. Destroying a Pending is the whole cleanup: it cuts the connections, stops the
 * timers, aborts the reply and ends the scheduler's I/O bracket.
 */
#include "platform/net/QtNetworkBackend.h"
#include "platform/Platform.h"
#include "platform/net/UrlPolicy.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace rt {

struct QtNetworkBackend::Pending {
    RequestCallbacks cb;
    RequestOptions options;
    QPointer<QNetworkReply> reply;
    QPointer<Scheduler> scheduler;
    std::unique_ptr<QTimer> connectTimer;
    std::unique_ptr<QTimer> totalTimer;
    QByteArray body;
    bool ioOpen = false;
    std::unique_ptr<QObject> ctx = std::make_unique<QObject>(); // receiver of our connections only

    // ioOpen is set only after beginIo(), and cleared here, so each bracket is ended at most once.
    void closeIo() {
        if (ioOpen && scheduler)
            scheduler->endIo();
        ioOpen = false;
    }
    // The connections must go before abort(), which can emit finished() at once and would re-enter
    // finish() for this request.
    ~Pending() {
        ctx.reset(); // cuts our connections, leaving the manager's own intact
        // A timer may be the one whose time-out is running right now: let Qt delete it afterwards.
        for (auto *t : {&connectTimer, &totalTimer})
            if (*t) {
                (*t)->stop();
                t->release()->deleteLater();
            }
        if (reply) {
            reply->abort();
            reply->deleteLater();
        }
        closeIo();
    }
};

QtNetworkBackend::QtNetworkBackend(Scheduler *scheduler) : scheduler_(scheduler) {
    nam_.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QtNetworkBackend::~QtNetworkBackend() {
    // Requests still running end without a callback, and their replies are aborted while nam_
    // still exists.
    pending_.clear();
}

// Moves the request out of the map to the caller, who then decides when it is destroyed. Null
// means it has already ended or never existed, which is why a second fail() or cancel() does
// nothing.
std::unique_ptr<QtNetworkBackend::Pending> QtNetworkBackend::take(Handle h) {
    auto it = pending_.find(h);
    if (it == pending_.end())
        return nullptr;
    auto p = std::move(it->second);
    pending_.erase(it);
    return p;
}

NetworkBackend::Handle QtNetworkBackend::get(const QString &urlText, const RequestOptions &options,
                                             RequestCallbacks callbacks) {
    const Handle h = next_++;
    auto p = std::make_unique<Pending>();
    p->cb = std::move(callbacks);
    p->options = options;
    p->scheduler = scheduler_
                       ? scheduler_.data()
                       : (Platform::currentOrNull() ? &Platform::currentOrNull()->scheduler() : nullptr);
    if (p->scheduler) {
        p->scheduler->beginIo();
        p->ioOpen = true;
    }
    Pending *raw = p.get();
    // The entry is stored before any step that can fail, since fail() finds it by handle. raw
    // stays valid as long as the entry does, because the map holds only the pointer.
    pending_[h] = std::move(p);

    QString reason;
    const QUrl url = UrlPolicy::parseWebUrl(urlText, &reason);
    // The zero timer is bound to ctx, so a cancel() before it fires also drops this report.
    if (url.isEmpty()) {
        // Refused before any I/O, but still reported later, never from inside get().
        QTimer::singleShot(0, raw->ctx.get(), [this, h, reason] { fail(h, reason); });
        return h;
    }

    QNetworkRequest req(url);
    // Under this policy the reply waits at each redirect until redirectAllowed() is emitted, which
    // gives the handler below the chance to check the target.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (options.connectTimeoutMs > 0)
        req.setTransferTimeout(options.connectTimeoutMs); // the longest silence, also mid-body
    QNetworkReply *reply = nam_.get(req);
    raw->reply = reply;

    if (options.connectTimeoutMs > 0) {
        raw->connectTimer = std::make_unique<QTimer>();
        raw->connectTimer->setSingleShot(true);
        QObject::connect(raw->connectTimer.get(), &QTimer::timeout, raw->ctx.get(),
                         [this, h] { fail(h, QStringLiteral("connect time-out")); });
        raw->connectTimer->start(options.connectTimeoutMs);
    }
    // With the default limits, a server that never answers fails after 15 s, and one that keeps
    // sending slowly fails after 30 s. A limit of 0 or less sets no timer.
    if (options.totalTimeoutMs > 0) {
        raw->totalTimer = std::make_unique<QTimer>();
        raw->totalTimer->setSingleShot(true);
        QObject::connect(raw->totalTimer.get(), &QTimer::timeout, raw->ctx.get(),
                         [this, h] { fail(h, QStringLiteral("time-out")); });
        raw->totalTimer->start(options.totalTimeoutMs);
    }

    // The first headers or body bytes end the connect limit, while the total limit keeps running.
    auto answered = [this, h] {
        auto it = pending_.find(h);
        if (it != pending_.end() && it->second->connectTimer)
            it->second->connectTimer->stop();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, raw->ctx.get(), [this, h, answered] {
        answered();
        auto it = pending_.find(h);
        if (it == pending_.end())
            return;
        const QVariant len = it->second->reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = it->second->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool redirect = status >= 300 && status < 400;
        // Fails on the declared length before the body is collected: with a cap of 1000, 1000
        // passes and 1001 fails. A redirect's length is ignored, because its body is not the
        // answer.
        if (!redirect && len.isValid() && len.toLongLong() > it->second->options.maxBytes)
            fail(h, QStringLiteral("response too large"), status);
    });
    QObject::connect(reply, &QNetworkReply::redirected, raw->ctx.get(), [this, h](const QUrl &target) {
        auto it = pending_.find(h);
        if (it == pending_.end())
            return;
        if (!UrlPolicy::isWebUrl(target)) {
            fail(h, QStringLiteral("redirect refused: ") + target.scheme().left(32));
            return;
        }
        // Bytes of the redirect page must not end up in the final body or count towards the cap.
        it->second->body.clear();
        emit it->second->reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, raw->ctx.get(), [this, h, answered] {
        answered();
        auto it = pending_.find(h);
        if (it == pending_.end())
            return;
        Pending &pd = *it->second;
        pd.body += pd.reply->readAll();
        // The declared length may be missing or wrong, so the bytes really received are counted as
        // well.
        if (pd.body.size() > pd.options.maxBytes) {
            fail(h, QStringLiteral("response too large"),
                 pd.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
            return;
        }
        // pd must not be touched after the call, since a cancel() inside it destroys the Pending.
        // The local copy keeps the running function alive.
        if (pd.cb.progress) {
            const QVariant len = pd.reply->header(QNetworkRequest::ContentLengthHeader);
            auto progress = pd.cb.progress; // the callback may cancel this request
            progress(pd.body.size(), len.isValid() ? len.toLongLong() : -1);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, raw->ctx.get(), [this, h] { finish(h); });
    return h;
}

// Ends a request with an error, or does nothing if it has already ended. The callback is moved out
// first because p.reset() would destroy it with the rest.
void QtNetworkBackend::fail(Handle h, const QString &reason, int status) {
    auto p = take(h);
    if (!p)
        return;
    auto failed = std::move(p->cb.failed);
    p.reset(); // aborts the reply and ends the I/O bracket before anyone hears of it
    if (failed)
        failed(reason, status);
}

// The order of the checks decides the reason reported. Qt also sets an error for a status such as
// 404, so the status is tested first and gives "HTTP status 404" instead of Qt's own text.
void QtNetworkBackend::finish(Handle h) {
    auto it = pending_.find(h);
    if (it == pending_.end())
        return;
    QNetworkReply *reply = it->second->reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
        // Qt stops by itself at a redirect it will not follow (another scheme, too many hops).
        QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        // Location may be relative, so "/b" is resolved against the reply's own URL before its
        // scheme is reported.
        if (target.isEmpty() && reply->hasRawHeader("Location"))
            target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        fail(h,
             QStringLiteral("redirect refused: ") +
                 (target.isEmpty() ? QStringLiteral("no target") : target.scheme().left(32)),
             status);
        return;
    }
    if (status != 0 && (status < 200 || status > 299)) {
        fail(h, QStringLiteral("HTTP status %1").arg(status), status);
        return;
    }
    // An abort of our own never arrives here, because the connections are cut before it. A
    // transfer that breaks off after its headers does, and is reported with its status, for
    // example 200.
    if (reply->error() != QNetworkReply::NoError) {
        const QString reason = reply->error() == QNetworkReply::OperationCanceledError
                                   ? QStringLiteral("stalled") // the transfer time-out
                                   : reply->errorString();
        fail(h, reason, status);
        return;
    }
    if (status == 0) {
        fail(h, QStringLiteral("no HTTP answer"));
        return;
    }
    auto p = take(h);
    // The reply lives until p is reset, so the last bytes can still be read after take(). They did
    // not pass through the readyRead handler, hence the second size check.
    p->body += reply->readAll();
    if (p->body.size() > p->options.maxBytes) {
        auto failed = std::move(p->cb.failed);
        p.reset();
        if (failed)
            failed(QStringLiteral("response too large"), status);
        return;
    }
    // Body and callback leave the Pending before it is destroyed, so the I/O bracket is closed by
    // the time done runs.
    QByteArray body = std::move(p->body);
    auto done = std::move(p->cb.done);
    p.reset();
    if (done)
        done(body, status);
}

void QtNetworkBackend::cancel(Handle h) {
    // Dropping the returned Pending is what stops the request, and its callbacks are destroyed
    // uncalled.
    take(h);
}

} // namespace rt
