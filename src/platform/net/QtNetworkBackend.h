#pragma once
#include "platform/net/NetworkBackend.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <map>
#include <memory>

class QNetworkReply;
class QTimer;

namespace rt {

class Scheduler;

// The real loader on QNetworkAccessManager. Each request is bracketed by the scheduler's
// beginIo()/endIo(), so on the virtual clock time waits for the answer. Time-outs are real time.
class QtNetworkBackend final : public NetworkBackend {
public:
    // Without a scheduler the current platform's is used, looked up per request.
    explicit QtNetworkBackend(Scheduler *scheduler = nullptr);
    ~QtNetworkBackend() override;

    Handle get(const QString &url, const RequestOptions &options, RequestCallbacks callbacks) override;
    void cancel(Handle handle) override;

    int activeCount() const { return int(pending_.size()); }

private:
    struct Pending;
    void fail(Handle h, const QString &reason, int status = 0);
    void finish(Handle h);
    std::unique_ptr<Pending> take(Handle h);

    QNetworkAccessManager nam_;
    QPointer<Scheduler> scheduler_;
    std::map<Handle, std::unique_ptr<Pending>> pending_;
    Handle next_ = 1;
};

} // namespace rt
