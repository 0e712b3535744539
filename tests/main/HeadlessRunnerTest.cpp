/*
 * Runs short scripts through ScriptParser and HeadlessRunner against a one-button app and looks at
 * what reached the app, the clock, the output and the files. The runner builds the app through the
 * factory it is given, carries out the commands in order, and returns 0, or 1 with a message that
 * names the script line. Rotations and changes of the wall clock are also passed to hooks, which
 * the fixture records. The clock is virtual, so a script of several seconds need not take that
 * long to run.
 */
#include "main/HeadlessRunner.h"
#include "main/ScriptParser.h"
#include "platform/Platform.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fenmark;

namespace {

// A stage with one red button at (100, 100, 50 x 50) that records what the finger does to it.
struct TinyApp : rt::Object {
    rt::SpritePtr button = std::make_shared<rt::Sprite>();
    int clicks = 0;
    std::vector<std::pair<qint64, QPointF>> moves; // virtual time, stage point
    // The wall time the app finds while it is being built, which shows whether a leading now
    // command came first.
    QDateTime builtAt;

    explicit TinyApp(rt::Platform& p) {
        builtAt = p.scheduler().wallNow();
        button->setName(QStringLiteral("button"));
        button->graphics().beginFill(0xff0000);
        button->graphics().drawRect(0, 0, 50, 50);
        button->graphics().endFill();
        button->setPosition(100, 100);
        p.stage().addChild(button);
        button->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { ++clicks; });
        p.stage().addEventListener(rt::MouseEvent::MOUSE_MOVE, this, "moves", [this, &p](rt::Event& e) {
            auto& m = static_cast<rt::MouseEvent&>(e);
            moves.emplace_back(p.scheduler().now(), QPointF(m.stageX, m.stageY));
        });
    }
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual, 240, 320};
    // Does not keep the app alive, so it can tell when the last owner has let go.
    std::weak_ptr<TinyApp> app;
    QString out, err;
    QStringList rotations;
    std::vector<QDateTime> nows;

    // Returns the runner's exit code and leaves its output in out and err. The app is built inside
    // this call, so held is null before it, and anything to be compared with the start, such as
    // the clock, has to be read beforehand.
    int run(const QString& script) {
        const auto parsed = ScriptParser::parse(script);
        EXPECT_TRUE(parsed.ok()) << parsed.error.toStdString();
        HeadlessRunner::Hooks hooks;
        hooks.rotate = [this](const QString& o) { rotations << o; };
        hooks.now = [this](const QDateTime& t) { nows.push_back(t); };
        HeadlessRunner runner(platform, [this](rt::Platform& p) {
            auto a = std::make_shared<TinyApp>(p);
            app = a;
            held = a;
            // Casting to a void pointer keeps the same reference count, so the runner's hold on
            // the app still shows in the weak pointer.
            return std::static_pointer_cast<void>(a);
        }, hooks);
        QTextStream o(&out), e(&err);
        return runner.run(parsed.commands, o, e);
    }
    // Kept past the run so tests can look at what happened; the runner drops its own reference.
    std::shared_ptr<TinyApp> held;
};

} // namespace

TEST_F(HeadlessRunnerTest, TapReachesTheSpriteUnderTheFingerOnly) {
    // The button covers 100 to 150 both ways, so 120 and 149 hit it and 10 misses: two clicks from
    // three taps.
    ASSERT_EQ(run(QStringLiteral("tap 120 120\ntap 10 10\ntap 149 149\n")), 0) << err.toStdString();
    EXPECT_EQ(held->clicks, 2);
}

TEST_F(HeadlessRunnerTest, TapLetsAFrameRunBetweenPressAndRelease) {
    // Press and release in the same instant would give code that works once per frame no chance to
    // see the finger down.
    const qint64 frames = platform.scheduler().frameCount();
    ASSERT_EQ(run(QStringLiteral("tap 120 120")), 0);
    EXPECT_GE(platform.scheduler().frameCount(), frames + 1);
}

TEST_F(HeadlessRunnerTest, DragMovesEveryFrameAndTakesTheTimeAsked) {
    const qint64 start = platform.scheduler().now();
    ASSERT_EQ(run(QStringLiteral("drag 0 300 0 0 500")), 0) << err.toStdString();
    const auto& moves = held->moves;
    // 30 frames a second: about 15 frames in 500 ms, one move each.
    ASSERT_GE(moves.size(), 14u);
    ASSERT_LE(moves.size(), 16u);
    // Neighbours are compared strictly, so two moves at the same moment or a step that stands
    // still would fail.
    for (size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GT(moves[i].first, moves[i - 1].first) << "moves are spread over time";
        EXPECT_LT(moves[i].second.y(), moves[i - 1].second.y()) << "the finger goes up the screen";
    }
    // The last move falls exactly at the end of the 500 ms and on the end point. As start was read
    // before the app was built, building it must take no virtual time.
    EXPECT_EQ(moves.back().first - start, 500);
    EXPECT_EQ(moves.back().second, QPointF(0, 0));
    EXPECT_FALSE(platform.stage().pointerIsDown());
}

