/*
 * Lets a test play the server's part: connect() only records the address, and the outcome comes
 * when the test calls one of the sending methods. State is updated before an event is dispatched,
 * so listeners already see the new values. A success also stores port and protocol in the
 * backend's memory, and certain errors erase them.
 */
#include "platform/media/FakeConnection.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/media/FakeStream.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/StreamDataEvent.h"

namespace rt {

void FakeConnection::connect(const QString& hostAndApp) {
    ++connectCalls_;
    host_ = hostAndApp;
    // A connection can be reused: each connect starts unconnected and open again. An empty address
    // makes it progressive.
    connected_ = false;
    closed_ = false;
}

QString FakeConnection::serverAddress() const {
    if (host_.isEmpty())
        return {};
    QString proto = actualProtocol_.isEmpty() ? QStringLiteral("rtmp") : actualProtocol_;
    return proto + QStringLiteral("://") + host_;
}

std::shared_ptr<DynamicStream> FakeConnection::createStream() {
    // shared_from_this() requires that a shared_ptr owns this connection. The stream refers back
    // weakly, so keeping it in streams_ makes no ownership cycle.
    auto s = std::make_shared<FakeStream>(std::static_pointer_cast<CdnConnection>(shared_from_this()));
    streams_.push_back(s);
    return s;
}

void FakeConnection::close() {
    closed_ = true;
    connected_ = false;
}

void FakeConnection::succeed(const QString& port, const QString& protocol) {
    connected_ = true;
    netConnection_ = true;
    actualPort_ = host_.isEmpty() ? QString() : port;
    actualProtocol_ = host_.isEmpty() ? QString() : protocol;
    // The memory is keyed by host alone: "cdn/live/app" is stored under "cdn". A progressive
    // connection has no host and stores nothing.
    if (backend_ && !host_.isEmpty())
        backend_->remember(host_.section(QLatin1Char('/'), 0, 0), actualPort_, actualProtocol_);
    sendStatus(NetStatusEvent::CONNECT_SUCCESS);
}

void FakeConnection::sendStatus(const QString& code, const QString& level) {
    // These four codes end the connection before listeners run; other codes leave connected_ as it
    // was.
    if (code == NetStatusEvent::CONNECT_CLOSED || code == NetStatusEvent::CONNECT_IDLE_TIMEOUT
        || code == NetStatusEvent::CONNECT_FAILED || code == NetStatusEvent::CONNECT_REJECTED)
        connected_ = false;
    auto hold = keepAlive();
    NetStatusEvent e(NetStatusEvent::NET_STATUS, code, level);
    dispatchEvent(e);
}

void FakeConnection::sendError(int number, const QString& description) {
    // Only these two errors make the backend forget the host. connected_ is not touched by an
    // error.
    if (backend_ && (number == MediaErrorEvent::TIME_OUT_CONNECTING || number == MediaErrorEvent::CONNECTION_FAILED))
        backend_->forget(host_.section(QLatin1Char('/'), 0, 0));
    auto hold = keepAlive();
    MediaErrorEvent e(number, description);
    dispatchEvent(e);
}

void FakeConnection::sendStreamLength(double seconds) {
    auto hold = keepAlive();
    StreamDataEvent e(StreamDataEvent::STREAM_LENGTH);
    e.value = seconds;
    dispatchEvent(e);
}

} // namespace rt
