#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <thread>
#include <functional>
#include <map>
#include <mutex>

struct RTMP;
struct RTMPPacket;

namespace rt {

// One RTMP-family session on librtmp (rtmp, rtmpt, rtmpe, rtmpte), driven from one worker thread.
// The address parts are handed to librtmp field by field, never through its option-parsing URL
// form, so text from outside cannot add librtmp options. interrupt() may be called from any thread.
class RtmpSession {
public:
    struct Target {
        QString protocol;  // rtmp, rtmpt, rtmpe, rtmpte
        QString host;
        int port = 1935;
        QString app;       // with "?auth" when there is one
        QString playpath;  // empty: a connection without a stream
        bool live = false;
        int startMs = 0;
        int bufferMs = 5000;
        int timeoutMs = 5000; // connect and longest silence
        QString tcUrl;        // empty: protocol://host:port/app
    };
    enum class Outcome { Connected, Unreachable, TimedOut, Rejected, Stopped };
    // code, level, description of every onStatus/onPlayStatus the server sends.
    using StatusFn = std::function<void(const QString&, const QString&, const QString&)>;

    explicit RtmpSession(const std::atomic<bool>& stop);
    ~RtmpSession();
    RtmpSession(const RtmpSession&) = delete;
    RtmpSession& operator=(const RtmpSession&) = delete;

    void setStatusHandler(StatusFn fn) { status_ = std::move(fn); }
    Outcome connect(const Target& target, QString* why);

    // Play sessions: appends the FLV bytes of the next media packets (the FLV header first). False at
    // the end of the stream or on failure; timedOut() and ended() tell which.
    bool readFlv(QByteArray& out);
    bool timedOut() const { return timedOut_; }
    bool playing() const { return playing_; }
    bool stopped() const { return stopReceived_; } // the server said the stream is over
    qint64 bytesIn() const { return bytesIn_.load(); }

    // Connection sessions: serve the connection until it ends; lengthQueue is asked each turn.
    // Returns false when the connection closed (idleTimeout() says whether the server timed it out).
    bool pump(int waitMs, const std::function<QString()>& nextLengthRequest,
              const std::function<void(const QString&, double)>& lengthAnswer);
    bool idleTimeout() const { return idleTimeout_; }

    void interrupt();
    void close();

private:
    // Every blocking librtmp call runs under a deadline: past it, a watchdog shuts the socket down
    // (the only thing that also stops librtmp's RTMPT polling).
    void arm(int ms);
    void disarm();
    void startWatchdog();
    void stopWatchdog();
    // RTMPT/RTMPTE: librtmp loops for ever on a tunnel whose server went away before answering, so it
    // talks to our end of a socket pair and a relay thread carries the bytes; when the server goes or
    // the deadline passes, the relay answers librtmp with an HTTP error instead of silence.
    int startRelay(int serverFd);
    void stopRelay();
    void relayMain(int serverFd, int localFd);

private:
    bool readPacket(::RTMPPacket* p, int waitMs);
    void handleStatus(const char* body, int size, bool* rejected);
    void appendTag(QByteArray& out, int type, quint32 ts, const char* data, quint32 size);

    const std::atomic<bool>& stop_;
    RTMP* r_ = nullptr;
    std::mutex fdMutex_;
    int ctlFd_ = -1; // a duplicate of librtmp's socket: shutdown() through it is safe after librtmp closed its own
    StatusFn status_;
    QByteArray host_, app_, tcUrl_, playpath_, flashVer_;
    bool playSession_ = false, headerSent_ = false, playing_ = false, timedOut_ = false;
    bool stopReceived_ = false, idleTimeout_ = false;
    int timeoutMs_ = 5000;
    std::atomic<qint64> bytesIn_{0};
    std::function<void(const QString&, double)> lengthAnswer_;
    std::map<int, QString> pendingLengths_; // transaction id -> stream name
    std::thread watchdog_;
    std::mutex watchMutex_;
    std::condition_variable watchCv_;
    bool watchStop_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    bool armed_ = false;
    std::atomic<bool> expired_{false};
    bool tunnel_ = false;
    std::thread relay_;
    std::atomic<bool> relayStop_{false};
    int relayWake_[2] = {-1, -1};
    int relayLocal_ = -1;
};

} // namespace rt
