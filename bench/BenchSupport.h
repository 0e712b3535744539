#pragma once
// What the feed benchmarks share: CPU time of this thread (a wait on the disk does not hide in it,
// and other load on the machine adds little), the ratio to the floor measured in the same loop,
// and the offscreen main.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <ctime>

namespace bench {

inline double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Prints the read's and the floor's mean CPU time per iteration and their ratio.
inline void reportAgainstFloor(benchmark::State& state, double readTotal, double floorTotal, const char* label) {
    const double n = double(state.iterations());
    state.counters["floor_us"] = benchmark::Counter(floorTotal / n * 1e6);
    state.counters["read_us"] = benchmark::Counter(readTotal / n * 1e6);
    state.counters["x_floor"] = benchmark::Counter(floorTotal > 0 ? readTotal / floorTotal : 0);
    state.SetLabel(label);
}

inline int run(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

} // namespace bench
