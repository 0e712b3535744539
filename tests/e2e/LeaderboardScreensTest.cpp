// The Leaderboard tab's screens in the headless app, on the sample championship with the
// documents of tests/data/leaderboard-screens laid over it: the Following page around the follow
// picker, a six-hole playoff and a scorecard of a round started on the 10th tee.
#include "Headless.h"
#include "platform/store/JsonFileStore.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

const char* FIXTURES = FENMARK_SOURCE_DIR "/tests/data/leaderboard-screens";

bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// The sample folder, the fixtures over it and the playoff switched on; the championship is
// between its rounds (round 3 in play) when the app starts on the fixed date.
struct Championship {
    QTemporaryDir sample, data;
    bool ready = false;

    Championship() {
        ready = copyTree(QStringLiteral(FENMARK_SOURCE_DIR "/sample"), sample.path()) &&
                copyTree(QString::fromLatin1(FIXTURES), sample.path());
        QFile config(sample.path() + QStringLiteral("/config.xml"));
        if (!ready || !config.open(QIODevice::ReadOnly)) {
            ready = false;
            return;
        }
        QString text = QString::fromUtf8(config.readAll());
        config.close();
        text.replace(QRegularExpression(QStringLiteral("(name=\"play_off\" value=\")[^\"]*\"")),
                     QStringLiteral("\\1true\""));
        write(QStringLiteral("config.xml"), text.toUtf8());
    }
    void write(const QString& file, const QByteArray& body) {
        QFile f(sample.path() + QLatin1Char('/') + file);
        ready = ready && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(body) == body.size();
    }
    HeadlessRun run(const QString& script) {
        return HeadlessRun::of(script, data.path(),
                               {QStringLiteral("--date"), QStringLiteral("2025-07-17"), QStringLiteral("--set"),
                                QStringLiteral("sampleDir=") + sample.path()});
    }
    QString stored() {
        return rt::JsonFileStore(data.path()).data(QStringLiteral("myplayers")).value(QStringLiteral("myplayersstr")).toString();
    }
};

// The tab bar's Leaderboard item, then Following before the Leaderboard's own request goes out:
// a fresh user's way to the page, with no leaderboard read.
const char* FOLLOWING_FIRST = "wait 4500\ntap 300 40\nwait 10\ntap 240 105\nwait 1000\n";
// The same after the Leaderboard page was read.
const char* FOLLOWING_AFTER_LEADERBOARD = "wait 4500\ntap 300 40\nwait 1000\ntap 240 105\nwait 1000\n";
const char* PANEL_BUTTON = "tap 240 490\nwait 1000\n";
const char* FIRST_PICKER_ROW = "tap 240 180\n";
const char* DONE = "tap 425 105\n";

QStringList dumps(const HeadlessRun& run) { return run.out.split(QStringLiteral("Stage ("), Qt::SkipEmptyParts); }

int rowsOfPage(const QString& dump) {
    return int(dump.count(QRegularExpression(QStringLiteral("\n {12}LeaderboardSegment \\("))));
}

bool shownLine(const QString& dump, const QString& part) {
    for (const QString& l : dump.split('\n'))
        if (l.contains(part))
            return !l.contains(QStringLiteral(" hidden"));
    return false;
}

// The Following page as the user must find it after the picker: the count, the rows and, with
// nobody followed, the panel in view with its button; with players, the header's two buttons.
void expectFollowingPage(const QString& dump, int followed) {
    EXPECT_TRUE(dump.contains(QStringLiteral("You are currently following %1 %2")
                                  .arg(followed)
                                  .arg(followed == 1 ? QStringLiteral("player") : QStringLiteral("players"))))
        << dump.left(3000).toStdString();
    EXPECT_EQ(rowsOfPage(dump), followed);
    EXPECT_FALSE(dump.contains(QStringLiteral("FollowingPlayerScreen")));
    if (followed == 0) {
        const QRegularExpression panel(QStringLiteral("MovieClip \"defaultContent\" \\((\\d+),\\d+ [^)]*\\) frame=\\d+ \"following\""));
        EXPECT_TRUE(panel.match(dump).hasMatch()) << "the panel, in view";
        EXPECT_TRUE(dump.contains(QStringLiteral("Sprite \"following_mc\"")));
    } else {
        EXPECT_TRUE(shownLine(dump, QStringLiteral("\"addPlayerButton\"")));
        EXPECT_TRUE(shownLine(dump, QStringLiteral("\"refreshButton\"")));
    }
}

