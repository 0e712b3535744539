#pragma once
#include "platform/media/CdnConnection.h"
#include "platform/media/RtmpSession.h"
#include "platform/time/RealTimePacing.h"

#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rt {

class EngineMediaBackend;

// CdnConnection on librtmp. connect() tries the port/protocol combinations in order on a thread of
// its own and then keeps the session open (pings, stream lengths, the server's idle time-out).
// Order: the port and protocol remembered for the host first; an explicit port in the address is the
// only port; protocols "any" = rtmp, rtmpt; ports rtmp/rtmpe 1935, 443, 80 and rtmpt/rtmpte 80, 443.
class EngineConnection : public CdnConnection {
public:
    explicit EngineConnection(EngineMediaBackend* backend);
    ~EngineConnection() override;

    void setRequestedPort(const QString& port) override { requestedPort_ = port; }
    QString requestedPort() const override { return requestedPort_; }
    void setRequestedProtocol(const QString& protocol) override { requestedProtocol_ = protocol.toLower(); }
    QString requestedProtocol() const override { return requestedProtocol_; }
    void setConnectionAuth(const QString& auth) override { auth_ = auth; }
    QString connectionAuth() const override { return auth_; }

    void connect(const QString& hostAndApp) override;
    bool connected() const override { return connected_; }
    bool isProgressive() const override { return progressive_; }
    bool hasNetConnection() const override { return netConnection_; }
    QString actualPort() const override { return actualPort_; }
    QString actualProtocol() const override { return actualProtocol_; }
    bool isLive() const override { return app_.contains(QLatin1String("live")); }
    QString serverAddress() const override;
    QString hostName() const override { return host_; }
    void requestStreamLength(const QString& streamName) override;
    std::shared_ptr<DynamicStream> createStream() override;
    void close() override;

    // For streams: the session to open for a stream name, and errors they report for the connection.
    RtmpSession::Target streamTarget(const QString& playpath) const;
    void reportError(int number, const QString& description);
    void reportStatus(const QString& code, const QString& level = QStringLiteral("status"));
    EngineMediaBackend* backend() const { return backend_; }

    struct Attempt {
        QString protocol;
        int port;
    };
    // The combinations connect() tries, in order.
    static std::vector<Attempt> attempts(const QString& requestedProtocol, const QString& requestedPort,
                                         int explicitPort, const QString& rememberedProtocol,
                                         const QString& rememberedPort);

private:
    void run(std::vector<Attempt> order, RtmpSession::Target base);
    QString memoryKey() const;

    EngineMediaBackend* backend_;
    QString requestedPort_ = QStringLiteral("any");
    QString requestedProtocol_ = QStringLiteral("any");
    QString auth_;
    QString host_, app_;
    int explicitPort_ = 0;
    QString actualPort_, actualProtocol_;
    bool connected_ = false, progressive_ = false, netConnection_ = false;
    bool closed_ = false;
    RealTimePacing pacing_; // the app's clock keeps to real time while an attempt runs
    int generation_ = 0; // events of an earlier connect() are dropped

    std::atomic<bool> stop_{false};
    std::thread worker_;
    std::mutex mutex_;
    std::deque<QString> lengthRequests_;
    RtmpSession* session_ = nullptr;
    std::function<QString(const QString&, const QString&, int, const QString&)> tcUrlFor_;
};

} // namespace rt
