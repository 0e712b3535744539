/*
 * Polls a URL on the scheduler and turns the first outcome of a probe into a status event. start()
 * arms the repeating task, and probe() arms a time-out and sends the request; answer, failure and
 * time-out all end in report(). probeId_ ties them together: cancelProbe() raises it, so a
 * callback carrying an older number is dropped.
 */
#include "platform/device/ReachabilityMonitor.h"
#include "platform/Platform.h"

namespace rt {

ReachabilityMonitor::ReachabilityMonitor(QString url, qint64 pollIntervalMs,
                                         std::shared_ptr<NetworkBackend> backend)
    : url_(std::move(url)), interval_(std::max<qint64>(100, pollIntervalMs)),
      ownBackend_(std::move(backend)) {}

ReachabilityMonitor::~ReachabilityMonitor() {
    stop();
}

void ReachabilityMonitor::setPollInterval(qint64 ms) {
    interval_ = std::max<qint64>(100, ms);
}

// The default 6000 ms gives min(5950, 4800) = 4800 ms; the 100 ms floor gives min(50, 80) = 50 ms.
qint64 ReachabilityMonitor::probeTimeout() const {
    // Leave room before the next probe so two never overlap.
    return std::max<qint64>(50, std::min<qint64>(interval_ - 50, interval_ * 4 / 5));
}

NetworkBackend &ReachabilityMonitor::backend() {
    if (ownBackend_)
        return *ownBackend_;
    NetworkBackend &b = Platform::current().network();
    // A backend with no shared owner yields an expired pointer here, so cancelProbe() then goes by
    // the raw pointer alone.
    usedBackend_ = b.weak_from_this();
    usedShared_ = !usedBackend_.expired();
    usedRaw_ = &b;
    return b;
}

void ReachabilityMonitor::start() {
    stop();
    scheduler_ = &Platform::current().scheduler();
    running_ = true;
    pollTask_ = scheduler_->callEvery(
        interval_, [this] { probe(); }, this);
    probe();
}

void ReachabilityMonitor::stop() {
    running_ = false;
    cancelProbe();
    if (scheduler_ && pollTask_)
        scheduler_->cancel(pollTask_);
    pollTask_ = 0;
}

void ReachabilityMonitor::cancelProbe() {
    // Raised even when nothing is pending, so results already queued on the scheduler become stale
    // too.
    ++probeId_;
    if (scheduler_ && timeoutTask_)
        scheduler_->cancel(timeoutTask_);
    timeoutTask_ = 0;
    if (handle_) {
        const auto h = handle_;
        handle_ = 0;
        if (ownBackend_)
            ownBackend_->cancel(h);
        else if (usedRaw_ && (!usedShared_ || usedBackend_.lock()))
            usedRaw_->cancel(h);
    }
}

void ReachabilityMonitor::probe() {
    if (!running_ || !scheduler_)
        return;
    cancelProbe();
    // Read after cancelProbe(), which has just changed it.
    const quint64 id = probeId_;
    RequestOptions o;
    o.totalTimeoutMs = int(probeTimeout());
    o.connectTimeoutMs = int(probeTimeout());
    o.maxBytes = 1024 * 1024; // only the answer matters, not the page
    RequestCallbacks cb;
    OwnerRef self(this);
    // Passing through callLater() keeps report() from running inside get(), before handle_ is set.
    cb.done = [this, self, id](const QByteArray &, int) {
        if (self.alive() && scheduler_)
            scheduler_->callLater(
                0, [this, id] { report(id, true); }, this);
    };
    cb.failed = [this, self, id](const QString &, int) {
        if (self.alive() && scheduler_)
            scheduler_->callLater(
                0, [this, id] { report(id, false); }, this);
    };
    // Our own time-out on the scheduler's clock, so the rule holds whatever the backend does.
    timeoutTask_ = scheduler_->callLater(
        probeTimeout(), [this, id] { report(id, false); }, this);
    handle_ = backend().get(url_, o, std::move(cb));
}

void ReachabilityMonitor::report(quint64 id, bool ok) {
    if (id != probeId_ || !running_)
        return;
    cancelProbe(); // ends the probe: a time-out drops its request, an answer drops the time-out
    // Set before the dispatch, so a listener that asks available() gets the new state.
    available_ = ok;
    DataEvent e(DataEvent::STATUS, ok ? AVAILABLE : UNAVAILABLE);
    dispatchEvent(e);
}

} // namespace rt
