#pragma once
#include "platform/media/RequestedConnection.h"

#include <QStringList>
#include <vector>

namespace rt {

class FakeStream;
class FakeMediaBackend;

// A scripted CdnConnection for tests: it records what it is asked, and sends what the test tells it
// to, synchronously from the test's call.
class FakeConnection : public RequestedConnection {
public:
    explicit FakeConnection(FakeMediaBackend* backend = nullptr) : backend_(backend) {}

    void connect(const QString& hostAndApp) override;
    bool connected() const override { return connected_; }
    bool isProgressive() const override { return connectCalls_ > 0 && host_.isEmpty(); }
    bool hasNetConnection() const override { return netConnection_; }
    QString actualPort() const override { return actualPort_; }
    QString actualProtocol() const override { return actualProtocol_; }
    bool isLive() const override { return host_.contains(QLatin1String("live")); }
    QString serverAddress() const override;
    QString hostName() const override { return host_; }
    void requestStreamLength(const QString& streamName) override { lengthRequests_ << streamName; }
    std::shared_ptr<DynamicStream> createStream() override;
    void close() override;

    // What was asked.
    int connectCalls() const { return connectCalls_; }
    const QString& connectedTo() const { return host_; } // hostAndApp of the last connect
    const QStringList& lengthRequests() const { return lengthRequests_; }
    bool closed() const { return closed_; }
    const std::vector<std::shared_ptr<FakeStream>>& streams() const { return streams_; }
    std::shared_ptr<FakeStream> lastStream() const { return streams_.empty() ? nullptr : streams_.back(); }

    // Scripts. succeed() marks the connection connected with the port and protocol used (progressive:
    // both "") and sends "NetConnection.Connect.Success".
    void succeed(const QString& port = QStringLiteral("1935"), const QString& protocol = QStringLiteral("rtmp"));
    void sendStatus(const QString& code, const QString& level = QStringLiteral("status")); // Closed/IdleTimeOut drop `connected`
    void sendError(int number, const QString& description = {});
    void sendStreamLength(double seconds);

private:
    FakeMediaBackend* backend_;
    QString host_;
    QString actualPort_, actualProtocol_;
    QStringList lengthRequests_;
    int connectCalls_ = 0;
    bool connected_ = false;
    bool netConnection_ = false;
    bool closed_ = false;
    std::vector<std::shared_ptr<FakeStream>> streams_;
};

} // namespace rt
