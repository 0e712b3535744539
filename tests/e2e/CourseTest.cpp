#include "Headless.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

int yOf(const QString& line) {
    auto m = QRegularExpression(QStringLiteral("\\((-?\\d+),(-?\\d+) ")).match(line);
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

} // namespace

// The overview's window shows the picture and the top of the text; both drags start on the text.
TEST(Course, TheOverviewIsDraggedByItsTextToItsEndAndBack) {
    QTemporaryDir data;
    auto run = HeadlessRun::of(QStringLiteral("wait 4500\ntap 422 40\nwait 1000\ndump -\n"
                                              "drag 240 700 240 100 500\nwait 2000\ndump -\n"
                                              "drag 240 400 240 780 500\nwait 2000\ndump -\n"),
                               data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList content = run.lines(QStringLiteral("MovieClip \"content\""));
    const QStringList text = run.lines(QStringLiteral("TextField \"bodyText\""));
    const QStringList window = run.lines(QStringLiteral("Scroller \"_articleScroller\""));
    ASSERT_EQ(content.size(), 3) << run.out.left(3000).toStdString();
    ASSERT_EQ(text.size(), 3);
    ASSERT_EQ(window.size(), 3);
    const int top = yOf(content[0]);
    ASSERT_LT(yOf(text[0]), 700) << "the first press lands on the text";
    // At its end the content's bottom meets the bottom of the window (its mask, 537 px high).
    auto height = [](const QString& l) {
        auto m = QRegularExpression(QStringLiteral(" (\\d+)x(\\d+)\\)")).match(l);
        return m.hasMatch() ? m.captured(2).toInt() : 0;
    };
    const QString mask = run.lines(QStringLiteral("    Shape (5,"))[0];
    EXPECT_NEAR(yOf(content[1]) + height(content[1]), yOf(mask) + height(mask), 1) << content[1].toStdString();
    EXPECT_LT(yOf(text[1]), 400) << "the second press lands on the text too";
    EXPECT_EQ(yOf(content[2]), top) << "and takes it back to its start";
}
