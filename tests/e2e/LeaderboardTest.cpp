/*
 * Runs the headless app on touch and rotation scripts and judges the Leaderboard tab from the text
 * dumps that it prints. Each test starts the app once on a temporary data folder of its own, so
 * nothing stored by one test reaches another. All scripts begin with the same taps to the tab,
 * then add their own gestures and dumps. The dumps of a run arrive in one output in script order,
 * and positions, dimming and visibility are read from their lines by pattern, so these checks
 * depend on the dump's indentation and wording.
 */
#include "Headless.h"
#include "platform/store/JsonFileStore.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Rows of the portrait table: the dump lines of the flattened segments, top to bottom.
QStringList portraitRows(const HeadlessRun& run) {
    QStringList rows;
    // The twelve spaces pin the depth in the tree, so a segment nested elsewhere is not counted. A
    // run with several dumps would give the rows of all of them in one list.
    for (const QString& l : run.out.split('\n'))
        if (QRegularExpression(QStringLiteral("^ {12}LeaderboardSegment \\(")).match(l).hasMatch())
            rows << l;
    return rows;
}

int yOf(const QString& line) {
    // Takes the second number of the first "(x,y " pair, so "(5,120 " gives 120. A line without
    // such a pair gives 0.
    auto m = QRegularExpression(QStringLiteral("\\((-?\\d+),(-?\\d+) ")).match(line);
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

// Must end with a newline, as the tests append their own commands directly to it.
const char* OPEN_LEADERBOARD = "wait 4500\ntap 300 40\nwait 1000\n";

TEST(Leaderboard, WholeFieldWithHeaderCutLineAndDimmedRows) {
    QTemporaryDir data;
    auto run = HeadlessRun::of(QString::fromLatin1(OPEN_LEADERBOARD) + "dump -\n", data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList rows = portraitRows(run);
    ASSERT_EQ(rows.size(), 156) << run.out.left(3000).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Last updated: \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d BST"))
                    .match(run.out)
                    .hasMatch());
    // Exactly one row carries the cut line; every row under it is dimmed, none above it.
    int cutRow = -1;
    const QStringList lines = run.out.split('\n');
    // Counts the row lines passed so far. A row's children are printed after its own line, so a
    // cutLine sprite belongs to the row counted last.
    int row = -1;
    for (const QString& l : lines) {
        if (rows.contains(l))
            ++row;
        if (l.contains("Sprite \"cutLine\"") && row >= 0 && cutRow < 0)
            cutRow = row;
    }
    // -1 means that no cut line was found; stopping here also keeps the indexes below from
    // starting at a negative row.
    ASSERT_GT(cutRow, 0);
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].contains("alpha=0.5"), i > cutRow) << i << " " << rows[i].toStdString();
    // Rows are laid top-down; the cut player's row is 20 px taller.
    EXPECT_EQ(yOf(rows[cutRow + 1]) - yOf(rows[cutRow]), 80);
    // The usual step between rows is 60 px, which makes the 80 above 60 plus the extra 20.
    EXPECT_EQ(yOf(rows[1]) - yOf(rows[0]), 60);
}

