// A scrolling frame of the leaderboard at 156, 500 and 2000 players: the finger moves over the whole
// list (swipe after swipe, down to the last row and back), the frame ticks and, where anything changed,
// the stage is painted (as the window does). Beside it, from the same run, its floor: a bare QPainter
// pass that clears a 480x762 frame and blits the dozen row pictures a screen shows, and the bare copy
// of the whole frame. The same frame with nothing moving must cost nearly nothing.
//
// The 500- and 2000-player championships are written by fenmark-samplegen into the build folder the
// first time they are wanted.
#include "app/App.h"
#include "app/views/LeaderboardView.h"
#include "feedserver/FeedServer.h"
#include "platform/Platform.h"
#include "platform/display/FrameDamage.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/net/QtNetworkBackend.h"
#include "platform/store/MemoryStore.h"
#include "toolkit/components/scroller/Scroller.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

constexpr int FRAME_W = 480, FRAME_H = 762;

double cpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// The sample folder of a field of `players`: the committed one, or one written for the bench.
QString sampleFor(int players) {
    if (players == 156)
        return QStringLiteral(FENMARK_SOURCE_DIR "/sample");
    const QString dir = QStringLiteral(FENMARK_BINARY_DIR "/bench/sample-%1").arg(players);
    if (QFileInfo::exists(dir))
        return dir;
    // Written aside and moved into place whole, so a run cut short leaves nothing half written.
    const QString part = dir + QStringLiteral(".part");
    QDir(part).removeRecursively();
    QProcess gen;
    gen.start(QStringLiteral(FENMARK_BINARY_DIR "/fenmark-samplegen"),
              {QStringLiteral("--players"), QString::number(players), QStringLiteral("--out"), part});
    if (!gen.waitForFinished(600000) || gen.exitCode() != 0 || !QDir().rename(part, dir))
        return {};
    return dir;
}

// The app on the Leaderboard page of a championship with `players` players.
struct LeaderboardPage {
    explicit LeaderboardPage(int players)
        : server(sampleFor(players)), platform(rt::Scheduler::Virtual, 480, 800) {
        if (!server.listen())
            return;
        platform.setNetwork(std::make_shared<rt::QtNetworkBackend>(&platform.scheduler()));
        platform.setStore(std::make_shared<rt::MemoryStore>());
        platform.setLog(std::make_shared<rt::DebugLog>(true));
        platform.settings().set(QStringLiteral("configFeedUrl"), server.configUrl().toString());
        platform.settings().set(QStringLiteral("pollUrl"), server.baseUrl().toString() + QStringLiteral("/ping"));
        app = std::make_unique<fenmark::App>(platform);
        platform.scheduler().advance(4500);
        platform.stage().pointerDown(300, 40); // the Leaderboard tab
        platform.stage().pointerUp(300, 40);
        platform.scheduler().advance(1500);
        scroller = fenmark::LeaderboardView::getInstance()->scroller();
        frame.fill(Qt::white);
        paint(); // the page as first shown
    }
    ~LeaderboardPage() {
        app.reset();
    }
    bool cameUp(benchmark::State& state) const {
        if (!scroller)
            state.SkipWithError("the leaderboard page did not come up in a scroller");
        return bool(scroller);
    }

    // What the window does on a frame: a repaint only when the stage changed, of what changed, over
    // the picture kept from the frame before.
    void paint() {
        rt::Stage& stage = platform.stage();
        if (!stage.damaged())
            return;
        const QRect area = damage.collect(stage, QTransform(), frame.size());
        if (area.isEmpty()) {
            stage.markUnseen();
            return;
        }
        QPainter p(&frame);
        rt::renderFrame(stage, p, QTransform(), Qt::white, area);
        p.end();
        stage.markPainted();
    }

    feedserver::FeedServer server;
    rt::Platform platform;
    std::unique_ptr<fenmark::App> app;
    std::shared_ptr<fenmark::Scroller> scroller;
    rt::FrameDamage damage;
    QImage frame{FRAME_W, FRAME_H, QImage::Format_ARGB32_Premultiplied};
};

