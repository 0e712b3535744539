// Hostile documents served by the sample server in place of the sample's own, each followed by a
// visit of the pages that read it: no crash, no sanitizer report, done within seconds, no refused
// address handed on, and the store of followed players intact.
#include "FeedServerProcess.h"
#include "Headless.h"

#include <QElapsedTimer>
#include <sys/resource.h>
#include <gtest/gtest.h>

namespace {

// Scripts: tabs at y 40 (News 60, RiziDidu 180, Leaderboard 300, Course 420), sub-items at y 105
// (90, 240, 385), a list row at (240, 300), the sub-screen's back button at (58, 105).
const QString START = QStringLiteral("wait 4600\ndump -\n");
const QString NEWS = START + QStringLiteral("tap 240 300\nwait 1500\ndump -\n");
const QString BULLETINS = START + QStringLiteral("tap 240 105\nwait 1500\ndump -\n");
const QString WEATHER = START + QStringLiteral("tap 385 105\nwait 1500\ndump -\n");
const QString VIDEOS = START + QStringLiteral("tap 180 40\nwait 1000\ndump -\ntap 240 105\nwait 1000\ndump -\n"
                                              "tap 385 105\nwait 1500\ndump -\ntap 240 300\nwait 1000\ndump -\n");
const QString LEADERBOARD = START + QStringLiteral("tap 300 40\nwait 1500\ndump -\ntap 240 105\nwait 1500\ndump -\n"
                                                   "tap 385 105\nwait 1500\ndump -\n");
const QString PROFILE = START + QStringLiteral("tap 300 40\nwait 1500\ntap 200 300\nwait 2000\ndump -\n"
                                               "tap 58 105\nwait 1000\ndump -\n");
const QString HOLES = START + QStringLiteral("tap 420 40\nwait 1000\ndump -\ntap 240 105\nwait 1500\ndump -\n"
                                             "tap 240 300\nwait 1000\ndump -\n");
const QString EVERY_PAGE = NEWS + QStringLiteral("tap 58 105\nwait 800\n") + QStringLiteral(
    "tap 240 105\nwait 1200\ndump -\ntap 385 105\nwait 1200\ndump -\n"
    "tap 180 40\nwait 1200\ndump -\ntap 240 105\nwait 1200\ndump -\ntap 385 105\nwait 1200\ndump -\n"
    "tap 300 40\nwait 1500\ndump -\ntap 200 300\nwait 1500\ndump -\ntap 58 105\nwait 800\n"
    "tap 240 105\nwait 1500\ndump -\ntap 385 105\nwait 1500\ndump -\n"
    "tap 420 40\nwait 1200\ndump -\ntap 240 105\nwait 1500\ndump -\ntap 385 105\nwait 1200\ndump -\n");

// Sample players that the store follows before each run.
const QString FOLLOWED = QStringLiteral("82711,35787");

struct Case {
    QString name;        // the document in tests/data/hostile, or a generated one
    QStringList targets; // the sample documents it replaces
    QString script;
    bool boardChanges = false; // a leaderboard that lacks the followed players may prune them
    bool noConfiguration = false; // the configuration is unusable: the connection alert is the end state
};

[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.name.toStdString(); }

QByteArray corpusFile(const QString& name) {
    QFile f(QStringLiteral(FENMARK_SOURCE_DIR "/tests/data/hostile/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList LEADERBOARDS{"leaderboard/*.xml"};
const QStringList STATISTICS{"statistics/*/*.xml"};

// Runs one case and checks what every case must hold.
void runCase(const Case& c, const QByteArray& body) {
    SCOPED_TRACE(c.name.toStdString());
    SampleCopy sample;
    for (const QString& t : c.targets)
        ASSERT_GT(sample.replace(t, body), 0) << t.toStdString();
    FeedServerProcess server;
    ASSERT_TRUE(server.start(sample.root()));
    QTemporaryDir data;
    ASSERT_TRUE(writeFollows(data.path(), FOLLOWED));

    QElapsedTimer clock;
    clock.start();
    const HeadlessRun run = HeadlessRun::of(c.script, data.path(), server.appOptions());
    const qint64 ms = clock.elapsed();

    EXPECT_EQ(run.exitCode, 0) << run.err.right(3000).toStdString();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
        EXPECT_FALSE(run.err.contains(QLatin1String(report))) << run.err.right(3000).toStdString();
    // Generous: a sanitizer build on a busy machine; a stalled layout took minutes.
    EXPECT_LT(ms, 60000) << "the visit took " << ms << " ms";
    // Refused addresses are never handed to the video manager or the browser.
    for (const QString& line : run.err.split('\n')) {
        if (!line.contains(QLatin1String("launch")) && !line.contains(QLatin1String("open")))
            continue;
        for (const char* scheme : {"javascript:", "file:", "data:"})
            EXPECT_FALSE(line.contains(QLatin1String(scheme))) << line.toStdString();
    }
    const QString last = lastDump(run.out);
    EXPECT_FALSE(last.contains(QLatin1String("SpinningLoader"))) << "the busy indicator still turns at the end";
    EXPECT_EQ(last.contains(QLatin1String("alertScreen")), c.noConfiguration) << last.left(4000).toStdString();
    bool valid = false;
    const QString follows = storedFollows(data.path(), &valid);
    EXPECT_TRUE(valid) << "the store is still a readable object";
    if (!c.boardChanges) {
        EXPECT_EQ(follows, FOLLOWED);
    }
    // No temporary file of an interrupted write is left.
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("*.json.*")}, QDir::Files), QStringList());
}

const QList<Case> CORPUS{
        {"news-entity-expansion.xml", {"news.xml"}, NEWS},
        {"news-external-entity.xml", {"news.xml", "articles/*.xml"}, NEWS},
        {"config-external-entity.xml", {"config.xml"}, EVERY_PAGE},
        {"config-hostile-settings.xml", {"config.xml"}, EVERY_PAGE},
        {"bulletins-invalid-utf8.xml", {"bulletins.xml"}, BULLETINS},
        {"bulletins-html-script.xml", {"bulletins.xml"}, BULLETINS},
        {"weather-mislabelled-utf16.xml", {"weather.xml"}, WEATHER},
        {"news-latin1-labelled-utf8.xml", {"news.xml"}, NEWS},
        {"news-nul-bytes.xml", {"news.xml", "articles/*.xml"}, NEWS},
        {"news-invalid-charrefs.xml", {"news.xml"}, NEWS},
        {"news-html-script.xml", {"news.xml"}, NEWS},
        {"article-html-script.xml", {"articles/*.xml"}, NEWS},
        {"news-urls.xml", {"news.xml", "articles/*.xml"}, NEWS},
        {"videos-urls.xml", {"videos.xml"}, VIDEOS},
        {"leaderboard-numbers.xml", LEADERBOARDS, LEADERBOARD, true},
        {"leaderboard-missing-attributes.xml", LEADERBOARDS, LEADERBOARD, true},
        {"leaderboard-duplicate-ids.xml", LEADERBOARDS, LEADERBOARD, true},
        {"teetimes-missing-attributes.xml", {"teetimes/*.xml"}, LEADERBOARD},
        {"statistics-numbers.xml", STATISTICS, PROFILE},
        {"statistics-urls.xml", STATISTICS, PROFILE},
        {"playoff-numbers.xml", {"playoff/*.xml"}, LEADERBOARD},
        {"holes-numbers.xml", {"holes/*.xml"}, HOLES},
};

// One test per document, so the runs share the machine's cores.
class HostileDocument : public ::testing::TestWithParam<Case> {};

TEST_P(HostileDocument, OnThePagesThatReadIt) {
    const QByteArray body = corpusFile(GetParam().name);
    ASSERT_FALSE(body.isEmpty()) << GetParam().name.toStdString();
    runCase(GetParam(), body);
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileDocument, ::testing::ValuesIn(CORPUS), [](const auto& info) {
    QString name = info.param.name;
    name.chop(4);
    return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
});

// Documents with nothing to read, in every feed at once.
TEST(HostileFeeds, EmptyDocumentsEverywhere) {
    const QStringList all{"news.xml",     "articles/*.xml", "bulletins.xml",   "weather.xml",   "videos.xml",
                          "players.xml",  "teetimes/*.xml", "holes/*.xml",     "playoff/*.xml", "leaderboard/*.xml",
                          "statistics/*/*.xml"};
    for (const char* name : {"empty.xml", "whitespace.xml", "only-declaration.xml", "wrong-root.xml"})
        runCase({QString::fromLatin1(name), all, EVERY_PAGE, true}, corpusFile(QString::fromLatin1(name)));
}

// Made at run time rather than committed: a text node of 10 MB (over the document limit, so
// refused), one just under it, nesting 100 000 deep, and 5000 rows of each list.
TEST(HostileFeeds, BigDocumentsMadeAtRunTime) {
    const QByteArray tenMb(10 * 1024 * 1024, 'w');
    runCase({"news with a 10 MB text node", {"news.xml"}, NEWS},
            "<news><item><title>" + tenMb + "</title><guid>g</guid></item></news>");
    const QByteArray underLimit(2 * 1024 * 1024 - 200, 'w');
    runCase({"bulletin with a 2 MB word", {"bulletins.xml"}, BULLETINS},
            "<bulletins><bulletin timestamp=\"\">" + underLimit + "</bulletin></bulletins>");
    runCase({"article with a 2 MB word", {"articles/*.xml"}, NEWS},
            "<news><item><title>t</title><text>" + underLimit + "</text><media_content url=\"\"/></item></news>");
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<item>";
    runCase({"news nested 100000 deep", {"news.xml"}, NEWS}, "<news>" + deep + "</news>");
}

// 5000 rows of each long list: the app stays under 200 MB and each page is built within 2 s of
// the run on the sample's own lists.
struct LongList {
    const char* name;
    QStringList targets;
    QString script;
    QByteArray (*row)(const QByteArray& n);
    QByteArray head, tail;
};

const LongList LONG_LISTS[] = {
    {"leaderboard", LEADERBOARDS, LEADERBOARD,
     [](const QByteArray& n) {
         return "<player id=\"" + n + "\" name=\"Player " + n + "\" position_int=\"" + n + "\" position=\"" + n +
                "\" country=\"ENG\" last_played=\"0\" tot=\"140\" score=\"-2\" hole=\"F\" r1=\"-1\" r2=\"-1\" r3=\"\" "
                "r4=\"\"/>";
     },
     "<tournament TournamentName=\"T\" last_updated=\"2025-07-17T10:00:00\"><leaderboard>", "</leaderboard></tournament>"},
    {"teetimes", {"teetimes/*.xml"}, LEADERBOARD,
     [](const QByteArray& n) {
         return "<Group Tee-offTime=\"06:30\" tee=\"1\"><Player no=\"1\" id=\"" + n + "\" Country=\"ENG\">Player " + n +
                "</Player></Group>";
     },
     "<teetimes eventid=\"4501\"><day no=\"1\">", "</day></teetimes>"},
    {"bulletins", {"bulletins.xml"}, BULLETINS,
     [](const QByteArray& n) { return "<bulletin timestamp=\"2025-07-17T10:00:00\">Bulletin " + n + "</bulletin>"; },
     "<bulletins>", "</bulletins>"},
    {"news", {"news.xml"}, NEWS,
     [](const QByteArray& n) {
         return "<item><title>Story " + n + "</title><description>d</description><link>l</link><pubDate>p</pubDate>"
                "<text>t</text><guid>g" + n + "</guid></item>";
     },
     "<news>", "</news>"},
};

[[maybe_unused]] void PrintTo(const LongList& l, std::ostream* os) { *os << l.name; }

class FiveThousandRows : public ::testing::TestWithParam<LongList> {};

TEST_P(FiveThousandRows, StayUnder200MbAndTwoSeconds) {
    const LongList& list = GetParam();
    QByteArray body = list.head;
    for (int i = 0; i < 5000; ++i)
        body += list.row(QByteArray::number(i + 1));
    body += list.tail;
    // CPU time of the app and its server, which a busy machine hardly changes.
    auto cpuMs = [] {
        struct rusage u {};
        getrusage(RUSAGE_CHILDREN, &u);
        return qint64(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
    };
    auto timed = [&list, &cpuMs](const QString& root, qint64* ms) {
        const qint64 before = cpuMs();
        HeadlessRun run;
        {
            FeedServerProcess server;
            EXPECT_TRUE(server.start(root));
            QTemporaryDir data;
            run = HeadlessRun::of(list.script, data.path(), server.appOptions());
        }
        *ms = cpuMs() - before;
        return run;
    };
    SampleCopy plain, big;
    for (const QString& t : list.targets)
        ASSERT_GT(big.replace(t, body), 0);
    qint64 plainMs = 0, bigMs = 0;
    const HeadlessRun before = timed(plain.root(), &plainMs);
    const HeadlessRun after = timed(big.root(), &bigMs);
    ASSERT_EQ(after.exitCode, 0) << after.err.right(2000).toStdString();
    EXPECT_FALSE(lastDump(after.out).contains(QLatin1String("SpinningLoader"))) << "every page was built";
#if !defined(__SANITIZE_ADDRESS__)
    // Sanitizer builds are several times slower and bigger; the bounds hold for the shipped build.
    EXPECT_LT(bigMs - plainMs, 2000) << plainMs << " ms of CPU with the sample, " << bigMs << " ms with 5000 rows";
    struct rusage usage {};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "largest process of the runs, in KB";
#endif
}

INSTANTIATE_TEST_SUITE_P(Lists, FiveThousandRows, ::testing::ValuesIn(LONG_LISTS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
