/*
 * Works out an ordered list of protocol and port pairs, tries them one by one on a worker thread,
 * and keeps the first session that connects pumping until it breaks or close() stops it. The
 * worker hands its results to the app thread as posted lambdas, which compare the generation they
 * were made in with the current one, so an older connect() cannot report into a newer one. The
 * mutex guards only the session pointer and the queue of length requests, the two things both
 * threads touch while a session runs. close() joins the worker, and connect() begins with it, so
 * two workers never overlap.
 */
#include "platform/media/EngineConnection.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/EngineMediaBackend.h"
#include "platform/media/EngineStream.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/StreamDataEvent.h"
#include "platform/media/UiThread.h"

namespace rt {

namespace {

const QStringList KNOWN = {QStringLiteral("rtmp"), QStringLiteral("rtmpt"), QStringLiteral("rtmpe"), QStringLiteral("rtmpte")};

// Without a current Platform the line is dropped, so logging works at any stage of start-up or
// shutdown.
void logLine(const QString& s) {
    if (auto* p = Platform::currentOrNull())
        p->log().write(QStringLiteral("[media] ") + s);
}

} // namespace

EngineConnection::EngineConnection(EngineMediaBackend* backend) : backend_(backend) {}

// The worker uses this object and a joinable std::thread may not be destroyed, so it has to be
// joined first.
EngineConnection::~EngineConnection() { close(); }

// Crosses the protocols with their ports, best guess first. With "any" requested and rtmpt on 80
// remembered, the result is rtmpt 80, rtmpt 443, rtmp 80, rtmp 1935, rtmp 443.
std::vector<EngineConnection::Attempt> EngineConnection::attempts(const QString& requestedProtocol,
                                                                  const QString& requestedPort, int explicitPort,
                                                                  const QString& rememberedProtocol,
                                                                  const QString& rememberedPort) {
    QStringList protocols;
    if (requestedProtocol.isEmpty() || requestedProtocol == QLatin1String("any")) {
        // A host without memory comes in as "any", which is not in KNOWN and so adds nothing.
        if (KNOWN.contains(rememberedProtocol))
            protocols << rememberedProtocol;
        protocols << QStringLiteral("rtmp") << QStringLiteral("rtmpt");
    } else {
        // Unknown names are skipped. If none is left the result is empty, which connect() reports
        // as a failure.
        for (const QString& p : requestedProtocol.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString t = p.trimmed().toLower();
            if (KNOWN.contains(t))
                protocols << t;
        }
        // Memory may only reorder an explicit request, never widen it: "rtmp,rtmpe" with rtmpe
        // remembered becomes rtmpe, rtmp, while a remembered rtmpt is ignored.
        if (KNOWN.contains(rememberedProtocol) && protocols.contains(rememberedProtocol)) {
            protocols.removeAll(rememberedProtocol);
            protocols.prepend(rememberedProtocol);
        }
    }
    protocols.removeDuplicates();
    std::vector<Attempt> out;
    bool okPort = false;
    int asked = requestedPort.toInt(&okPort);
    int remembered = rememberedPort.toInt();
    for (const QString& proto : protocols) {
        QList<int> ports;
        // A port in the address beats the requested one, and either of them replaces the whole
        // default list. The remembered port counts only when neither is given; "any" converts to 0
        // and fails the range checks.
        if (explicitPort > 0) {
            ports << explicitPort;
        } else if (okPort && asked > 0 && asked < 65536) {
            ports << asked;
        } else {
            if (remembered > 0 && remembered < 65536)
                ports << remembered;
            if (proto.startsWith(QLatin1String("rtmpt")))
                ports << 80 << 443;
            else
                ports << 1935 << 443 << 80;
        }
        // The remembered port is often one of the defaults too; keeping its first place avoids a
        // second wait on the same pair.
        QList<int> seen;
        for (int p : ports)
            if (!seen.contains(p)) {
                seen << p;
                out.push_back({proto, p});
            }
    }
    return out;
}

// An address with its own port gets its own memory entry, so what worked there does not steer
// attempts on the same host without a port.
QString EngineConnection::memoryKey() const {
    return explicitPort_ > 0 ? host_ + QLatin1Char(':') + QString::number(explicitPort_) : host_;
}

void EngineConnection::connect(const QString& hostAndApp) {
    // Must come before the flags are reset: it sets closed_ and stop_ itself, and it joins the old
    // worker, which still reads stop_.
    close();
    closed_ = false;
    stop_ = false;
    connected_ = false;
    ++generation_;
    auto hold = keepAlive();
    // An empty address means progressive mode: there is no server and no worker. Success is still
    // posted, so listeners hear of it after connect() has returned, as with a real connection.
    if (hostAndApp.isEmpty()) {
        progressive_ = true;
        host_.clear();
        app_.clear();
        int gen = generation_;
        UiThread::post(this, [this, gen] {
            if (gen != generation_ || closed_)
                return;
            connected_ = true;
            netConnection_ = true;
            reportStatus(NetStatusEvent::CONNECT_SUCCESS);
        });
        return;
    }
    progressive_ = false;
    QString hostPart = hostAndApp.section(QLatin1Char('/'), 0, 0);
    app_ = hostAndApp.section(QLatin1Char('/'), 1);
    explicitPort_ = 0;
    host_ = hostPart;
    // host:port, [v6]:port
    int colon = hostPart.lastIndexOf(QLatin1Char(':'));
    // The colon counts as a port separator only after any closing bracket. "[::1]:1935" gives host
    // ::1 and port 1935; in "[::1]" the last colon lies inside the brackets, so no port is taken.
    if (colon > 0 && hostPart.indexOf(QLatin1Char(']')) < colon) {
        bool ok = false;
        int port = hostPart.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            explicitPort_ = port;
            host_ = hostPart.left(colon);
        }
    }
    if (host_.startsWith(QLatin1Char('[')) && host_.endsWith(QLatin1Char(']')))
        host_ = host_.mid(1, host_.size() - 2);
    RtmpSession::Target base;
    base.host = host_;
    // The authorisation text travels as a query on the application name; app_ itself stays without
    // it, and so does serverAddress().
    base.app = auth_.isEmpty() ? app_ : app_ + QLatin1Char('?') + auth_;
    base.timeoutMs = backend_->options().connectTimeoutMs;
    auto order = attempts(requestedProtocol_, requestedPort_, explicitPort_, backend_->rememberedProtocol(memoryKey()),
                          backend_->rememberedPort(memoryKey()));
    if (order.empty()) {
        int gen = generation_;
        UiThread::post(this, [this, gen] {
            if (gen != generation_ || closed_)
                return;
            logLine(QStringLiteral("no usable protocol in \"%1\"").arg(requestedProtocol_));
            reportStatus(NetStatusEvent::CONNECT_FAILED, QStringLiteral("error"));
            reportError(MediaErrorEvent::TIME_OUT_CONNECTING, QStringLiteral("no protocol to try"));
        });
        return;
    }
    tcUrlFor_ = backend_->options().tcUrl;
    // A script's waits and the time-outs of the app must not pass before the server could answer.
    pacing_.set(true);
    worker_ = std::thread([this, order = std::move(order), base] { run(order, base); });
}

