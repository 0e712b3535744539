/*
 * Runs an RTMP client connection on top of librtmp, either to turn a played stream into FLV bytes
 * or to ask a server for stream lengths. connect opens the TCP socket itself, hands it to librtmp
 * and waits for the server's verdict; after that the caller repeats readFlv or pump until it
 * returns false. A watchdog thread bounds each blocking librtmp call by shutting the socket down.
 * Tunneled protocols add a relay thread between librtmp and the server, which can end a blocked
 * read with an answer of its own. close undoes all of this and also runs before each connect and
 * on destruction.
 */
#include "platform/media/RtmpSession.h"

#include <librtmp/amf.h>
#include <librtmp/log.h>
#include <librtmp/rtmp.h>

#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rt {

namespace {

void quietLog(int, const char*, va_list) {}

std::once_flag logOnce;

// The AVal only points into the array, so the array must stay alive and unmodified for as long as
// librtmp may read it.
AVal aval(QByteArray& b) { return AVal{b.data(), int(b.size())}; }

AVal key(const char* s) { return AVal{const_cast<char*>(s), int(std::strlen(s))}; }

// The text is copied, so it outlives the packet; an AVal left at null and length 0 gives an empty
// string.
QString avalText(const AVal& v) { return QString::fromUtf8(v.av_val, v.av_len); }

// A name that matches none of the tunneled or encrypted variants falls back to plain RTMP.
int protocolCode(const QString& p) {
    if (p == QLatin1String("rtmpt"))
        return RTMP_PROTOCOL_RTMPT;
    if (p == QLatin1String("rtmpe"))
        return RTMP_PROTOCOL_RTMPE;
    if (p == QLatin1String("rtmpte"))
        return RTMP_PROTOCOL_RTMPTE;
    return RTMP_PROTOCOL_RTMP;
}

// A TCP connection with a deadline that the stop flag can cut short.
int connectTcp(const QByteArray& host, int port, int timeoutMs, const std::atomic<bool>& stop, bool* timedOut,
               QString* why) {
    *timedOut = false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &res) != 0 || !res) {
        *why = QStringLiteral("cannot resolve ") + QString::fromUtf8(host);
        return -1;
    }
    // Non-blocking, so that connect returns at once and the loop below can watch the deadline and
    // the stop flag.
    int fd = socket(res->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        freeaddrinfo(res);
        *why = QStringLiteral("no socket");
        return -1;
    }
    int rc = ::connect(fd, res->ai_addr, res->ai_addrlen);
    freeaddrinfo(res);
    if (rc != 0 && errno != EINPROGRESS) {
        *why = QString::fromUtf8(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    QElapsedTimer t;
    t.start();
    while (rc != 0) {
        if (stop.load()) {
            ::close(fd);
            *why = QStringLiteral("stopped");
            return -1;
        }
        if (t.elapsed() >= timeoutMs) {
            ::close(fd);
            *timedOut = true;
            *why = QStringLiteral("connect timed out");
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        // Waiting in slices of 50 ms bounds how long a raised stop flag goes unnoticed.
        if (poll(&p, 1, 50) > 0) {
            int err = 0;
            socklen_t len = sizeof err;
            // A socket also turns writable when the connection failed; SO_ERROR tells the two
            // cases apart.
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err != 0) {
                *why = QString::fromUtf8(std::strerror(err));
                ::close(fd);
                return -1;
            }
            rc = 0;
        }
    }
    // librtmp expects blocking reads and writes, so the flag needed for the timed connect is taken
    // off again.
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

void setRecvTimeout(int fd, int ms) {
    // Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 µs.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

} // namespace

RtmpSession::RtmpSession(const std::atomic<bool>& stop) : stop_(stop) {
    // The log level, the log callback and the SIGPIPE disposition belong to the whole process, so
    // the first session sets them for all.
    std::call_once(logOnce, [] {
        RTMP_LogSetLevel(RTMP_LOGCRIT);
        RTMP_LogSetCallback(quietLog);
        // librtmp writes with plain send(): a peer gone must be an error return, not the end of the app.
        std::signal(SIGPIPE, SIG_IGN);
    });
}

RtmpSession::~RtmpSession() { close(); }

// Any earlier thread is joined first, since assigning to a std::thread that is still joinable
// terminates the program.
void RtmpSession::startWatchdog() {
    stopWatchdog();
    watchStop_ = false;
    expired_ = false;
    watchdog_ = std::thread([this] {
        std::unique_lock lock(watchMutex_);
        while (!watchStop_) {
            if (armed_ && std::chrono::steady_clock::now() >= deadline_) {
                armed_ = false;
                expired_ = true;
                // Runs with watchMutex_ held and may take fdMutex_ inside, so code holding
                // fdMutex_ must not go on to take watchMutex_. Clearing armed_ beforehand makes
                // each deadline fire once.
                interrupt();
            }
            // The wait releases the mutex, which lets arm and disarm in. arm does not notify, so a
            // new deadline is picked up at the next 20 ms tick.
            watchCv_.wait_for(lock, std::chrono::milliseconds(20));
        }
    });
}

void RtmpSession::stopWatchdog() {
    {
        // The lock must be released before the join, because the thread needs the mutex to leave
        // its wait.
        std::lock_guard lock(watchMutex_);
        watchStop_ = true;
    }
    watchCv_.notify_all();
    if (watchdog_.joinable())
        watchdog_.join();
}

void RtmpSession::arm(int ms) {
    std::lock_guard lock(watchMutex_);
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    armed_ = true;
}

void RtmpSession::disarm() {
    std::lock_guard lock(watchMutex_);
    armed_ = false;
}

// Makes a blocked librtmp call return. A direct connection is shut down through the duplicate
// descriptor; for a tunnel the relay is woken instead, and its closing answer ends the read.
void RtmpSession::interrupt() {
    if (tunnel_) {
        relayStop_ = true;
        if (relayWake_[1] >= 0) {
            char c = 1;
            [[maybe_unused]] auto n = ::write(relayWake_[1], &c, 1);
        }
        return;
    }
    std::lock_guard lock(fdMutex_);
    if (ctlFd_ >= 0)
        ::shutdown(ctlFd_, SHUT_RDWR);
}

// Takes over serverFd, closing it on failure, and returns the end of a socket pair that librtmp
// uses as if it were the server connection. The other end goes to the relay thread.
int RtmpSession::startRelay(int serverFd) {
    int sp[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sp) != 0 || pipe2(relayWake_, O_CLOEXEC) != 0) {
        ::close(serverFd);
        return -1;
    }
    relayStop_ = false;
    relay_ = std::thread([this, serverFd, local = sp[1]] { relayMain(serverFd, local); });
    return sp[0];
}

// Copies bytes both ways until either side ends, a send fails or a wake-up arrives, then gives
// librtmp a final HTTP answer. That answer is not a success, so librtmp's tunnel code fails the
// read instead of polling the server again.
void RtmpSession::relayMain(int serverFd, int localFd) {
    static const char poison[] = "HTTP/1.1 503 Gone\r\nContent-Length: 0\r\n\r\n";
    char buf[65536];
    auto sendAll = [](int fd, const char* b, ssize_t n) {
        // send may take only part of the block, so it repeats until nothing is left.
        while (n > 0) {
            ssize_t w = ::send(fd, b, size_t(n), MSG_NOSIGNAL);
            if (w <= 0)
                return false;
            b += w;
            n -= w;
        }
        return true;
    };
    while (!relayStop_.load()) {
        pollfd p[3] = {{localFd, POLLIN, 0}, {serverFd, POLLIN, 0}, {relayWake_[0], POLLIN, 0}};
        if (poll(p, 3, 100) < 0 && errno != EINTR)
            break;
        if (p[2].revents)
            break;
        if (p[0].revents) {
            ssize_t n = ::recv(localFd, buf, sizeof buf, 0);
            if (n <= 0 || !sendAll(serverFd, buf, n))
                break;
        }
        if (p[1].revents) {
            ssize_t n = ::recv(serverFd, buf, sizeof buf, 0);
            if (n <= 0 || !sendAll(localFd, buf, n))
                break;
        }
    }
    sendAll(localFd, poison, ssize_t(sizeof poison - 1));
    ::shutdown(localFd, SHUT_WR);
    ::close(serverFd);
    // localFd stays open until stopRelay(): librtmp reads the answer, then end of stream.
    std::lock_guard lock(fdMutex_);
    // Handed over under the lock; stopRelay closes it after joining this thread.
    relayLocal_ = localFd;
}

void RtmpSession::stopRelay() {
    if (relay_.joinable()) {
        relayStop_ = true;
        if (relayWake_[1] >= 0) {
            // The byte ends the relay's poll at once instead of after its 100 ms wait.
            char c = 1;
            [[maybe_unused]] auto n = ::write(relayWake_[1], &c, 1);
        }
        relay_.join();
    }
    // The pipe is closed only after the join, as the relay polls its read end until it leaves the
    // loop.
    for (int& fd : relayWake_)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    std::lock_guard lock(fdMutex_);
    if (relayLocal_ >= 0) {
        ::close(relayLocal_);
        relayLocal_ = -1;
    }
}

void RtmpSession::close() {
    // The order matters: the watchdog goes first so that it cannot interrupt descriptors being
    // closed. A relay is then told to finish before librtmp closes, and is joined only once
    // librtmp has let go of its end.
    stopWatchdog();
    if (tunnel_)
        interrupt();
    if (r_) {
        RTMP_Close(r_);
        RTMP_Free(r_);
        r_ = nullptr;
    }
    stopRelay();
    tunnel_ = false;
    std::lock_guard lock(fdMutex_);
    if (ctlFd_ >= 0) {
        ::close(ctlFd_);
        ctlFd_ = -1;
    }
}

// Gives one outcome for each way the attempt can end, with the reason in why for most failures. A
// failure may leave librtmp's state, the relay and ctlFd_ in place; the next close releases them.
RtmpSession::Outcome RtmpSession::connect(const Target& t, QString* why) {
    close();
    playSession_ = !t.playpath.isEmpty();
    headerSent_ = playing_ = timedOut_ = stopReceived_ = idleTimeout_ = false;
    timeoutMs_ = t.timeoutMs;
    host_ = t.host.toUtf8();
    app_ = t.app.toUtf8();
    QString hostPort = t.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + t.host + QLatin1Char(']') : t.host;
    tcUrl_ = (t.tcUrl.isEmpty() ? t.protocol + QStringLiteral("://") + hostPort + QLatin1Char(':') + QString::number(t.port)
                                      + QLatin1Char('/') + t.app
                                : t.tcUrl)
                 .toUtf8();
    playpath_ = t.playpath.toUtf8();
    flashVer_ = QByteArrayLiteral("LNX 11,1,102,55");

    bool tcpTimedOut = false;
    int fd = connectTcp(host_, t.port, t.timeoutMs, stop_, &tcpTimedOut, why);
    if (fd < 0)
        return stop_.load() ? Outcome::Stopped : tcpTimedOut ? Outcome::TimedOut : Outcome::Unreachable;
    // The prefix matches both rtmpt and rtmpte, the two that travel over HTTP.
    tunnel_ = t.protocol.startsWith(QLatin1String("rtmpt"));
    if (tunnel_) {
        fd = startRelay(fd);
        if (fd < 0) {
            *why = QStringLiteral("no socket pair");
            return Outcome::Unreachable;
        }
    }
    setRecvTimeout(fd, t.timeoutMs);
    {
        std::lock_guard lock(fdMutex_);
        // A duplicate refers to the same connection, so shutting it down wakes librtmp, yet its
        // number stays ours after librtmp closes its own descriptor. Using librtmp's number could
        // hit an unrelated, newly opened file.
        ctlFd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    }
    // A stop raised before ctlFd_ was set had no descriptor to shut down, so the flag is looked at
    // again now that there is one.
    if (stop_.load()) {
        ::close(fd);
        return Outcome::Stopped;
    }

    r_ = RTMP_Alloc();
    RTMP_Init(r_);
    // librtmp keeps these pointers for later messages, which is why the strings are members and
    // not locals.
    AVal host = aval(host_), app = aval(app_), tcUrl = aval(tcUrl_), playpath = aval(playpath_), fv = aval(flashVer_);
    AVal empty{nullptr, 0};
    RTMP_SetupStream(r_, protocolCode(t.protocol), &host, unsigned(t.port), &empty, &playpath, &tcUrl, &empty, &empty,
                     &app, &empty, &empty, 0, &fv, &empty, &empty, t.startMs, 0, t.live ? 1 : 0,
                     std::max(1, t.timeoutMs / 1000));
    RTMP_SetBufferMS(r_, t.bufferMs);
    // With the socket already connected, RTMP_Connect1 has only the handshake and the connect
    // command left to do.
    r_->m_sb.sb_socket = fd;

    QElapsedTimer clock;
    clock.start();
    startWatchdog();
    arm(t.timeoutMs);
    bool shook = RTMP_Connect1(r_, nullptr);
    disarm();
    if (!shook) {
        if (stop_.load())
            return Outcome::Stopped;
        // The socket's receive timeout can end the call just before the watchdog fires, hence the
        // 100 ms margin: with a timeout of 5000 ms, a failure after 4900 ms counts as timed out.
        timedOut_ = expired_.load() || clock.elapsed() >= t.timeoutMs - 100;
        *why = timedOut_ ? QStringLiteral("handshake timed out") : QStringLiteral("handshake failed");
        return timedOut_ ? Outcome::TimedOut : Outcome::Unreachable;
    }
    // Wait for the answer to the connect command.
    while (true) {
        ::RTMPPacket p{};
        if (!readPacket(&p, t.timeoutMs)) {
            RTMPPacket_Free(&p);
            if (stop_.load())
                return Outcome::Stopped;
            if (timedOut_) {
                *why = QStringLiteral("no answer to connect");
                return Outcome::TimedOut;
            }
            // Closing the socket instead of answering is how some servers refuse.
            *why = QStringLiteral("server closed the connection");
            return Outcome::Rejected;
        }
        if (p.m_packetType == RTMP_PACKET_TYPE_INVOKE && p.m_nBodySize > 0) {
            AMFObject obj;
            if (AMF_Decode(&obj, p.m_body, int(p.m_nBodySize), FALSE) >= 0) {
                AVal method{nullptr, 0};
                // By position the answer holds the method name, the transaction number, a
                // properties object and the info object. Index -1 further down means a lookup by
                // name.
                AMFProp_GetString(AMF_GetProp(&obj, nullptr, 0), &method);
                double txn = AMFProp_GetNumber(AMF_GetProp(&obj, nullptr, 1));
                QString m = avalText(method);
                AMFObject info;
                AMFProp_GetObject(AMF_GetProp(&obj, nullptr, 3), &info);
                AVal code{nullptr, 0}, desc{nullptr, 0};
                const AVal kCode = key("code"), kDesc = key("description");
                AMFProp_GetString(AMF_GetProp(&info, &kCode, -1), &code);
                AMFProp_GetString(AMF_GetProp(&info, &kDesc, -1), &desc);
                // info shares obj's property storage, so it must be read before this reset. The
                // strings in code and desc point into the packet body and stay valid until the
                // packet is freed.
                AMF_Reset(&obj);
                // connect is the first command on the connection, so its transaction number is 1.
                if (m == QLatin1String("_result") && txn == 1) {
                    if (playSession_)
                        RTMP_ClientPacket(r_, &p); // librtmp goes on with createStream and play
                    RTMPPacket_Free(&p);
                    return Outcome::Connected;
                }
                if (m == QLatin1String("_error") || avalText(code) == QLatin1String("NetConnection.Connect.Rejected")) {
                    *why = avalText(code) + QLatin1Char(' ') + avalText(desc);
                    RTMPPacket_Free(&p);
                    return Outcome::Rejected;
                }
            }
        } else {
            // Protocol messages such as a new chunk size must reach librtmp even while waiting, or
            // it would misread what follows.
            RTMP_ClientPacket(r_, &p);
        }
        RTMPPacket_Free(&p);
    }
}

// Reads chunks until one whole message is assembled. On either result the caller frees the packet.
// A false return means stop, a lost connection or a timeout, and only the last sets timedOut_.
bool RtmpSession::readPacket(::RTMPPacket* p, int waitMs) {
    (void)waitMs;
    QElapsedTimer t;
    t.start();
    while (!stop_.load()) {
        if (!r_ || !RTMP_IsConnected(r_))
            return false;
        // The deadline starts afresh for each chunk, so a long message may take longer than
        // timeoutMs_ in total as long as chunks keep coming.
        arm(timeoutMs_);
        bool ok = RTMP_ReadPacket(r_, p);
        disarm();
        if (!ok) {
            if (!stop_.load() && (expired_.load() || t.elapsed() >= timeoutMs_ - 100))
                timedOut_ = true;
            return false;
        }
        bytesIn_.store(r_->m_nBytesIn);
        if (RTMPPacket_IsReady(p))
            return true;
    }
    return false;
}

// Updates the session flags from a status message and passes its code on to status_, or matches a
// _result to a length request sent by pump. Other methods, and bodies that do not decode, change
// nothing.
void RtmpSession::handleStatus(const char* body, int size, bool* rejected) {
    AMFObject obj;
    if (AMF_Decode(&obj, body, size, FALSE) < 0)
        return;
    AVal method{nullptr, 0};
    AMFProp_GetString(AMF_GetProp(&obj, nullptr, 0), &method);
    QString m = avalText(method);
    if (m == QLatin1String("onStatus") || m == QLatin1String("onPlayStatus") || m == QLatin1String("_error")) {
        AMFObject info;
        // onStatus: name, txn, null, info; onPlayStatus (data message): name, info.
        AMFObjectProperty* prop = AMF_GetProp(&obj, nullptr, m == QLatin1String("onPlayStatus") ? 1 : 3);
        AMFProp_GetObject(prop, &info);
        AVal code{nullptr, 0}, level{nullptr, 0}, desc{nullptr, 0};
        const AVal kCode = key("code"), kLevel = key("level"), kDesc = key("description");
        AMFProp_GetString(AMF_GetProp(&info, &kCode, -1), &code);
        AMFProp_GetString(AMF_GetProp(&info, &kLevel, -1), &level);
        AMFProp_GetString(AMF_GetProp(&info, &kDesc, -1), &desc);
        QString c = avalText(code);
        if (c == QLatin1String("NetStream.Play.Start"))
            playing_ = true;
        if (c == QLatin1String("NetStream.Play.Stop") || c == QLatin1String("NetStream.Play.Complete")
            || c == QLatin1String("NetStream.Play.UnpublishNotify"))
            stopReceived_ = true;
        if (c == QLatin1String("NetConnection.Connect.IdleTimeOut"))
            idleTimeout_ = true;
        if (rejected && (c == QLatin1String("NetStream.Play.StreamNotFound") || c == QLatin1String("NetStream.Play.Failed")))
            *rejected = true;
        if (!c.isEmpty() && status_)
            status_(c, avalText(level), avalText(desc));
    } else if (m == QLatin1String("_result") && !pendingLengths_.empty()) {
        int txn = int(AMFProp_GetNumber(AMF_GetProp(&obj, nullptr, 1)));
        auto it = pendingLengths_.find(txn);
        if (it != pendingLengths_.end()) {
            double len = AMFProp_GetNumber(AMF_GetProp(&obj, nullptr, 3));
            QString name = it->second;
            // Erased before the callback, and also when the length is zero or negative, in which
            // case nobody is told.
            pendingLengths_.erase(it);
            if (lengthAnswer_ && len > 0)
                lengthAnswer_(name, len);
        }
    }
    AMF_Reset(&obj);
}

// Writes one FLV tag: type, 24-bit size, the low 24 bits of the time, its top 8 bits, a zero
// stream id, the data, and the tag's total length. For 300 bytes of data the closing field is 311.
void RtmpSession::appendTag(QByteArray& out, int type, quint32 ts, const char* data, quint32 size) {
    char h[11] = {char(type), char(size >> 16), char(size >> 8), char(size), char(ts >> 16), char(ts >> 8), char(ts),
                  char(ts >> 24), 0, 0, 0};
    out.append(h, 11);
    out.append(data, int(size));
    quint32 prev = size + 11;
    char t[4] = {char(prev >> 24), char(prev >> 16), char(prev >> 8), char(prev)};
    out.append(t, 4);
}

bool RtmpSession::readFlv(QByteArray& out) {
    if (!headerSent_) {
        static const char header[13] = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
        out.append(header, 13);
        headerSent_ = true;
    }
    // Measured after the header was added, so the header alone does not end the loop; at least one
    // tag must follow.
    int before = out.size();
    while (out.size() == before) {
        ::RTMPPacket p{};
        if (!readPacket(&p, timeoutMs_)) {
            RTMPPacket_Free(&p);
            return false;
        }
        const int type = p.m_packetType;
        if (type == RTMP_PACKET_TYPE_INVOKE && p.m_nBodySize > 0)
            handleStatus(p.m_body, int(p.m_nBodySize), nullptr);
        else if (type == RTMP_PACKET_TYPE_INFO && p.m_nBodySize > 0)
            handleStatus(p.m_body, int(p.m_nBodySize), nullptr);
        if (type == RTMP_PACKET_TYPE_AUDIO || type == RTMP_PACKET_TYPE_VIDEO || type == RTMP_PACKET_TYPE_INFO) {
            if (p.m_nBodySize > 0)
                appendTag(out, type, p.m_nTimeStamp, p.m_body, p.m_nBodySize);
        } else if (type == RTMP_PACKET_TYPE_FLASH_VIDEO) {
            // Aggregate: FLV tags whose times are relative to the packet's.
            const char* b = p.m_body;
            // The first inner time becomes the base: with a packet time of 5000 and inner times
            // 200 and 240, the tags get 5000 and 5040.
            quint32 left = p.m_nBodySize, base = 0;
            bool first = true;
            while (left >= 11) {
                quint32 size = (quint8(b[1]) << 16) | (quint8(b[2]) << 8) | quint8(b[3]);
                quint32 ts = (quint8(b[4]) << 16) | (quint8(b[5]) << 8) | quint8(b[6]) | (quint8(b[7]) << 24);
                // A tag claiming more data than remains ends the walk before anything is read past
                // the body.
                if (size + 11 > left)
                    break;
                if (first)
                    base = ts;
                first = false;
                appendTag(out, quint8(b[0]), p.m_nTimeStamp + ts - base, b + 11, size);
                // 11 bytes of header plus 4 of trailing length; the minimum covers a last tag
                // whose trailing length is absent.
                quint32 step = std::min(left, size + 15);
                b += step;
                left -= step;
            }
        } else {
            // Invoke messages come here too after handleStatus, because librtmp needs the replies
            // to createStream to go on to play.
            RTMP_ClientPacket(r_, &p);
        }
        RTMPPacket_Free(&p);
        // A stop ends the stream only when the packet added no tag, so data already gathered is
        // returned first.
        if (stopReceived_ && out.size() == before)
            return false;
    }
    return true;
}

// One round of a length-query connection: sends every name nextLengthRequest offers until it
// returns an empty one, then waits up to waitMs for data and handles at most one chunk. True means
// still connected, even if nothing arrived.
bool RtmpSession::pump(int waitMs, const std::function<QString()>& nextLengthRequest,
                       const std::function<void(const QString&, double)>& lengthAnswer) {
    lengthAnswer_ = lengthAnswer;
    if (!r_ || !RTMP_IsConnected(r_))
        return false;
    for (QString name = nextLengthRequest(); !name.isEmpty(); name = nextLengthRequest()) {
        QByteArray nameBytes = name.toUtf8();
        // librtmp writes the chunk header in front of the body.
        char packet[RTMP_MAX_HEADER_SIZE + 1024];
        char* body = packet + RTMP_MAX_HEADER_SIZE;
        char* end = packet + sizeof packet;
        const AVal kMethod = key("getStreamLength");
        // Drawing on librtmp's own counter keeps these numbers distinct from those of its own
        // commands.
        int txn = ++r_->m_numInvokes;
        char* e = AMF_EncodeString(body, end, &kMethod);
        e = AMF_EncodeNumber(e, end, txn);
        if (e)
            *e++ = AMF_NULL;
        AVal n = aval(nameBytes);
        if (e)
            e = AMF_EncodeString(e, end, &n);
        // A name too long for the 1024-byte body makes the encoder return null; it is skipped and
        // no answer is expected for it.
        if (!e)
            continue;
        ::RTMPPacket p{};
        p.m_nChannel = 0x03;
        p.m_headerType = RTMP_PACKET_SIZE_MEDIUM;
        p.m_packetType = RTMP_PACKET_TYPE_INVOKE;
        p.m_body = body;
        p.m_nBodySize = quint32(e - body);
        // handleStatus finds the name again by this number, since the reply carries only the
        // transaction and the length.
        pendingLengths_[txn] = name;
        RTMP_SendPacket(r_, &p, FALSE);
    }
    // Wait for something to read, without librtmp's own time-out closing an idle connection.
    int fd = RTMP_Socket(r_);
    // Bytes librtmp has already buffered do not show up in poll, so waiting on the socket then
    // could delay a message that is already here.
    if (r_->m_sb.sb_size == 0) {
        pollfd pf{fd, POLLIN, 0};
        int n = poll(&pf, 1, waitMs);
        if (n <= 0)
            return RTMP_IsConnected(r_);
    }
    ::RTMPPacket p{};
    arm(timeoutMs_);
    bool ok = RTMP_ReadPacket(r_, &p);
    disarm();
    if (!ok) {
        RTMPPacket_Free(&p);
        return false;
    }
    // A chunk that does not complete its message is kept in librtmp's channel state, and the next
    // call carries on from it.
    if (RTMPPacket_IsReady(&p)) {
        if (p.m_packetType == RTMP_PACKET_TYPE_INVOKE && p.m_nBodySize > 0)
            handleStatus(p.m_body, int(p.m_nBodySize), nullptr);
        else
            RTMP_ClientPacket(r_, &p);
    }
    RTMPPacket_Free(&p);
    return RTMP_IsConnected(r_);
}

} // namespace rt
