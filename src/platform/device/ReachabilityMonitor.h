#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/net/NetworkBackend.h"
#include "platform/time/Scheduler.h"

#include <QPointer>
#include <memory>

namespace rt {

// Watches whether the network answers: probes the URL at start() and then every interval, and
// reports each probe's outcome as a "status" DataEvent with the text "Service.available" or
// "Service.unavailable", from the scheduler on the app thread. A probe that has not answered
// before the next one is due counts as unavailable.
class ReachabilityMonitor : public EventDispatcher {
public:
    static inline const QString AVAILABLE = QStringLiteral("Service.available");
    static inline const QString UNAVAILABLE = QStringLiteral("Service.unavailable");

    // Without a backend the current platform's network is used.
    explicit ReachabilityMonitor(QString url, qint64 pollIntervalMs = 6000,
                                 std::shared_ptr<NetworkBackend> backend = nullptr);
    ~ReachabilityMonitor() override;

    void start();
    void stop();
    bool running() const { return running_; }
    bool available() const { return available_; }
    const QString &url() const { return url_; }
    qint64 pollInterval() const { return interval_; }
    void setPollInterval(qint64 ms); // applies from the next start()
    // How long a probe may take; always shorter than the interval.
    qint64 probeTimeout() const;

private:
    void probe();
    void report(quint64 probeId, bool available);
    void cancelProbe();
    NetworkBackend &backend();

    QString url_;
    qint64 interval_;
    std::shared_ptr<NetworkBackend> ownBackend_;
    std::weak_ptr<Object> usedBackend_;
    NetworkBackend *usedRaw_ = nullptr;
    bool usedShared_ = false;
    QPointer<Scheduler> scheduler_;
    Scheduler::TaskId pollTask_ = 0;
    Scheduler::TaskId timeoutTask_ = 0;
    NetworkBackend::Handle handle_ = 0;
    quint64 probeId_ = 0;
    bool running_ = false;
    bool available_ = false;
};

} // namespace rt
