#pragma once
#include "platform/media/RequestedConnection.h"

namespace rt {

// The connection handed out when there is no media engine to play with: connect() fails as one
// that reached no server (Connect.Failed, then error 6), so the player shows its connection error.
class UnavailableConnection : public RequestedConnection {
public:
    explicit UnavailableConnection(QString why) : why_(std::move(why)) {}

    void connect(const QString& hostAndApp) override;
    bool connected() const override { return false; }
    bool isProgressive() const override { return progressive_; }
    bool hasNetConnection() const override { return false; }
    QString actualPort() const override { return {}; }
    QString actualProtocol() const override { return {}; }
    bool isLive() const override { return app_.contains(QLatin1String("live")); }
    QString serverAddress() const override { return {}; }
    QString hostName() const override { return host_; }
    void requestStreamLength(const QString&) override {}
    // Never connected, so never asked for a stream; null if it is.
    std::shared_ptr<DynamicStream> createStream() override { return nullptr; }
    void close() override { ++generation_; }

private:
    QString why_;
    QString host_, app_;
    bool progressive_ = false;
    int generation_ = 0; // a close() or a later connect() drops what an earlier connect() posted
};

} // namespace rt
