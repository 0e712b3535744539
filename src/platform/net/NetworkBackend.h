#pragma once
#include "platform/core/Object.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace rt {

struct RequestOptions {
    int connectTimeoutMs = 15000;       // until the response starts; also the longest silence after
    int totalTimeoutMs = 30000;         // the whole exchange
    qint64 maxBytes = 16 * 1024 * 1024; // a longer body fails
};

// What a request reports. Exactly one of done or failed ends a request that was not cancelled;
// none of them is ever called from inside get() or after cancel().
struct RequestCallbacks {
    std::function<void(qint64 received, qint64 total)> progress; // total -1 when unknown
    std::function<void(const QByteArray &body, int status)> done;
    std::function<void(const QString &reason, int status)> failed; // status 0 when no HTTP answer
};

// HTTP GET for the runtime: http and https only, redirects only to http(s), time-outs, a size cap;
// an answer that is not 2xx is a failure.
class NetworkBackend : public Object {
public:
    using Handle = quint64;
    ~NetworkBackend() override = default;

    virtual Handle get(const QString &url, const RequestOptions &options, RequestCallbacks callbacks) = 0;
    // Stops the request; no callback of it runs afterwards. Unknown or finished handles are ignored.
    virtual void cancel(Handle handle) = 0;
};

} // namespace rt
