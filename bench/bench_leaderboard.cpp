// Reading the sample's 156-player leaderboard (mid championship, as the sample server sends it)
// into sorted records, against a bare pugixml parse of the same bytes: the floor no reader beats.
#include "app/feeds/FeedsManager.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"
#include "platform/Platform.h"
#include "platform/store/MemoryStore.h"
#include "platform/xml/XmlDocument.h"
#include "toolkit/control/AppContext.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <pugixml.hpp>

namespace {

using Clock = std::chrono::steady_clock;

QByteArray midLeaderboard() {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    server.setNow(server.calendar().at(0, QTime(12, 0)));
    return server.get(feedserver::SampleLayout::feedByName(QStringLiteral("Leaderboard"))->urlPath).body;
}

// Takes the reply as the screens would, without drawing.
class CountingController : public fenmark::ContentController {
public:
    CountingController() : ContentController(SingletonKey{}) {}
    void updateLeaderboard(const fenmark::LeaderboardList& rows, const QString&, bool) override {
        lastRows = rows.size();
    }
    qsizetype lastRows = 0;
};

double bareParseSeconds(const QByteArray& bytes) {
    pugi::xml_document doc;
    const auto t0 = Clock::now();
    pugi::xml_parse_result r = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(doc.first_child());
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_PugixmlParseFloor(benchmark::State& state) {
    const QByteArray bytes = midLeaderboard();
    for (auto _ : state)
        state.SetIterationTime(bareParseSeconds(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.SetLabel("bare parse, 156 players");
}
BENCHMARK(BM_PugixmlParseFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Parse, read every record, sort, followed-player check, reply: what one leaderboard load costs
// once the bytes are in. The floor is timed on the same bytes in the same loop.
void BM_ReadLeaderboardSorted(benchmark::State& state) {
    const QByteArray bytes = midLeaderboard();
    rt::Platform platform(rt::Scheduler::Virtual, 480, 762);
    platform.setStore(std::make_shared<rt::MemoryStore>());
    fenmark::AppContext context(platform);
    auto controller = std::make_shared<CountingController>();
    context.install<fenmark::ContentController>(controller);
    auto shell = std::make_shared<fenmark::MainSwf>();
    auto fm = fenmark::FeedsManager::getInstance();
    fm->setDocClass(shell);
    shell->_feedsManager = fm;
    shell->followingArray = {30179.0, 82711.0}; // two followed players, as a phone would have
    const auto reader = fm->_readXMLManager(QStringLiteral("leaderboard"));

    double readTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        floorTotal += bareParseSeconds(bytes);
        const auto t0 = Clock::now();
        rt::XmlDocument doc;
        doc.parse(bytes);
        reader(*fm, doc);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        readTotal += s;
        state.SetIterationTime(s);
    }
    if (controller->lastRows != 156)
        state.SkipWithError("the leaderboard did not read 156 players");
    const double n = double(state.iterations());
    state.counters["floor_us"] = benchmark::Counter(floorTotal / n * 1e6);
    state.counters["read_us"] = benchmark::Counter(readTotal / n * 1e6);
    state.counters["x_floor"] = benchmark::Counter(floorTotal > 0 ? readTotal / floorTotal : 0);
    state.SetLabel("parse + records + sort, 156 players");
}
BENCHMARK(BM_ReadLeaderboardSorted)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