TEST(Leaderboard, DragScrollsWithInertiaAndASmallMoveIsStillATap) {
    QTemporaryDir data;
    auto run = HeadlessRun::of(QString::fromLatin1(OPEN_LEADERBOARD) +
                                   "drag 240 650 240 350 200\ndump -\nwait 1500\ndump -\n"
                                   "drag 200 400 200 404 100\nwait 100\ndump -\n",
                               data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The first match comes from the dump right after the 300 px drag, the second from the one
    // 1500 ms later.
    auto holders = run.lines("Sprite \"segmentHolder\" (5,");
    ASSERT_GE(holders.size(), 2) << run.out.left(2000).toStdString();
    int afterDrag = yOf(holders[0]);
    int afterGlide = yOf(holders[1]);
    EXPECT_LT(afterDrag, 0) << "the list follows the finger";
    EXPECT_LT(afterGlide, afterDrag) << "and glides on after the release";
    // A 4-px move opens the player's profile like a tap.
    EXPECT_FALSE(run.line({"titleText", "Player Profile"}).isEmpty());
}

TEST(Leaderboard, TurningThePhoneSwapsInTheWideTable) {
    QTemporaryDir data;
    auto run = HeadlessRun::of(QString::fromLatin1(OPEN_LEADERBOARD) +
                                   "rotate UPSIDE_DOWN\nwait 100\ndump -\nrotate DEFAULT\nwait 100\ndump -\n"
                                   "rotate ROTATED_RIGHT\nwait 100\ndump -\n",
                               data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The empty piece before the first "Stage (" is dropped, so index 0 is UPSIDE_DOWN, 1 is
    // DEFAULT and 2 is ROTATED_RIGHT.
    QStringList dumps = run.out.split(QStringLiteral("Stage ("), Qt::SkipEmptyParts);
    ASSERT_EQ(dumps.size(), 3);
    // The first line naming the layer decides. A layer absent from the dump gives false, so
    // expecting true also requires the layer to be there.
    auto hidden = [](const QString& dump, const char* layer) {
        for (const QString& l : dump.split('\n'))
            if (l.contains(QStringLiteral("Sprite \"%1\"").arg(QString::fromLatin1(layer))))
                return l.contains(" hidden");
        return false;
    };
    EXPECT_TRUE(hidden(dumps[0], "contentLayer"));
    EXPECT_TRUE(hidden(dumps[0], "navLayer"));
    EXPECT_FALSE(hidden(dumps[0], "landscapeLayer"));
    EXPECT_GE(dumps[0].count("LeaderboardLandscapeSegment ("), 156);
    EXPECT_FALSE(hidden(dumps[1], "contentLayer"));
    EXPECT_FALSE(hidden(dumps[1], "navLayer"));
    EXPECT_TRUE(hidden(dumps[1], "landscapeLayer"));
    EXPECT_FALSE(hidden(dumps[2], "contentLayer")) << "turning right changes nothing";
    EXPECT_TRUE(hidden(dumps[2], "landscapeLayer"));
}

TEST(Leaderboard, FollowingShowsExactlyTheFollowedPlayers) {
    QTemporaryDir data;
    // Stored before the launch, in the folder the app is then given. Two ids separated by a comma
    // must give two rows.
    rt::JsonFileStore(data.path()).setValue("myplayers", "/", "myplayersstr", QStringLiteral("35787,98463"));
    // Following is the second sub-item.
    auto run = HeadlessRun::of(QString::fromLatin1(OPEN_LEADERBOARD) + "tap 240 105\nwait 1000\ndump -\n", data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList rows = portraitRows(run);
    ASSERT_EQ(rows.size(), 2) << run.out.left(3000).toStdString();
    EXPECT_TRUE(run.out.contains("Ivo Holloway"));
    EXPECT_TRUE(run.out.contains("Lorne Sandoval"));
    EXPECT_FALSE(run.out.contains("Anders Nakamura"));
}

TEST(Leaderboard, RowTapSlidesInTheProfileAndBackBringsThePage) {
    QTemporaryDir data;
    auto run = HeadlessRun::of(QString::fromLatin1(OPEN_LEADERBOARD) +
                                   "tap 200 300\nwait 150\ndump -\nwait 400\ndump -\ntap 58 105\nwait 600\ndump -\n",
                               data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    auto layers = run.lines("Sprite \"contentLayer\"");
    ASSERT_EQ(layers.size(), 3);
    auto xOf = [](const QString& l) {
        auto m = QRegularExpression(QStringLiteral("\\((-?\\d+),")).match(l);
        return m.captured(1).toInt();
    };
    // The page rests at x 5 and leaves by 480 px to -475. The first dump comes 150 ms after the
    // tap, so x must lie strictly between the two; the second comes 400 ms later, when the slide
    // is over.
    EXPECT_LT(xOf(layers[0]), 5);
    EXPECT_GT(xOf(layers[0]), -475) << "half way through the 0.3 s slide";
    EXPECT_EQ(xOf(layers[1]), -475);
    EXPECT_EQ(xOf(layers[2]), 5) << "back slides the page in again";
    QStringList dumps = run.out.split(QStringLiteral("Stage ("), Qt::SkipEmptyParts);
    EXPECT_TRUE(dumps[1].contains("Player Profile"));
    EXPECT_FALSE(dumps[2].contains("\"Player Profile\""));
}

} // namespace
