#pragma once
#include "platform/media/CdnConnection.h"

namespace rt {

// A CdnConnection that keeps what it is asked before connect (port, protocol, connection auth) as
// given, for the connections that do nothing more with them than hand them back.
class RequestedConnection : public CdnConnection {
public:
    void setRequestedPort(const QString& port) override { requestedPort_ = port; }
    QString requestedPort() const override { return requestedPort_; }
    void setRequestedProtocol(const QString& protocol) override { requestedProtocol_ = protocol; }
    QString requestedProtocol() const override { return requestedProtocol_; }
    void setConnectionAuth(const QString& auth) override { auth_ = auth; }
    QString connectionAuth() const override { return auth_; }

private:
    QString requestedPort_ = QStringLiteral("any");
    QString requestedProtocol_ = QStringLiteral("any");
    QString auth_;
};

} // namespace rt
