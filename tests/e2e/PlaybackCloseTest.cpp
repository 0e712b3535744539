// Closing the overlay at every stage of a start, many times in one run of the real app: it must not
// crash, leak (the sanitizer build checks at exit) or leave a thread behind.
#include "PlaybackScenes.h"

#include <QDir>

using namespace playback;

namespace {

int entries(qint64 pid, const char* what) {
    return int(QDir(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what)))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                   .size());
}

TEST(PlaybackClose, FiftyClosesDuringConnectBufferingAndPlayLeaveNoThreadOrLeak) {
    NEED_PLAYBACK_FIXTURE(env);
    const Places& p = places();
    ASSERT_TRUE(p.problem.isEmpty()) << p.problem.toStdString();
    const QPoint done = videoDone(env);
    ASSERT_FALSE(done.isNull()) << "no Done in the overlay of the sample's first video";
    FeedServerProcess server;
    ASSERT_TRUE(serveAt(server, sampleRoot()));

    // A playing window with a dump at its start, where the test counts the app's threads and
    // descriptors; then the fifty closes; then the same window again.
    const int PLAYING_MS = 2500;
    Script s = p.toVideos().dump();
    s.tap(p.firstVideoPlay).wait(3000).dump().wait(PLAYING_MS).tap(done).wait(500);
    const int stages[] = {0, 150, 1500}; // connecting, buffering, playing
    for (int i = 0; i < 50; ++i)
        s.tap(p.firstVideoPlay).wait(stages[i % 3]).tap(done).wait(200);
    s.tap(p.firstVideoPlay).wait(3000).dump().wait(PLAYING_MS).tap(done).wait(500).dump();

    QTemporaryDir data;
    AppRun r;
    r.start(s.text, data.path(), env, server.appOptions() + shortMediaTimeouts());
    struct Count {
        int tasks = -1, fds = -1;
    };
    std::vector<Count> counts;
    int dumpsSeen = 0;
    QElapsedTimer t;
    t.start();
    while (r.process.state() != QProcess::NotRunning && t.elapsed() < 600000) {
        r.process.waitForReadyRead(20);
        r.out += QString::fromUtf8(r.process.readAllStandardOutput());
        r.err += QString::fromUtf8(r.process.readAllStandardError());
        const int seen = int(r.out.count(QStringLiteral("\nStage (")) + (r.out.startsWith(QStringLiteral("Stage (")) ? 1 : 0));
        for (; dumpsSeen < seen; ++dumpsSeen)
            if (dumpsSeen == 1 || dumpsSeen == 2) {
                QThread::msleep(500); // inside the playing window
                counts.push_back({entries(r.pid(), "task"), entries(r.pid(), "fd")});
            }
    }
    ASSERT_TRUE(r.finish(60000)) << "exit " << r.exitCode << "\n" << r.err.right(4000).toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("Sanitizer"))) << r.err.right(4000).toStdString();
    ASSERT_EQ(counts.size(), 2u) << r.out.left(2000).toStdString();
    std::printf("[playback] threads %d then %d, descriptors %d then %d, %lld ms\n", counts[0].tasks, counts[1].tasks,
                counts[0].fds, counts[1].fds, (long long)t.elapsed());
    EXPECT_LE(counts[1].tasks, counts[0].tasks + 1) << "threads left by the closes";
    EXPECT_LE(counts[1].fds, counts[0].fds + 2) << "descriptors left by the closes";
    // Both windows played, and the last close left the page below.
    const QStringList d = r.dumps();
    ASSERT_EQ(d.size(), 4);
    EXPECT_GE(Overlay(Tree(d[1])).surface(), 0) << "the first window did not play";
    EXPECT_GE(Overlay(Tree(d[2])).surface(), 0) << "the last window did not play";
    EXPECT_TRUE(pageOf(d[3]) == pageOf(d[0])) << "the page is not as it was after the last close:\n"
                                              << dumpDifference(pageOf(d[0]), pageOf(d[3]));
}

} // namespace
