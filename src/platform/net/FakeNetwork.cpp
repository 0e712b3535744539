/*
 * Answers requests from prepared fixtures instead of a network, timed by a scheduler. get() logs
 * the request, settles its outcome up front and schedules complete(), which reports it. The entry
 * in pending_ marks a request as open: complete() and cancel() both remove it, and whichever comes
 * first ends the request.
 */
#include "platform/net/FakeNetwork.h"
#include "platform/Platform.h"
#include "platform/net/UrlPolicy.h"

namespace rt {

FakeNetwork::~FakeNetwork() {
    // The scheduled tasks capture this object, so none may run after it is gone.
    if (pendingScheduler_)
        for (auto &[h, p] : pending_)
            pendingScheduler_->cancel(p.first);
}

Scheduler &FakeNetwork::scheduler() {
    if (scheduler_)
        return *scheduler_;
    return Platform::current().scheduler();
}

int FakeNetwork::requestCount(const QString &url) const {
    return int(
        std::count_if(requests_.begin(), requests_.end(), [&](const Request &r) { return r.url == url; }));
}

NetworkBackend::Handle FakeNetwork::get(const QString &url, const RequestOptions &options,
                                        RequestCallbacks callbacks) {
    Scheduler &s = scheduler();
    // Remembered so that cancel() and the destructor address the scheduler that holds the task.
    pendingScheduler_ = &s;
    requests_.push_back(Request{url, options, s.now()});
    const Handle h = next_++;

    QString reason;
    Fixture f;
    qint64 delay = 0;
    // A refused address is still logged and fails through the scheduler, with zero delay.
    if (UrlPolicy::parseWebUrl(url, &reason).isEmpty()) {
        f = Fixture{{}, 0, 0, reason};
    } else {
        f = fixtures_.contains(url) ? fixtures_.value(url) : fallback_;
        delay = std::max<qint64>(0, f.delayMs);
        // A 500 ms delay under a 300 ms limit fails at 300; an equal delay also times out, and a
        // limit of 0 means none.
        if (options.totalTimeoutMs > 0 && delay >= options.totalTimeoutMs) {
            delay = options.totalTimeoutMs;
            f = Fixture{{}, 0, 0, QStringLiteral("time-out")};
        } else if (f.failure.isEmpty() && f.body.size() > options.maxBytes) {
            f.failure = QStringLiteral("response too large");
        }
    }
    auto task = s.callLater(
        delay, [this, h, f] { complete(h, f); }, this);
    pending_[h] = {task, std::move(callbacks)};
    return h;
}

void FakeNetwork::complete(Handle h, Fixture f) {
    auto it = pending_.find(h);
    if (it == pending_.end())
        return;
    const bool ok = f.failure.isEmpty() && f.status >= 200 && f.status <= 299;
    if (ok && it->second.second.progress) {
        // Called through a copy, because a handler that cancels erases the entry holding the
        // original.
        auto progress = it->second.second.progress;
        progress(f.body.size(), f.body.size());
        it = pending_.find(h); // the progress handler may have cancelled
        if (it == pending_.end())
            return;
    }
    // Taken out and erased before the call, so a handler that cancels this request finds nothing
    // and one that starts another can change the map freely.
    RequestCallbacks cb = std::move(it->second.second);
    pending_.erase(it);
    if (ok) {
        if (cb.done)
            cb.done(f.body, f.status);
    } else if (cb.failed) {
        // A 404 without failure text reports "HTTP status 404"; a fixture's own text takes
        // precedence.
        cb.failed(f.failure.isEmpty() ? QStringLiteral("HTTP status %1").arg(f.status) : f.failure, f.status);
    }
}

void FakeNetwork::cancel(Handle h) {
    auto it = pending_.find(h);
    if (it == pending_.end())
        return;
    if (pendingScheduler_)
        pendingScheduler_->cancel(it->second.first);
    pending_.erase(it);
}

} // namespace rt
