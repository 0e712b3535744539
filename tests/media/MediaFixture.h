/*
 * Gives the media tests their common ground: the fixture's addresses, a clock runner, checks for
 * leftover threads and descriptors, and a Rig that joins a platform to the real engine. A test
 * reads the addresses with NEED_FIXTURE, connects through the Rig and calls play, which wires a
 * fresh stream to a SinkCounter. Listeners copy the events into the Rig's plain fields, and the
 * test polls these through waitFor. The events and pictures arrive while the clock is being run,
 * so a test has to go through waitFor before it looks at results.
 */
#pragma once
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/CdnConnection.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/EngineConnection.h"
#include "platform/media/EngineMediaBackend.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/RecordingAudioOutput.h"
#include "platform/media/StreamDataEvent.h"
#include "platform/media/VideoSink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace mediatest {

// The loopback fixture's addresses (scripts/media-fixture start writes them).
inline QHash<QString, QString> fixtureEnv() {
    QString path = qEnvironmentVariable("RIG_DIR", QStringLiteral("/tmp/fenmark-media")) + QStringLiteral("/rig.env");
    QHash<QString, QString> env;
    QFile f(path);
    // No file means no fixture is running. The empty result is what NEED_FIXTURE turns into a
    // skip.
    if (!f.open(QIODevice::ReadOnly))
        return env;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The line is split at its first equals sign, so A=b=c gives the key A and the value b=c.
        // Blank lines and lines that begin with the sign are dropped.
        int eq = line.indexOf('=');
        if (eq > 0)
            env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return env;
}

// Runs the app's clock until pred holds (virtual time, paced to real time while a stream plays).
inline bool runClockUntil(rt::Scheduler& scheduler, const std::function<bool()>& pred, int maxMs) {
    // The limit counts real milliseconds, not the scheduler's virtual ones, so a stuck stream
    // cannot hold a test for much longer than maxMs.
    QElapsedTimer t;
    t.start();
    // The condition is tested before the limit. One that already holds returns without moving the
    // clock, and one met by the last step still counts.
    while (!pred()) {
        if (t.elapsed() > maxMs)
            return false;
        scheduler.advance(20);
        // When the scheduler does not pace itself, a step of 20 virtual ms would take almost no
        // real time. The short sleep lets sockets and other threads make progress before the next
        // step.
        if (!scheduler.pacingRealTime())
            QThread::msleep(5);
    }
    return true;
}