// The floor: clear a frame and blit the row pictures one screen shows.
struct BarePass {
    BarePass() {
        row.fill(QColor(0xE9, 0xEC, 0xEA, 0xF0));
        frame.fill(Qt::white);
        other.fill(Qt::gray);
    }
    void clearAndBlit(double offset) {
        QPainter p(&frame);
        p.fillRect(QRect(0, 0, FRAME_W, FRAME_H), Qt::white);
        for (int i = 0; i < 12; ++i)
            p.drawImage(QPointF(12, 150 + offset + 60 * i), row);
        p.end();
    }
    void copy() {
        QPainter p(&frame);
        p.drawImage(QPointF(0, 0), other);
        p.end();
    }
    QImage row{456, 60, QImage::Format_ARGB32_Premultiplied};
    QImage frame{FRAME_W, FRAME_H, QImage::Format_ARGB32_Premultiplied};
    QImage other{FRAME_W, FRAME_H, QImage::Format_ARGB32_Premultiplied};
};

// CPU time of the app's frame and of its floors, measured one after the other in every iteration.
struct FrameTimes {
    double appUs = 0, bareUs = 0, copyUs = 0;

    template <class Frame> void measure(Frame&& frame, BarePass& bare, double offset) {
        const double t0 = cpuMicros();
        frame();
        const double t1 = cpuMicros();
        bare.clearAndBlit(offset);
        const double t2 = cpuMicros();
        bare.copy();
        const double t3 = cpuMicros();
        appUs += t1 - t0;
        bareUs += t2 - t1;
        copyUs += t3 - t2;
        benchmark::DoNotOptimize(bare.frame.constBits());
    }
    void report(benchmark::State& state, qint64 painted) const {
        const double n = double(state.iterations());
        state.counters["frame_us"] = appUs / n;
        state.counters["bare_pass_us"] = bareUs / n;
        state.counters["frame_copy_us"] = copyUs / n;
        state.counters["x_bare_pass"] = bareUs > 0 ? appUs / bareUs : 0;
        state.counters["painted"] = double(painted) / n;
    }
};

void BM_ScrollFrame(benchmark::State& state) {
    LeaderboardPage page(int(state.range(0)));
    if (!page.cameUp(state))
        return;
    rt::Stage& stage = page.platform.stage();
    auto& clock = page.platform.scheduler();
    BarePass bare;
    const auto& content = page.scroller->content();
    const double bottom = page.scroller->heightView() - content->height();
    // Swipes of 400 pixels at 12 pixels a frame, down the list to its end, then back up.
    const double top = 250, low = 650, step = 12;
    double dir = -1, y = low;
    stage.pointerDown(240, y);
    FrameTimes times;
    double paintUs = 0;
    const qint64 paintsBefore = stage.paintCount();
    for (auto _ : state) {
        times.measure(
            [&] {
                y += dir * step;
                if (y < top || y > low) {
                    stage.pointerUp(240, y);
                    if (content->y() <= bottom + 1)
                        dir = 1;
                    else if (content->y() >= 0)
                        dir = -1;
                    y = dir < 0 ? low : top;
                    stage.pointerDown(240, y);
                }
                stage.pointerMove(240, y);
                clock.advance(33);
                const double painting = cpuMicros();
                page.paint();
                paintUs += cpuMicros() - painting;
            },
            bare, std::fmod(-content->y(), 60.0));
        benchmark::DoNotOptimize(page.frame.constBits());
    }
    stage.pointerUp(240, y);
    times.report(state, stage.paintCount() - paintsBefore);
    state.counters["paint_us"] = paintUs / double(state.iterations()); // the rest of frame_us is the tick
}
BENCHMARK(BM_ScrollFrame)->Arg(156)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingChanged(benchmark::State& state) {
    LeaderboardPage page(int(state.range(0)));
    if (!page.cameUp(state))
        return;
    rt::Stage& stage = page.platform.stage();
    auto& clock = page.platform.scheduler();
    clock.advance(3000); // bars faded, everything at rest
    page.paint();
    BarePass bare;
    FrameTimes times;
    const qint64 paintsBefore = stage.paintCount();
    for (auto _ : state) {
        times.measure(
            [&] {
                clock.advance(33);
                page.paint();
            },
            bare, 0);
        benchmark::DoNotOptimize(page.frame.constBits());
    }
    times.report(state, stage.paintCount() - paintsBefore);
}
BENCHMARK(BM_FrameWithNothingChanged)->Arg(156)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
