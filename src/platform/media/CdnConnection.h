#pragma once
#include "platform/events/EventDispatcher.h"

#include <QString>
#include <memory>

namespace rt {

class DynamicStream;

// A connection to the content delivery network: an RTMP-family connection to host/application, or,
// connected with no host, progressive mode (each stream fetches its file over HTTP).
//
// Sends NetStatusEvent::NET_STATUS ("NetConnection.Connect.Success", ".Rejected", ".Failed",
// ".Closed", ".IdleTimeOut"), MediaErrorEvent::MEDIA_ERROR (the numbers listed there; 6 when it gives
// up connecting) and StreamDataEvent::STREAM_LENGTH (value: seconds). Every event arrives on the
// app thread, never inside the call that caused it.
class CdnConnection : public EventDispatcher {
public:
    ~CdnConnection() override = default;

    // Before connect: "any" or a port number.
    virtual void setRequestedPort(const QString& port) = 0;
    virtual QString requestedPort() const = 0;
    // "any", one protocol ("rtmp", "rtmpt", "rtmpe", "rtmpte") or a comma list ("rtmpe,rtmpte").
    virtual void setRequestedProtocol(const QString& protocol) = 0;
    virtual QString requestedProtocol() const = 0;
    // Query text sent with the connect command ("token=abc"), without the "?".
    virtual void setConnectionAuth(const QString& auth) = 0;
    virtual QString connectionAuth() const = 0;

    // hostAndApp: "host[:port]/application[/more]"; empty: progressive mode.
    virtual void connect(const QString& hostAndApp) = 0;
    virtual bool connected() const = 0;
    virtual bool isProgressive() const = 0;
    // True once a network connection has been made (stays true after it closes).
    virtual bool hasNetConnection() const = 0;
    // After success: what was actually used.
    virtual QString actualPort() const = 0;
    virtual QString actualProtocol() const = 0;
    // The application name contains "live".
    virtual bool isLive() const = 0;
    // The address connected to, "rtmp://host:port/application"; empty in progressive mode.
    virtual QString serverAddress() const = 0;
    virtual QString hostName() const = 0;

    // Answered by a STREAM_LENGTH event (not at all when the server does not know the stream).
    virtual void requestStreamLength(const QString& streamName) = 0;

    // A new stream on this connection.
    virtual std::shared_ptr<DynamicStream> createStream() = 0;

    // Stops and joins everything the connection started; no event follows. Safe to call twice.
    virtual void close() = 0;
};

using CdnConnectionPtr = std::shared_ptr<CdnConnection>;

} // namespace rt