inline int countIn(const char* dir) {
    return int(QDir(QString::fromLatin1(dir)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// Threads and descriptors settle a moment after a join (the kernel reaps the task).
inline bool settlesTo(int tasks, int fds) {
    // A hundred tries with 10 ms between them allow about one second. Fewer tasks or descriptors
    // than asked for also pass.
    for (int i = 0; i < 100; ++i) {
        if (countIn("/proc/self/task") <= tasks && countIn("/proc/self/fd") <= fds)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Declares env in the test's own scope, so it is not wrapped in a block. GTEST_SKIP returns from
// the function it stands in, so the macro belongs directly in a test body, ahead of the work that
// needs the fixture.
#define NEED_FIXTURE(env)                                                                                             \
    auto env = mediatest::fixtureEnv();                                                                               \
    if (env.isEmpty())                                                                                                \
        GTEST_SKIP() << "media fixture not running: start it with scripts/media-fixture start";

// "rtmp://127.0.0.1:19350" -> "127.0.0.1:19350"
inline QString hostOf(const QString& url) { return url.section(QStringLiteral("://"), 1); }

struct SinkCounter : rt::VideoSink {
    int frames = 0, cleared = 0;
    QList<QSize> sizes;
    double lastTime = -1;
    double earliestAfterSeek = -1; // the earliest picture time since resetSeekWatch()
    QImage last;
    void videoFrame(const QImage& f, double t) override {
        ++frames;
        lastTime = t;
        last = f;
        // A negative value means no picture since the last reset. After that the smallest time is
        // kept: pictures at 6.1, 5.9 and 6.2 leave 5.9, which shows one from before a seek target
        // of 6.
        if (earliestAfterSeek < 0 || t < earliestAfterSeek)
            earliestAfterSeek = t;
        // Only changes are noted. Two pictures of 320x180 and one of 480x270 give two entries, and
        // going back to 320x180 would add a third.
        if (sizes.isEmpty() || sizes.back() != f.size())
            sizes << f.size();
    }
    void videoCleared() override { ++cleared; }
    void resetSeekWatch() { earliestAfterSeek = -1; }
};

// A platform with the real engine, short time-outs and a recording sound output; records what the
// connection and its stream send.
class Rig : public rt::Object {
public:
    explicit Rig(rt::EngineMediaBackend::Options o = shortTimeouts()) : platform(rt::Scheduler::Virtual) {
        platform.log().setQuiet(true);
        backend = std::make_shared<rt::EngineMediaBackend>(o);
        // The output is handed over to the caller of the factory, and audio merely points at the
        // latest one made. The pointer is good only as long as that owner keeps the output.
        backend->setAudioFactory([this] {
            auto a = std::make_unique<rt::RecordingAudioOutput>();
            audio = a.get();
            return a;
        });
        platform.setMedia(backend);
    }
    ~Rig() override {
        // The stream is closed before the connection it was created from. Both are closed while
        // the Rig's fields still exist, since the listeners write into them.
        if (stream)
            stream->close();
        if (connection)
            connection->close();
    }
    // The times are below the waits used by the tests, so an engine time-out can be reported
    // before the test gives up: 1500 ms to connect against the 8000 ms of connectAndWait.
    static rt::EngineMediaBackend::Options shortTimeouts() {
        rt::EngineMediaBackend::Options o;
        o.connectTimeoutMs = 1500;
        o.readTimeoutMs = 3000;
        o.liveTimeoutMs = 6000;
        return o;
    }

    void connect(const QString& hostAndApp, const QString& protocol = QStringLiteral("any"), const QString& auth = {}) {
        connection = backend->createConnection();
        connection->setRequestedProtocol(protocol);
        connection->setConnectionAuth(auth);
        // The listeners are in place before connect is called, so a status or error sent during
        // the call is recorded too.
        connection->addEventListener(rt::NetStatusEvent::NET_STATUS, [this](rt::Event& e) {
            connStatus << static_cast<rt::NetStatusEvent&>(e).code;
        });
        connection->addEventListener(rt::MediaErrorEvent::MEDIA_ERROR, [this](rt::Event& e) {
            errors << static_cast<rt::MediaErrorEvent&>(e).number;
        });
        connection->addEventListener(rt::StreamDataEvent::STREAM_LENGTH, [this](rt::Event& e) {
            length = static_cast<rt::StreamDataEvent&>(e).value;
        });
        connectTimer.start();
        connection->connect(hostAndApp);
    }
    bool connectAndWait(const QString& hostAndApp, const QString& protocol = QStringLiteral("any"), const QString& auth = {}) {
        connect(hostAndApp, protocol, auth);
        // An error ends the wait early, and the second look at connected() turns that into false.
        // Errors are not cleared here, so on a Rig that already holds one the wait ends at once.
        return waitFor([this] { return connection->connected() || !errors.isEmpty(); }, 8000) && connection->connected();
    }
    // Makes a new stream and sink at each call, but the status lists, errors, metadata, ended and
    // length carry over. A test that plays twice must reset those it waits on.
    void play(const QString& name, std::function<void(rt::DynamicStream&)> setup = {}) {
        stream = connection->createStream();
        stream->addEventListener(rt::NetStatusEvent::NET_STATUS, [this](rt::Event& e) {
            streamStatus << static_cast<rt::NetStatusEvent&>(e).code;
        });
        stream->addEventListener(rt::NetStatusEvent::PLAY_STATUS, [this](rt::Event& e) {
            playStatus << static_cast<rt::NetStatusEvent&>(e).code;
        });
        stream->addEventListener(rt::StreamDataEvent::METADATA, [this](rt::Event& e) {
            metadata = static_cast<rt::StreamDataEvent&>(e).data;
        });
        stream->addEventListener(rt::StreamDataEvent::END, [this](rt::Event&) { ended = true; });
        stream->addEventListener(rt::StreamDataEvent::STREAM_LENGTH, [this](rt::Event& e) {
            length = static_cast<rt::StreamDataEvent&>(e).value;
        });
        sink = std::make_shared<SinkCounter>();
        stream->attachVideo(sink);
        stream->setMaxBufferLength(5);
        stream->setUseFastStartBuffer(true);
        // The setup step comes after the defaults and before play, so it can override them and its
        // listeners miss nothing.
        if (setup)
            setup(*stream);
        stream->play(name);
    }
    bool waitFor(const std::function<bool()>& pred, int maxMs) {
        return runClockUntil(platform.scheduler(), pred, maxMs);
    }
    void report(const char* what) {
        auto s = stream ? stream->stats() : rt::StreamStats{};
        std::printf("[media] %s: first frame %lld ms, %lld frames decoded, %lld shown, %lld audio frames\n", what,
                    (long long)s.firstFrameMs, (long long)s.framesDecoded, (long long)s.framesShown,
                    (long long)s.audioFrames);
    }

    // Declared first and therefore destroyed last, after the stream, connection and backend
    // pointers below are released.
    rt::Platform platform;
    std::shared_ptr<rt::EngineMediaBackend> backend;
    rt::RecordingAudioOutput* audio = nullptr;
    rt::CdnConnectionPtr connection;
    rt::DynamicStreamPtr stream;
    std::shared_ptr<SinkCounter> sink;
    QStringList connStatus, streamStatus, playStatus;
    QList<int> errors;
    QVariantMap metadata;
    bool ended = false;
    double length = -1;
    QElapsedTimer connectTimer;
};

} // namespace mediatest
