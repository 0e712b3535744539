// Reading the configuration as the app does after every load: the feed table, the settings by
// position, the schedules turned into broadcast windows and the start date, the reload timer armed.
// Beside it, the floor: a bare pugixml parse of the same bytes.
#include "app/feeds/FeedsManager.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"
#include "platform/Platform.h"
#include "platform/store/MemoryStore.h"
#include "platform/xml/XmlDocument.h"
#include "toolkit/control/AppContext.h"

#include "BenchSupport.h"

#include <QUrlQuery>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {


QByteArray sampleConfig() {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    return server.get(feedserver::SampleLayout::configPath(), QUrlQuery(feedserver::SampleLayout::configQuery())).body;
}

void BM_ConfigRead(benchmark::State& state) {
    const QByteArray bytes = sampleConfig();
    rt::Platform platform(rt::Scheduler::Virtual, 480, 762);
    platform.setStore(std::make_shared<rt::MemoryStore>());
    fenmark::AppContext context(platform);
    auto shell = std::make_shared<fenmark::MainSwf>();
    shell->firstLoad = false; // the tab bar is built once, not on every read
    auto fm = fenmark::FeedsManager::getInstance();
    fm->setDocClass(shell);
    shell->_feedsManager = fm;
    const auto reader = fm->_readXMLManager(QStringLiteral("config"));

    double readTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        {
            pugi::xml_document bare;
            const double t0 = bench::cpuSeconds();
            pugi::xml_parse_result r = bare.load_buffer(bytes.constData(), size_t(bytes.size()));
            benchmark::DoNotOptimize(r);
            floorTotal += bench::cpuSeconds() - t0;
        }
        const double t0 = bench::cpuSeconds();
        rt::XmlDocument doc;
        doc.parse(bytes);
        reader(*fm, doc);
        const double s = bench::cpuSeconds() - t0;
        readTotal += s;
        state.SetIterationTime(s);
    }
    if (fm->feedTable().isEmpty() || !shell->tournamentStartDate.isValid() || shell->videoArray.size() != 4)
        state.SkipWithError("the configuration was not read");
    bench::reportAgainstFloor(state, readTotal, floorTotal, "configuration read and applied");
}
BENCHMARK(BM_ConfigRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