TEST_F(HeadlessRunnerTest, WaitAdvancesTheVirtualClock) {
    const qint64 start = platform.scheduler().now();
    ASSERT_EQ(run(QStringLiteral("wait 4500\nwait 500")), 0);
    // Successive waits add up to the millisecond: 4500 + 500.
    EXPECT_EQ(platform.scheduler().now() - start, 5000);
}

TEST_F(HeadlessRunnerTest, DumpAndShotWriteFiles) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree.txt"));
    const QString shot = dir.filePath(QStringLiteral("shot.png"));
    ASSERT_EQ(run(QStringLiteral("dump %1\nshot %2\ndump -\n").arg(tree, shot)), 0) << err.toStdString();

    QFile f(tree);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString dumped = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(dumped.contains(QLatin1String("button"))) << dumped.toStdString();
    // Also shows that neither the first dump nor the shot changed the tree in between.
    EXPECT_EQ(out, dumped) << "dump - writes the same tree to standard output";

    QImage img(shot);
    ASSERT_FALSE(img.isNull());
    // The picture has the stage's own size, so stage points can be used as pixels: (125, 125) is
    // the middle of the button.
    EXPECT_EQ(img.size(), QSize(240, 320));
    EXPECT_EQ(QColor(img.pixel(125, 125)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(Qt::white));
}

TEST_F(HeadlessRunnerTest, NowSetsTheWallClockAndLeadingNowComesBeforeTheApp) {
    const QDateTime first(QDate(2025, 7, 17), QTime(8, 0), Qt::UTC);
    const QDateTime later(QDate(2025, 7, 20), QTime(18, 0), Qt::UTC);
    ASSERT_EQ(run(QStringLiteral("now 2025-07-17T08:00:00Z\nwait 1000\nnow 2025-07-20T18:00:00Z\nwait 250")), 0);
    // The first now takes effect before the factory runs, so the app never sees the machine's real
    // date.
    EXPECT_EQ(held->builtAt, first);
    // The second now replaces the time reached by the first 1000 ms, and the clock then runs on
    // from it by 250 ms.
    EXPECT_EQ(platform.scheduler().wallNow(), later.addMSecs(250));
    // The hook is told of the leading now as well, although no app exists yet at that point.
    ASSERT_EQ(nows.size(), 2u);
    EXPECT_EQ(nows[1], later);
}

TEST_F(HeadlessRunnerTest, RotateGoesToTheOrientationHook) {
    ASSERT_EQ(run(QStringLiteral("rotate UPSIDE_DOWN\nrotate DEFAULT")), 0);
    EXPECT_EQ(rotations, (QStringList{QStringLiteral("UPSIDE_DOWN"), QStringLiteral("DEFAULT")}));
}

TEST_F(HeadlessRunnerTest, AFailingCommandStopsTheRunWithItsLine) {
    QTemporaryDir dir;
    // The folders in this path do not exist and the runner does not create them, so writing the
    // picture fails.
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/shot.png"));
    ASSERT_EQ(run(QStringLiteral("wait 10\n\nshot %1\ntap 120 120\n").arg(bad)), 1);
    EXPECT_TRUE(err.startsWith(QLatin1String("script:3: cannot write"))) << err.toStdString();
    EXPECT_EQ(held->clicks, 0) << "nothing after the failing line runs";
}

TEST_F(HeadlessRunnerTest, TheAppIsReleasedWhenTheRunEnds) {
    ASSERT_EQ(run(QStringLiteral("wait 10")), 0);
    // The runner was a local of run and is gone, which leaves held as the only owner meant to
    // remain. If a listener or the platform still owned the app, it would not expire.
    held.reset();
    EXPECT_TRUE(app.expired());
}

TEST(HeadlessRunner, RotateWithoutAnOrientationSourceIsAnError) {
    rt::Platform platform(rt::Scheduler::Virtual, 100, 100);
    HeadlessRunner runner(platform, nullptr);
    QString out, err;
    QTextStream o(&out), e(&err);
    const auto parsed = ScriptParser::parse(QStringLiteral("wait 1\nrotate ROTATED_RIGHT"));
    EXPECT_EQ(runner.run(parsed.commands, o, e), 1);
    EXPECT_TRUE(err.startsWith(QLatin1String("script:2: "))) << err.toStdString();
}