void EngineConnection::run(std::vector<Attempt> order, RtmpSession::Target base) {
    // Can be read here without a lock, because connect() changes it only after joining the
    // previous worker.
    const int gen = generation_;
    RtmpSession session(stop_);
    bool idle = false;
    session.setStatusHandler([&](const QString& code, const QString&, const QString&) {
        if (code == NetStatusEvent::CONNECT_IDLE_TIMEOUT)
            idle = true;
    });
    {
        // From here close() can interrupt a blocking call on the session.
        std::lock_guard lock(mutex_);
        session_ = &session;
    }
    bool rejected = false, success = false;
    Attempt used{};
    QString why;
    for (const Attempt& a : order) {
        if (stop_)
            break;
        RtmpSession::Target t = base;
        t.protocol = a.protocol;
        t.port = a.port;
        if (tcUrlFor_)
            t.tcUrl = tcUrlFor_(t.protocol, t.host, t.port, t.app);
        auto outcome = session.connect(t, &why);
        UiThread::post(this, [this, gen, a, why] {
            if (gen == generation_)
                logLine(QStringLiteral("%1 port %2: %3").arg(a.protocol).arg(a.port).arg(why.isEmpty() ? QStringLiteral("connected") : why));
        });
        if (outcome == RtmpSession::Outcome::Connected) {
            success = true;
            used = a;
            // Connection state and the backend's memory are changed on the app thread only, hence
            // the post. The pair is remembered so that the next connect() to this host starts with
            // it.
            UiThread::post(this, [this, gen, a] {
                if (gen != generation_ || closed_)
                    return;
                pacing_.set(false);
                connected_ = true;
                netConnection_ = true;
                actualProtocol_ = a.protocol;
                actualPort_ = QString::number(a.port);
                backend_->remember(memoryKey(), actualPort_, actualProtocol_);
                reportStatus(NetStatusEvent::CONNECT_SUCCESS);
            });
            break;
        }
        // The server was reached and said no, so other ports are not tried; why is kept for the
        // error text.
        if (outcome == RtmpSession::Outcome::Rejected) {
            rejected = true;
            break;
        }
        if (outcome == RtmpSession::Outcome::Stopped)
            break;
        why.clear();
    }
    // A stop asked for by close() is not a failure and is not reported.
    if (!stop_ && !success) {
        UiThread::post(this, [this, gen, rejected, why] {
            if (gen != generation_ || closed_)
                return;
            pacing_.set(false);
            if (rejected) {
                reportStatus(NetStatusEvent::CONNECT_REJECTED, QStringLiteral("error"));
                reportError(MediaErrorEvent::CONNECTION_REJECTED, why);
            } else {
                reportStatus(NetStatusEvent::CONNECT_FAILED, QStringLiteral("error"));
                reportError(MediaErrorEvent::TIME_OUT_CONNECTING, QStringLiteral("every port and protocol failed"));
            }
        });
    }
    const bool tunnelled = used.protocol.startsWith(QLatin1String("rtmpt"));
    while (success && !stop_) {
        // A tunnel only hears from the server when it asks: poll it only for a pending request.
        bool pendingRequest = false;
        {
            std::lock_guard lock(mutex_);
            pendingRequest = !lengthRequests_.empty();
        }
        if (tunnelled && !pendingRequest) {
            // Sleeps about 200 ms in slices of 20, so that close() does not wait long for the
            // join.
            for (int i = 0; i < 10 && !stop_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // The first callback supplies the next queued name, or an empty string when there is none.
        // It locks only while taking the name, so the mutex is free during network waits and
        // close() can get through.
        bool alive = session.pump(
            200,
            [this] {
                std::lock_guard lock(mutex_);
                if (lengthRequests_.empty())
                    return QString();
                QString n = lengthRequests_.front();
                lengthRequests_.pop_front();
                return n;
            },
            [this, gen](const QString&, double length) {
                UiThread::post(this, [this, gen, length] {
                    if (gen != generation_ || closed_)
                        return;
                    auto hold = keepAlive();
                    StreamDataEvent e(StreamDataEvent::STREAM_LENGTH);
                    e.value = length;
                    dispatchEvent(e);
                });
            });
        if (!alive && !stop_) {
            // An idle time-out is reported before the close it led to. If a listener calls close()
            // on the first event, reportStatus() drops the second.
            UiThread::post(this, [this, gen, idle] {
                if (gen != generation_ || closed_)
                    return;
                connected_ = false;
                if (idle)
                    reportStatus(NetStatusEvent::CONNECT_IDLE_TIMEOUT);
                reportStatus(NetStatusEvent::CONNECT_CLOSED);
            });
            break;
        }
    }
    // Cleared under the lock before the session is destroyed, so close() never interrupts a dead
    // one.
    std::lock_guard lock(mutex_);
    session_ = nullptr;
}

QString EngineConnection::serverAddress() const {
    if (progressive_ || host_.isEmpty())
        return {};
    QString proto = actualProtocol_.isEmpty() ? QStringLiteral("rtmp") : actualProtocol_;
    QString port = actualPort_.isEmpty() ? QString() : QLatin1Char(':') + actualPort_;
    return proto + QStringLiteral("://") + host_ + port + QLatin1Char('/') + app_;
}

void EngineConnection::requestStreamLength(const QString& streamName) {
    if (progressive_ || streamName.isEmpty())
        return;
    // A request made while still connecting waits in the queue until the pump loop starts.
    std::lock_guard lock(mutex_);
    lengthRequests_.push_back(streamName);
}

std::shared_ptr<DynamicStream> EngineConnection::createStream() {
    // shared_from_this() requires that a shared_ptr already owns this connection.
    return std::make_shared<EngineStream>(std::static_pointer_cast<EngineConnection>(shared_from_this()));
}

void EngineConnection::close() {
    pacing_.set(false);
    closed_ = true;
    connected_ = false;
    stop_ = true;
    {
        std::lock_guard lock(mutex_);
        if (session_)
            session_->interrupt();
        lengthRequests_.clear();
    }
    // Joined outside the lock, because run() takes the same mutex on its way out.
    if (worker_.joinable())
        worker_.join();
}

// Repeats the pair that connected, so a stream's session takes the route already known to work.
RtmpSession::Target EngineConnection::streamTarget(const QString& playpath) const {
    RtmpSession::Target t;
    t.protocol = actualProtocol_.isEmpty() ? QStringLiteral("rtmp") : actualProtocol_;
    t.host = host_;
    t.port = actualPort_.toInt();
    t.app = auth_.isEmpty() ? app_ : app_ + QLatin1Char('?') + auth_;
    t.playpath = playpath;
    t.live = isLive();
    t.timeoutMs = backend_->options().connectTimeoutMs;
    if (tcUrlFor_)
        t.tcUrl = tcUrlFor_(t.protocol, t.host, t.port, t.app);
    return t;
}

void EngineConnection::reportError(int number, const QString& description) {
    if (closed_)
        return;
    // These failures put the remembered pair in doubt, so the next connect() starts from the
    // defaults. A rejection leaves the memory alone.
    if (number == MediaErrorEvent::TIME_OUT_CONNECTING || number == MediaErrorEvent::CONNECTION_FAILED)
        backend_->forget(memoryKey());
    logLine(QStringLiteral("error %1: %2").arg(number).arg(description));
    // A listener may release the last outside reference during the dispatch.
    auto hold = keepAlive();
    MediaErrorEvent e(number, description);
    dispatchEvent(e);
}

void EngineConnection::reportStatus(const QString& code, const QString& level) {
    if (closed_)
        return;
    auto hold = keepAlive();
    NetStatusEvent e(NetStatusEvent::NET_STATUS, code, level);
    dispatchEvent(e);
}

} // namespace rt
