// The media engine is a module beside the program: a run maps none of it (nor FFmpeg) until its
// first play, and without the module a video shows the player's connection error.
#include "PlaybackScenes.h"
#include "platform/media/EngineModuleBackend.h"

#include <QFileInfo>
#include <unistd.h>

using namespace playback;

namespace {

const QStringList NO_SOUND{QStringLiteral("--set"), QStringLiteral("mediaAudio=off")};

// The file names of the shared objects a process has mapped.
QStringList mappedObjects(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList names;
    if (!f.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(slash))).fileName();
        if (name.contains(QLatin1String(".so")) && !names.contains(name))
            names << name;
    }
    return names;
}

QStringList engineObjects(const QStringList& objects) {
    QStringList r;
    for (const QString& o : objects)
        if (o.startsWith(QLatin1String("libavcodec")) || o.startsWith(QLatin1String("libavformat")) ||
            o.startsWith(QLatin1String("librtmp")) || o.startsWith(QLatin1String("libpulse")) ||
            o == QLatin1String(rt::EngineModuleBackend::MODULE_FILE))
            r << o;
    return r;
}

// The app's main thread waits in a write of its output that the test has not read (more than a
// pipe holds), so the app stands still at that line of its script.
bool waitsOnOutput(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> call = f.readAll().simplified().split(' ');
    const bool write = !call.isEmpty() && (call[0] == "1" || call[0] == "20"); // write, writev
    return write && call.size() > 1 && (call[1] == "0x1" || call[1] == "0x2");
}

bool waitUntilWaitingOnOutput(AppRun& r) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && r.process.state() == QProcess::Running) {
        if (waitsOnOutput(r.pid()))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Dumps of several pipes' worth: the app cannot get past them while the test reads nothing.
constexpr int STALL_DUMPS = 24;
Script& stall(Script& s) {
    for (int i = 0; i < STALL_DUMPS; ++i)
        s.dump();
    return s;
}

TEST(EngineModule, IsMappedFromTheFirstPlayOnNotBefore) {
    const Places& p = places();
    ASSERT_TRUE(p.problem.isEmpty()) << p.problem.toStdString();
    FeedServerProcess server;
    ASSERT_TRUE(serveAt(server, sampleRoot()));
    Script s = p.toVideos();
    stall(s).tap(p.firstVideoPlay).wait(3000);
    stall(s);
    QTemporaryDir data;
    AppRun r;
    r.start(s.text, data.path(), {}, server.appOptions() + NO_SOUND);

    // On the video list, every page before it seen, nothing played yet.
    ASSERT_TRUE(waitUntilWaitingOnOutput(r)) << "the app did not stop at its first dumps (is /proc/PID/syscall readable?)";
    const QStringList before = mappedObjects(r.pid());
    EXPECT_TRUE(before.filter(QStringLiteral("libQt6Gui")).size() == 1) << before.join(' ').toStdString();
    EXPECT_TRUE(engineObjects(before).isEmpty()) << "mapped before any play: " << engineObjects(before).join(' ').toStdString();

    // Read on to the first dump after the play, then let the app stand still again.
    while (r.process.state() == QProcess::Running && r.dumps().size() < STALL_DUMPS + 2) {
        r.process.waitForReadyRead(50);
        r.out += QString::fromUtf8(r.process.readAllStandardOutput());
        r.err += QString::fromUtf8(r.process.readAllStandardError());
    }
    ASSERT_TRUE(waitUntilWaitingOnOutput(r)) << "the app did not stop at its last dumps";
    const QStringList after = mappedObjects(r.pid());
    ASSERT_TRUE(r.finish()) << "exit " << r.exitCode << "\n" << r.err.right(3000).toStdString();
    const QStringList dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 2 * STALL_DUMPS);
    EXPECT_GE(Overlay(Tree(dumps[STALL_DUMPS])).surface(), 0) << "the video did not play";
    for (const char* object : {"fenmark-engine.so", "libavcodec", "libavformat", "librtmp", "libpulse.so"})
        EXPECT_EQ(after.filter(QLatin1String(object)).size(), 1) << object << " not mapped after the play";
    // Loaded once, from beside the program.
    static const QRegularExpression loaded(QStringLiteral("the media engine is loaded from (\\S+) \\((\\d+) ms\\)"));
    const auto m = loaded.match(r.err);
    ASSERT_TRUE(m.hasMatch()) << r.err.right(3000).toStdString();
    EXPECT_EQ(m.captured(1), QStringLiteral(FENMARK_BINARY_DIR "/fenmark-engine.so"));
    EXPECT_EQ(r.err.count(QStringLiteral("the media engine is loaded")), 1);
    std::printf("[engine] loaded in %s ms on the first play\n", qPrintable(m.captured(2)));
}

TEST(EngineModule, WithoutItAPlayShowsTheConnectionErrorAndTheLogSaysWhyOnce) {
    const Places& p = places();
    ASSERT_TRUE(p.problem.isEmpty()) << p.problem.toStdString();
    const QPoint done = videoDone({});
    ASSERT_FALSE(done.isNull()) << "no Done in the overlay of the sample's first video";
    // The program in a folder of its own, where no module lies beside it (the build folder's is
    // not looked for).
    QTemporaryDir bin(QStringLiteral(FENMARK_BINARY_DIR "/engine-module-XXXXXX"));
    ASSERT_TRUE(bin.isValid());
    const QString program = bin.filePath(QStringLiteral("fenmark"));
    ASSERT_TRUE(::link(FENMARK_BINARY_DIR "/fenmark", qPrintable(program)) == 0 ||
                QFile::copy(QStringLiteral(FENMARK_BINARY_DIR "/fenmark"), program));
    FeedServerProcess server;
    ASSERT_TRUE(serveAt(server, sampleRoot()));
    // A video twice (the second play must not try again), and the live video.
    struct Run {
        const char* name;
        Script script;
        int dumps;
    };
    const Run runs[] = {
        {"video", Script(p.toVideos().tap(p.firstVideoPlay).wait(4000).dump().tap(done).wait(1000))
                      .tap(p.firstVideoPlay).wait(4000).dump(), 2},
        {"live video", Script(p.toRiziDidu().tap(p.liveVideoPlay).wait(4000).dump()), 1},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        QTemporaryDir data;
        AppRun r;
        r.program = program;
        r.start(run.script.text, data.path(), {}, server.appOptions() + shortMediaTimeouts() + NO_SOUND);
        ASSERT_TRUE(r.finish()) << "exit " << r.exitCode << "\n" << r.err.right(3000).toStdString();
        const QStringList d = r.dumps();
        ASSERT_EQ(d.size(), run.dumps) << r.out.left(2000).toStdString();
        for (const QString& dump : d) {
            const QString panel = Overlay(Tree(dump)).error();
            EXPECT_TRUE(panel.startsWith(QStringLiteral("ERROR\n\nTimed-out trying to establish a connection")))
                << "panel: \"" << panel.toStdString() << "\"\n" << dump.left(6000).toStdString();
        }
        EXPECT_EQ(r.err.count(QStringLiteral("the media engine cannot be loaded")), 1) << r.err.right(3000).toStdString();
        EXPECT_TRUE(r.err.contains(bin.filePath(QStringLiteral("fenmark-engine.so")))) << r.err.right(3000).toStdString();
    }
}

} // namespace
