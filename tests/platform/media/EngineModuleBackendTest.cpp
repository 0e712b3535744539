/*
 * Checks that a backend whose engine module cannot be loaded still hands out connections, and that
 * these fail through ordinary events. Each case builds its own platform, log and backend, so a log
 * line from one case cannot count for another. The failures pass through the virtual scheduler
 * into a Recorder, and the log is searched for the reason. The log is set on the platform before
 * the first connection is asked for, since the reason is expected in it right after that.
 */
#include "platform/media/EngineModuleBackend.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/CdnConnection.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// Status codes and error numbers go into one list, so the order between the two kinds of event is
// checked as well. The listeners hold this, so no event may be sent once the recorder is gone.
struct Recorder {
    QStringList seen;
    void on(CdnConnection& c) {
        c.addEventListener(NetStatusEvent::NET_STATUS, [this](Event& e) { seen << static_cast<NetStatusEvent&>(e).code; });
        c.addEventListener(MediaErrorEvent::MEDIA_ERROR,
                           [this](Event& e) { seen << QString::number(static_cast<MediaErrorEvent&>(e).number); });
    }
};

// Counts lines, not occurrences: a line that holds the text twice adds one.
int linesWith(const DebugLog& log, const QString& text) {
    int n = 0;
    for (const QString& l : log.lines())
        n += l.contains(text) ? 1 : 0;
    return n;
}

const QString CANNOT_LOAD = QStringLiteral("the media engine cannot be loaded");

} // namespace

// A module that cannot be loaded leaves the app playing nothing, as if no server answered: each
// connection fails later (Connect.Failed, then error 6), one log line says why, and it is not tried
// again.
TEST(EngineModuleBackend, AModuleThatCannotBeLoadedFailsEveryConnectionAndSaysWhyOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAModule = dir.filePath(QStringLiteral("fenmark-engine.so"));
    {
        // The inner block closes the file, so its text is on disk before the backend tries to load
        // it.
        QFile f(notAModule);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a shared object\n");
    }
    struct Case {
        const char* name;
        QString path;
        QString why; // in the log line
    };
    // The first two paths are absolute, and the log must name them. The other two are turned down
    // for not being absolute.
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.so")), QStringLiteral("none.so")},
        {"not a shared object", notAModule, notAModule},
        // A bare name would be looked up on the library path: never.
        {"a bare name", QStringLiteral("fenmark-engine.so"), QStringLiteral("no absolute path")},
        {"no path", QString(), QStringLiteral("no absolute path")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform platform(Scheduler::Virtual);
        auto log = std::make_shared<DebugLog>(true);
        platform.setLog(log);
        EngineModuleBackend backend(c.path, platform.settings());

        auto rtmp = backend.createConnection();
        // The second connection meets a module already known to be bad. It must still be usable,
        // and it must not add a second log line.
        auto progressive = backend.createConnection();
        ASSERT_TRUE(rtmp && progressive);
        EXPECT_FALSE(backend.loaded());
        EXPECT_EQ(linesWith(*log, CANNOT_LOAD), 1) << log->lines().join('\n').toStdString();
        EXPECT_EQ(linesWith(*log, c.why), 1) << log->lines().join('\n').toStdString();

        Recorder a, b;
        a.on(*rtmp);
        b.on(*progressive);
        // An empty address is what makes a connection progressive. Both kinds have to fail in the
        // same way.
        rtmp->connect(QStringLiteral("127.0.0.1:19350/live"));
        progressive->connect(QString());
        EXPECT_TRUE(a.seen.isEmpty()) << "sent inside connect()";
        platform.scheduler().advance(100);
        // The order counts: the status comes before the error, and there is nothing else from
        // either connection.
        const QStringList failed{NetStatusEvent::CONNECT_FAILED, QString::number(MediaErrorEvent::TIME_OUT_CONNECTING)};
        EXPECT_EQ(a.seen, failed);
        EXPECT_EQ(b.seen, failed);
        EXPECT_FALSE(rtmp->connected());
        EXPECT_TRUE(progressive->isProgressive());
        // A failed connection teaches the backend nothing about the host, so port and protocol
        // stay at "any".
        EXPECT_EQ(backend.rememberedPort(QStringLiteral("127.0.0.1")), QStringLiteral("any"));
        EXPECT_EQ(backend.rememberedProtocol(QStringLiteral("127.0.0.1")), QStringLiteral("any"));
        // There is no sound output without the engine, so callers must be ready for null.
        EXPECT_EQ(backend.createAudioOutput(), nullptr);

        // Closed before its failure arrived: nothing follows, as for any connection.
        Recorder closed;
        auto c2 = backend.createConnection();
        closed.on(*c2);
        c2->connect(QStringLiteral("127.0.0.1/vod"));
        // Closed before the clock moves, so the failure is still waiting and has to be dropped.
        c2->close();
        platform.scheduler().advance(100);
        EXPECT_TRUE(closed.seen.isEmpty()) << closed.seen.join(' ').toStdString();
        EXPECT_EQ(linesWith(*log, CANNOT_LOAD), 1) << "tried again";
    }
}
