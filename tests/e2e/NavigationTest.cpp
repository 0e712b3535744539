#include "Headless.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The app against its embedded sample feed server: the configuration is read, the tab bar is built
// with News / Top Stories lit, and the news page is asked for.
TEST(Navigation, LaunchBuildsTheTabBarWithTopStoriesLit) {
    QTemporaryDir data;
    auto run = HeadlessRun::of(QStringLiteral("wait 4600\ndump -\n"), data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* tab : {"TabItem \"News\"", "TabItem \"RiziDidu\"", "TabItem \"Leaderboard\"", "TabItem \"Course\""})
        EXPECT_GE(run.indexOf(QString::fromLatin1(tab)), 0) << tab;
    // The lit tab and sub-item show their "on" frame.
    int news = run.indexOf("TabItem \"News\"");
    EXPECT_TRUE(run.out.split('\n').value(news + 1).contains("\"on\"")) << run.out.toStdString();
    int top = run.indexOf("SubNavItem \"Top Stories\"");
    ASSERT_GE(top, 0);
    EXPECT_TRUE(run.out.split('\n').value(top + 1).contains("\"on\""));
    EXPECT_TRUE(run.err.contains("[TrackingManager] Added page: News/TopStories")) << run.err.toStdString();
}

TEST(Navigation, NoFeedServerShowsTheConnectionAlert) {
    QTemporaryDir data;
    auto run = HeadlessRun::of(QStringLiteral("wait 4600\ndump -\n"), data.path(),
                               {"--config-url", "http://127.0.0.1:9/en/Feeds/Android.aspx?FeedName=Config",
                                "--probe-url", "http://127.0.0.1:9/ping"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.line({"titleText", "Connection Error"}).isEmpty()) << run.out.toStdString();
    EXPECT_FALSE(run.line({"messageText", "Please try again."}).isEmpty());
    EXPECT_FALSE(run.line({"button_text", "OK"}).isEmpty());
    EXPECT_LT(run.indexOf("    SpinningLoader"), run.indexOf("alertScreen")) << "the alert lies over everything";
}

} // namespace
