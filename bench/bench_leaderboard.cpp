// Reading the leaderboard (mid championship, as the sample server sends it) into sorted records,
// with the app's own file store in a temporary folder, beside a bare pugixml parse of the same
// bytes (the same pugixml, linked statically into this program, with the default parse options
// the app's reader uses too): the floor no reader beats. A first read has no previous order; a
// refresh compares with the read before it. Fields of 156, 500 and 2000 players: the larger ones
// repeat the sample's players under new ids and names, so every record costs what a real one does
// (of 2000 the app keeps the first FeedLimits::ROWS_LIMIT; the whole document is still parsed).
// Beside them, the library's attribute accessors alone, as a share of the same parse.
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedsManager.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "feedserver/FeedServer.h"
#include "feedserver/SampleLayout.h"
#include "platform/Platform.h"
#include "platform/store/JsonFileStore.h"
#include "platform/xml/XmlDocument.h"
#include "toolkit/control/AppContext.h"

#include "BenchSupport.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <sstream>

namespace {


QByteArray sampleLeaderboard() {
    feedserver::FeedServer server(QStringLiteral(FENMARK_SOURCE_DIR "/sample"));
    server.setBaseDate(QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate));
    server.setNow(server.calendar().at(0, QTime(12, 0)));
    return server.get(feedserver::SampleLayout::feedByName(QStringLiteral("Leaderboard"))->urlPath).body;
}

// The sample's leaderboard grown to the given field by repeating its players.
QByteArray leaderboardOf(int players) {
    static const QByteArray sample = sampleLeaderboard();
    pugi::xml_document doc;
    doc.load_buffer(sample.constData(), size_t(sample.size()));
    pugi::xml_node board = doc.document_element().find_child(
        [](pugi::xml_node n) { return std::string_view(n.name()).ends_with("leaderboard"); });
    std::vector<pugi::xml_node> originals;
    for (pugi::xml_node p : board.children())
        if (p.type() == pugi::node_element)
            originals.push_back(p);
    for (int k = 1; int(originals.size()) * k < players; ++k)
        for (size_t i = 0; i < originals.size() && int(originals.size()) * k + int(i) < players; ++i) {
            pugi::xml_node copy = board.append_copy(originals[i]);
            copy.attribute("id").set_value(originals[i].attribute("id").as_int() + 100000 * k);
            const std::string name = std::string(originals[i].attribute("name").value()) + " " + std::to_string(k + 1);
            copy.attribute("name").set_value(name.c_str());
        }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

double bareParse(const QByteArray& bytes) {
    pugi::xml_document doc;
    const double t0 = bench::cpuSeconds();
    pugi::xml_parse_result r = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(doc.first_child());
    return bench::cpuSeconds() - t0;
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

// One app as a phone has it: two followed players in the real file store.
struct App {
    QTemporaryDir dir;
    rt::Platform platform{rt::Scheduler::Virtual, 480, 762};
    std::unique_ptr<fenmark::AppContext> context;
    std::shared_ptr<CountingController> controller; // made inside the context
    std::shared_ptr<fenmark::MainSwf> shell;
    std::shared_ptr<fenmark::FeedsManager> fm;
    fenmark::FeedsManager::Reader reader;

    App() {
        rt::JsonFileStore(dir.path()).setValue("myplayers", "/", "myplayersstr", QStringLiteral("30179,82711"));
        platform.setStore(std::make_shared<rt::JsonFileStore>(dir.path()));
        context = std::make_unique<fenmark::AppContext>(platform);
        controller = std::make_shared<CountingController>();
        context->install<fenmark::ContentController>(controller);
        shell = std::make_shared<fenmark::MainSwf>();
        fm = fenmark::FeedsManager::getInstance();
        fm->setDocClass(shell);
        shell->_feedsManager = fm;
        reader = fm->_readXMLManager(QStringLiteral("leaderboard"));
    }
    ~App() {
        fm.reset();
        shell.reset();
        controller.reset();
        context.reset();
    }
    // Parse, records, arrows, sort, the followed-player check and the reply.
    double read(const QByteArray& bytes) {
        const double t0 = bench::cpuSeconds();
        rt::XmlDocument doc;
        doc.parse(bytes);
        reader(*fm, doc);
        return bench::cpuSeconds() - t0;
    }
};

void report(benchmark::State& state, double readTotal, double floorTotal, qsizetype rows, const char* what) {
    // The app keeps the first ROWS_LIMIT players of a longer list.
    if (rows != std::min<qsizetype>(state.range(0), fenmark::FeedLimits::ROWS_LIMIT))
        state.SkipWithError("the leaderboard did not read every player it keeps");
    bench::reportAgainstFloor(state, readTotal, floorTotal, what);
}

// Every read starts from a fresh app: no previous order, no caches.
void BM_LeaderboardFirstRead(benchmark::State& state) {
    const QByteArray bytes = leaderboardOf(int(state.range(0)));
    double readTotal = 0, floorTotal = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<App>();
        state.ResumeTiming();
        floorTotal += bareParse(bytes);
        const double s = app->read(bytes);
        readTotal += s;
        state.SetIterationTime(s);
        rows = app->controller->lastRows;
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    report(state, readTotal, floorTotal, rows, "first read, file store");
}
BENCHMARK(BM_LeaderboardFirstRead)->Arg(156)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The refresh button: the same app reads the board again and again.
void BM_LeaderboardRefresh(benchmark::State& state) {
    const QByteArray bytes = leaderboardOf(int(state.range(0)));
    App app;
    app.read(bytes);
    double readTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        floorTotal += bareParse(bytes);
        const double s = app.read(bytes);
        readTotal += s;
        state.SetIterationTime(s);
    }
    report(state, readTotal, floorTotal, app.controller->lastRows, "refresh, file store");
}
BENCHMARK(BM_LeaderboardRefresh)->Arg(156)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the library's accessors alone cost a reader of every attribute: the name and value of each
// attribute of the players the app keeps, with nothing done with them, as a share of the bare
// parse. A reader's own work comes on top of it.
void BM_BareAttributeWalk(benchmark::State& state) {
    const QByteArray bytes = leaderboardOf(int(state.range(0)));
    double walkTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        pugi::xml_document doc;
        const double t0 = bench::cpuSeconds();
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(doc.first_child());
        const double t1 = bench::cpuSeconds();
        floorTotal += t1 - t0;
        pugi::xml_node board = doc.document_element().first_child();
        size_t sum = 0;
        qsizetype players = 0;
        for (pugi::xml_node p = board.first_child(); p && players < fenmark::FeedLimits::ROWS_LIMIT;
             p = p.next_sibling(), ++players) {
            // Three library calls an attribute, the fewest its interface allows: the iterator's
            // handle advanced in place, its name and its value. The empty name past the last ends it.
            pugi::xml_attribute_iterator it = p.attributes_begin();
            const pugi::xml_attribute* a = it.operator->();
            for (const char* name = a->name(); *name; ++it, name = a->name())
                sum += size_t(*name) + size_t(*a->value());
        }
        benchmark::DoNotOptimize(sum);
        const double walk = bench::cpuSeconds() - t1;
        walkTotal += walk;
        state.SetIterationTime(walk);
    }
    bench::reportAgainstFloor(state, walkTotal, floorTotal, "bare attribute walk");
}
BENCHMARK(BM_BareAttributeWalk)->Arg(156)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