TEST(LeaderboardScreens, AFreshUsersPickerListsTheField) {
    Championship c;
    ASSERT_TRUE(c.ready);
    auto run = c.run(QString::fromLatin1(FOLLOWING_FIRST) + PANEL_BUTTON + "dump -\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_GE(run.out.count(QStringLiteral("FollowingPlayerSegment (")), 150) << run.out.left(3000).toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("\"followingPlayerError\"")));
}

TEST(LeaderboardScreens, AToggleAndDoneAtOnceShowTheChosenPlayerOnTheFollowingPage) {
    Championship c;
    ASSERT_TRUE(c.ready);
    auto run = c.run(QString::fromLatin1(FOLLOWING_AFTER_LEADERBOARD) + PANEL_BUTTON + FIRST_PICKER_ROW + DONE +
                     "wait 1500\ndump -\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(dumps(run).size(), 1);
    expectFollowingPage(dumps(run)[0], 1);
    EXPECT_EQ(c.stored().split(QLatin1Char(',')).size(), 1) << c.stored().toStdString();
}

TEST(LeaderboardScreens, ClosingAPickerWithoutPlayersLeavesThePanelAndItsButton) {
    Championship c;
    c.write(QStringLiteral("players.xml"), "<?xml version=\"1.0\"?><players/>");
    ASSERT_TRUE(c.ready);
    auto run = c.run(QString::fromLatin1(FOLLOWING_FIRST) + PANEL_BUTTON + "dump -\n" + DONE + "wait 1000\ndump -\n" +
                     PANEL_BUTTON + "dump -\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList d = dumps(run);
    ASSERT_EQ(d.size(), 3);
    EXPECT_TRUE(d[0].contains(QStringLiteral("\"followingPlayerError\""))) << "the picker's own panel";
    expectFollowingPage(d[1], 0);
    EXPECT_TRUE(d[2].contains(QStringLiteral("FollowingPlayerScreen"))) << "the panel's button opens the picker again";
}

// The texts of the boxes of each playoff grid row, top to bottom, with the row's label first.
QList<QStringList> playoffRows(const QString& dump) {
    QList<QStringList> rows;
    const QRegularExpression row(QStringLiteral("^( *)(PlayOffHoleSegment|PlayoffSegment) \\("));
    const QRegularExpression text(QStringLiteral("TextField \"(nameText|boxText)\" [^\n]* text=\"([^\"]*)\""));
    qsizetype depth = -1; // the indent of the row being read; its texts are indented deeper
    for (const QString& l : dump.split('\n')) {
        const qsizetype indent = l.size() - l.trimmed().size();
        if (auto m = row.match(l); m.hasMatch()) {
            rows.append(QStringList());
            depth = m.captured(1).size();
        } else if (depth >= 0 && indent <= depth) {
            depth = -1;
        } else if (auto t = text.match(l); t.hasMatch() && depth >= 0) {
            rows.last() << t.captured(2);
        }
    }
    return rows;
}

TEST(LeaderboardScreens, ASixHolePlayoffShowsTheHoleThatDecidedIt) {
    Championship c;
    ASSERT_TRUE(c.ready);
    auto run = c.run(QStringLiteral("wait 4500\ntap 300 40\nwait 1000\ntap 240 265\nwait 1000\ndump -\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto rows = playoffRows(run.out);
    ASSERT_EQ(rows.size(), 5) << run.out.left(4000).toStdString();
    EXPECT_EQ(rows[0], (QStringList{"Hole no.", "3", "4", "5", "6"}));
    EXPECT_EQ(rows[1], (QStringList{"Course hole no.", "18", "17", "18", "17"}));
    EXPECT_EQ(rows[3], (QStringList{"Anders Nakamura", "3", "4", "5", "4"}));
    EXPECT_EQ(rows[4], (QStringList{"Ivo Holloway", "3", "4", "5", "3"})) << "the birdie on the sixth";
    EXPECT_TRUE(run.out.contains(QStringLiteral("Playoff holes 3\u20136 of 6"))) << "which of how many";
}

// The scorecard's cells as drawn, by row (0 the header) and by the header's label of their column.
std::map<int, std::map<QString, QString>> scorecard(const QString& dump) {
    struct Drawn {
        int x, y;
        QString text;
    };
    std::vector<Drawn> cells;
    const QRegularExpression cell(QStringLiteral("\\| ScoreCardSegment \\((-?\\d+),(-?\\d+) "));
    const QRegularExpression text(QStringLiteral("\\| +TextField \"contentText\" [^\n]* text=\"([^\"]*)\""));
    for (const QString& l : dump.split('\n')) {
        if (auto m = cell.match(l); m.hasMatch())
            cells.push_back({m.captured(1).toInt(), m.captured(2).toInt(), QString()});
        else if (auto t = text.match(l); t.hasMatch() && !cells.empty())
            cells.back().text = t.captured(1);
    }
    std::map<int, std::map<QString, QString>> out;
    if (cells.empty())
        return out;
    // The header row is the topmost; positions are printed rounded, so a cell belongs to the
    // row and the column nearest to it.
    const int top = std::min_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
    std::vector<std::pair<int, QString>> header;
    for (const auto& d : cells)
        if (std::abs(d.y - top) <= 2)
            header.emplace_back(d.x, d.text);
    std::sort(header.begin(), header.end());
    if (header.size() < 2)
        return out;
    const double step = double(header.back().first - header.front().first) / double(header.size() - 1);
    for (const auto& d : cells) {
        const int row = int(std::lround((d.y - top) / step));
        auto nearest = std::min_element(header.begin(), header.end(), [&](auto& a, auto& b) {
            return std::abs(a.first - d.x) < std::abs(b.first - d.x);
        });
        out[row][nearest->second] = d.text;
    }
    return out;
}

TEST(LeaderboardScreens, AScorecardFromThe10thTeeShowsEachScoreUnderItsHole) {
    Championship c;
    ASSERT_TRUE(c.ready);
    // The leader's row (under the playoff button), the profile's Scorecard row.
    auto run = c.run(QStringLiteral("wait 4500\ntap 300 40\nwait 1000\ntap 200 340\nwait 1000\ntap 240 685\nwait 1000\n"
                                    "dump -\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(run.out.contains(QStringLiteral("text=\"Scorecard\""))) << run.out.left(3000).toStdString();
    auto grid = scorecard(run.out);
    ASSERT_GE(grid.size(), 4u) << "header, three days and the par row";
    const auto& day3 = grid[3];
    const std::map<QString, QString> expected{{"10", "3"}, {"11", "3"}, {"12", "3"}, {"13", "5"},
                                              {"14", "3"}, {"15", "4"}, {"TOTAL", "-3"}};
    EXPECT_EQ(day3.size(), expected.size());
    for (const auto& [hole, strokes] : expected)
        EXPECT_EQ(day3.count(hole) ? day3.at(hole) : QStringLiteral("<none>"), strokes) << hole.toStdString();
    EXPECT_EQ(grid[1].at(QStringLiteral("TOTAL")), QStringLiteral("62")) << "a whole round shows its strokes";
}

} // namespace
