#pragma once
#include "platform/net/NetworkBackend.h"
#include "platform/time/Scheduler.h"

#include <QHash>
#include <QPointer>
#include <map>
#include <vector>

namespace rt {

// Fixture HTTP for tests: each URL answers a fixed body and status after a delay in virtual ms.
// Honours the same rules as the real loader (schemes, size cap, total time-out) and records requests.
class FakeNetwork final : public NetworkBackend {
public:
    struct Fixture {
        QByteArray body;
        int status = 200;
        qint64 delayMs = 0;
        QString failure; // when set, the request fails with this reason (a reset, a refused connection)
    };
    struct Request {
        QString url;
        RequestOptions options;
        qint64 at = 0; // virtual time of the request
    };

    // Without a scheduler the current platform's is used, looked up per request.
    explicit FakeNetwork(Scheduler *scheduler = nullptr) : scheduler_(scheduler) {}
    ~FakeNetwork() override;

    void setFixture(const QString &url, Fixture fixture) { fixtures_[url] = std::move(fixture); }
    void setBody(const QString &url, const QByteArray &body, int status = 200, qint64 delayMs = 0) {
        setFixture(url, Fixture{body, status, delayMs, {}});
    }
    void removeFixture(const QString &url) { fixtures_.remove(url); }
    void clearFixtures() { fixtures_.clear(); }
    // What an URL without a fixture answers; by default 404.
    void setFallback(Fixture fixture) { fallback_ = std::move(fixture); }

    Handle get(const QString &url, const RequestOptions &options, RequestCallbacks callbacks) override;
    void cancel(Handle handle) override;

    const std::vector<Request> &requests() const { return requests_; }
    int requestCount(const QString &url) const;
    int pendingCount() const { return int(pending_.size()); }
    void clearRequests() { requests_.clear(); }

private:
    Scheduler &scheduler();
    void complete(Handle h, Fixture f);

    QPointer<Scheduler> scheduler_;
    QHash<QString, Fixture> fixtures_;
    Fixture fallback_{QByteArray("not found"), 404, 0, {}};
    std::vector<Request> requests_;
    std::map<Handle, std::pair<Scheduler::TaskId, RequestCallbacks>> pending_;
    QPointer<Scheduler> pendingScheduler_;
    Handle next_ = 1;
};

} // namespace rt
