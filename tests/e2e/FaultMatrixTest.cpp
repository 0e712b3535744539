// Every fault kind of the sample server, on every content feed at once and on the configuration,
// over a visit of every page: the run ends with content, the cached page or a clear empty state,
// never with the busy indicator turning or the connection alert over loaded content.
#include "FeedServerProcess.h"
#include "Headless.h"

#include <gtest/gtest.h>

namespace {

const char* const FAULTS[] = {"delay=2500", "status=503", "truncate", "malformed", "empty", "reset", "trickle=512/5"};

const char* const FEEDS[] = {"/feeds/leaderboard.xml", "/feeds/statistics.xml", "/feeds/weather.xml",
                             "/feeds/videos.xml",      "/feeds/news.xml",       "/feeds/bulletins.xml",
                             "/feeds/players.xml",     "/feeds/teetimes.xml",   "/feeds/holes.xml",
                             "/feeds/videostreaming.xml", "/feeds/playoff.xml"};
const char* const CONFIG = "/en/Feeds/Android.aspx";

// Tabs at y 40, sub-items at y 105, a list row at (240, 300), the back button at (58, 105).
const QString EVERY_PAGE = QStringLiteral(
    "wait 4600\ndump -\ntap 240 300\nwait 1500\ndump -\ntap 58 105\nwait 800\n"
    "tap 240 105\nwait 1500\ndump -\ntap 385 105\nwait 1500\ndump -\n"
    "tap 180 40\nwait 1500\ndump -\ntap 240 105\nwait 1500\ndump -\ntap 385 105\nwait 1500\ndump -\n"
    "tap 300 40\nwait 1500\ndump -\ntap 200 300\nwait 1500\ndump -\ntap 58 105\nwait 800\n"
    "tap 240 105\nwait 1500\ndump -\ntap 385 105\nwait 1500\ndump -\n"
    "tap 420 40\nwait 1500\ndump -\ntap 240 105\nwait 1500\ndump -\ntap 385 105\nwait 1500\ndump -\n"
    "tap 300 40\nwait 6000\ndump -\n");

QStringList dumps(const QString& out) { return out.split(QStringLiteral("\nStage ")); }

HeadlessRun visit(const QStringList& faults, const QString& script) {
    FeedServerProcess server;
    EXPECT_TRUE(server.start(QStringLiteral(FENMARK_SOURCE_DIR "/sample"), faults));
    QTemporaryDir data;
    return HeadlessRun::of(script, data.path(), server.appOptions());
}

// A test name from a fault text: "status=503" gives "status_503".
std::string faultName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class FaultOnEveryFeed : public ::testing::TestWithParam<const char*> {};

TEST_P(FaultOnEveryFeed, EveryPageEndsSettled) {
    QStringList faults;
    for (const char* feed : FEEDS)
        faults << QString::fromLatin1(feed) + QLatin1Char(':') + QString::fromLatin1(GetParam());
    const HeadlessRun run = visit(faults, EVERY_PAGE);
    ASSERT_EQ(run.exitCode, 0) << run.err.right(3000).toStdString();
    ASSERT_GE(run.indexOf(QStringLiteral("TabItem \"Course\"")), 0) << "the app ran: " << run.err.right(3000).toStdString();
    for (const QString& dump : dumps(run.out))
        EXPECT_FALSE(dump.contains(QLatin1String("alertScreen"))) << "the server answers: no connection alert";
    const QString last = lastDump(run.out);
    EXPECT_FALSE(last.contains(QLatin1String("SpinningLoader"))) << last.left(3000).toStdString();
    // The leaderboard page: its rows or its empty-state panel.
    EXPECT_TRUE(last.contains(QLatin1String("defaultContent")) || last.contains(QLatin1String("contentHolder")))
        << last.left(3000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultOnEveryFeed, ::testing::ValuesIn(FAULTS), faultName);

class FaultOnTheConfiguration : public ::testing::TestWithParam<const char*> {};

// The configuration fails (the alert, over nothing loaded) or comes late (the first page).
TEST_P(FaultOnTheConfiguration, EndsWithTheAlertOrTheFirstPage) {
    const HeadlessRun run = visit({QString::fromLatin1(CONFIG) + QLatin1Char(':') + QString::fromLatin1(GetParam())},
                                  QStringLiteral("wait 9000\ndump -\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err.right(3000).toStdString();
    const QString last = lastDump(run.out);
    const bool alert = last.contains(QLatin1String("alertScreen"));
    const bool page = last.contains(QLatin1String("contentHolder")) || last.contains(QLatin1String("defaultContent"));
    EXPECT_NE(alert, page) << "either the alert alone or a page alone: " << last.left(3000).toStdString();
    if (page) {
        EXPECT_FALSE(last.contains(QLatin1String("SpinningLoader")));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultOnTheConfiguration, ::testing::ValuesIn(FAULTS), faultName);

} // namespace
