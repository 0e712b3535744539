#include "Headless.h"

#include <gtest/gtest.h>

namespace {

TEST(StartUp, SplashEndsInFourLayersWithTheBusyIndicatorOnTheShell) {
    QTemporaryDir data;
    QTemporaryDir shots;
    const QString shot = shots.filePath("launch.png");
    // No feed server answers, so the launch state stays: the busy indicator waits for a first page.
    auto run = HeadlessRun::of(QStringLiteral("wait 4500\nshot %1\ndump -\n").arg(shot), data.path(),
                               {"--config-url", "http://127.0.0.1:9/en/Feeds/Android.aspx?FeedName=Config",
                                "--probe-url", "http://127.0.0.1:9/ping"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    EXPECT_FALSE(run.line({"Sprite \"logo\"", "alpha=0"}).isEmpty()) << run.out.toStdString();
    int appLayer = run.indexOf("Sprite \"appLayer\"");
    int content = run.indexOf("Sprite \"contentLayer\"");
    int nav = run.indexOf("Sprite \"navLayer\"");
    int landscape = run.indexOf("Sprite \"landscapeLayer\"");
    int scorecard = run.indexOf("Sprite \"scoreCardLayer\"");
    ASSERT_GE(appLayer, 0) << run.out.toStdString();
    EXPECT_LT(appLayer, content);
    EXPECT_LT(content, nav);
    EXPECT_LT(nav, landscape);
    EXPECT_LT(landscape, scorecard);
    // The busy indicator is a child of the shell (two levels of indent under the stage).
    EXPECT_FALSE(run.line({"    SpinningLoader"}).isEmpty()) << run.out.toStdString();

    QImage img(shot);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(480, 800));
    // The spinner sits at the centre of the usable screen (480 x 762).
    QColor centre = img.pixelColor(240, 381);
    QColor corner = img.pixelColor(5, 795);
    EXPECT_NE(centre, corner);
}

TEST(StartUp, ABadScriptLineIsAnErrorWithItsLineNumber) {
    QTemporaryDir data;
    auto run = HeadlessRun::of(QStringLiteral("wait 10\ntap 1\n"), data.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("script:2:")) << run.err.toStdString();
}

} // namespace
