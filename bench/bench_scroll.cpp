// One scrolling frame of the 156-row leaderboard (flattened rows) at 480x762: the finger moves,
// the scroller follows on the frame tick, and the whole stage is drawn.
#include "app/App.h"
#include "feedserver/FeedServer.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/net/QtNetworkBackend.h"
#include "platform/store/MemoryStore.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void BM_ScrollFrameLeaderboard156(benchmark::State& state) {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    if (!server.listen()) {
        state.SkipWithError("the sample server cannot listen");
        return;
    }
    rt::Platform platform(rt::Scheduler::Virtual, 480, 800);
    platform.setNetwork(std::make_shared<rt::QtNetworkBackend>(&platform.scheduler()));
    platform.setStore(std::make_shared<rt::MemoryStore>());
    platform.setLog(std::make_shared<rt::DebugLog>(true));
    platform.settings().set(QStringLiteral("configFeedUrl"), server.configUrl().toString());
    platform.settings().set(QStringLiteral("pollUrl"), server.baseUrl().toString() + QStringLiteral("/ping"));
    fenmark::App app(platform);
    auto& sched = platform.scheduler();
    auto& stage = platform.stage();
    sched.advance(4500);
    stage.pointerDown(300, 40); // the Leaderboard tab
    stage.pointerUp(300, 40);
    sched.advance(1000);

    QImage frame(480, 762, QImage::Format_ARGB32_Premultiplied);
    double y = 650;
    double step = -12;
    stage.pointerDown(240, y);
    double tickUs = 0, drawUs = 0;
    for (auto _ : state) {
        if (y < 250 || y > 650)
            step = -step;
        y += step;
        auto t0 = std::chrono::steady_clock::now();
        stage.pointerMove(240, y);
        sched.advance(33);
        auto t1 = std::chrono::steady_clock::now();
        QPainter p(&frame);
        rt::renderTree(stage, p, QTransform());
        p.end();
        auto t2 = std::chrono::steady_clock::now();
        tickUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        drawUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        benchmark::DoNotOptimize(frame.constBits());
    }
    stage.pointerUp(240, y);
    // Where a frame's time goes: the tick (input, scroller, tweens) and the drawing.
    state.counters["tick_us"] = benchmark::Counter(tickUs / double(state.iterations()));
    state.counters["draw_us"] = benchmark::Counter(drawUs / double(state.iterations()));
    state.SetLabel("per frame");
}
BENCHMARK(BM_ScrollFrameLeaderboard156)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
