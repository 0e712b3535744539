// Wrapping text in a 300-pixel field: a word with no break point and plain prose, 16 KB to 1 MB.
// Time per byte should stay flat as the text grows (layout linear in the text).
#include "app/feeds/FeedLimits.h"
#include "platform/text/TextField.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void layOut(benchmark::State& state, const QString& text) {
    for (auto _ : state) {
        rt::TextField field;
        field.setWordWrap(true);
        field.setWidth(300);
        field.setText(text);
        benchmark::DoNotOptimize(field.numLines());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_WrapOneLongWord(benchmark::State& state) { layOut(state, QString(int(state.range(0)), QChar('m'))); }

void BM_WrapProse(benchmark::State& state) {
    QString text;
    while (text.size() < state.range(0))
        text += QStringLiteral("The eighteenth hole is a long par five with water short of the green. ");
    layOut(state, text.left(int(state.range(0))));
}

// What a feed can hand a field: a 1 MB word cut to a body, then laid out.
void BM_CapAndWrapAMegabyteWord(benchmark::State& state) {
    const QString word(1 << 20, QChar('m'));
    for (auto _ : state) {
        rt::TextField field;
        field.setWordWrap(true);
        field.setWidth(300);
        field.setText(fenmark::FeedLimits::body(word));
        benchmark::DoNotOptimize(field.numLines());
    }
}

BENCHMARK(BM_WrapOneLongWord)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapProse)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapAndWrapAMegabyteWord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
