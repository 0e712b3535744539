// Rendering a full 480x762 frame of a stage holding 60 flattened rows (the leaderboard's case).
#include "platform/Platform.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Draws the background and text once into a 480x60 bitmap and returns only that; the sprite and
// text field end with this call. The timed loop therefore composes ready pixels instead of laying
// out text.
std::shared_ptr<rt::Bitmap> flattenedRow(int i) {
    auto row = std::make_shared<rt::Sprite>();
    row->graphics().beginFill(i % 2 ? 0xFFFFFF : 0xE9ECEA);
    row->graphics().drawRect(0, 0, 480, 60);
    row->graphics().endFill();
    auto name = std::make_shared<rt::TextField>();
    name->setHtmlText(QStringLiteral("<font size='20' color='#0B4D2C'><b>%1</b></font>  Player %2").arg(i + 1).arg(i));
    name->setWidth(300);
    name->setHeight(40);
    name->setPosition(10, 10);
    row->addChild(name);
    auto data = std::make_shared<rt::BitmapData>(480, 60, true, 0);
    data->draw(*row);
    return std::make_shared<rt::Bitmap>(data);
}

void BM_RenderFrame60FlattenedRows(benchmark::State& state) {
    rt::Platform platform(rt::Scheduler::Virtual, 480, 762);
    auto list = std::make_shared<rt::Sprite>();
    for (int i = 0; i < 60; ++i) {
        auto r = flattenedRow(i);
        // Row 11 starts at 740 and is the last to touch the 762-pixel frame; row 12 starts at 800,
        // so 48 of the 60 rows lie below it.
        r->setY(80 + i * 60);
        list->addChild(r);
    }
    platform.stage().addChild(list);
    QImage frame(480, 762, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing is part of the measured time, as are creating and ending the painter.
        frame.fill(Qt::white);
        QPainter p(&frame);
        rt::renderTree(platform.stage(), p, QTransform());
        // Ends painting before the pixels are read and before the next iteration refills the
        // image.
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel("per frame");
}
BENCHMARK(BM_RenderFrame60FlattenedRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
