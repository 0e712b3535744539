#include "Headless.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Eight seconds before the start: the Top Stories countdown reaches zero while the page is up,
// and the page it clears is the one that holds the countdown's own timer.
const QStringList EIGHT_SECONDS_BEFORE{QStringLiteral("--date"), QStringLiteral("2026-12-26T12:00:00Z")};
const char* NOW = "now 2026-12-24T06:29:52Z\n";

QStringList dumps(const HeadlessRun& run) { return run.out.split(QStringLiteral("Stage ("), Qt::SkipEmptyParts); }

void expectCleanExit(const HeadlessRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("AddressSanitizer"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("runtime error"))) << run.err.toStdString();
}

} // namespace

TEST(Countdown, ReachingZeroOnTopStoriesRebuildsThePageWithoutTheClock) {
    QTemporaryDir data;
    const auto run = HeadlessRun::of(QString::fromLatin1(NOW) + "wait 6500\ndump -\nwait 9000\ndump -\n", data.path(),
                                     EIGHT_SECONDS_BEFORE);
    expectCleanExit(run);
    const QStringList d = dumps(run);
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[0].contains(QStringLiteral("DigitalClockViewNews")));
    EXPECT_FALSE(d[1].contains(QStringLiteral("DigitalClockViewNews")));
    EXPECT_GE(d[1].count(QStringLiteral("            News_Segment (")), 3);
}

TEST(Countdown, ReachingZeroUnderAnOpenArticleBringsBackTheStories) {
    QTemporaryDir data;
    const auto run = HeadlessRun::of(QString::fromLatin1(NOW) + "wait 6000\ntap 240 320\nwait 1500\ndump -\nwait 9000\ndump -\n",
                                     data.path(), EIGHT_SECONDS_BEFORE);
    expectCleanExit(run);
    const QStringList d = dumps(run);
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[0].contains(QStringLiteral("NewsArticle")));
    EXPECT_FALSE(d[1].contains(QStringLiteral("NewsArticle")));
    EXPECT_FALSE(d[1].contains(QStringLiteral("DigitalClockViewNews")));
    EXPECT_GE(d[1].count(QStringLiteral("            News_Segment (")), 3);
}

// Opening an article and a hole's statistics once left the views holding the controller that holds
// them; under the leak-checking build such a cycle fails this run at exit.
TEST(AppExit, AfterAnArticleAndAHolePageNothingIsLeftBehind) {
    QTemporaryDir data;
    const auto run = HeadlessRun::of(QStringLiteral("wait 4500\ntap 240 250\nwait 1500\ntap 420 40\nwait 1500\n"
                                                    "tap 240 105\nwait 1500\ntap 240 300\nwait 1500\ndump -\n"),
                                     data.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("LeakSanitizer"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("CourseHoleStats")));
}
