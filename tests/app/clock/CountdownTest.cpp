// The countdown: its ticks, its end, its target dates, and the two panels that show it.
#include "support/PhoneZone.h"

#include "app/clock/CountdownEvent.h"
#include "app/clock/CountdownTimer.h"
#include "app/clock/DigitalClockView.h"
#include "app/clock/DigitalClockViewNews.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "toolkit/control/AppContext.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>

using namespace fenmark;

namespace {

// Plays the part of a date field that could not be read.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Counts what a countdown announces, and what it reads while announcing.
class Listener : public rt::Object {
public:
    // Subscribes on construction, so a listener made right after its countdown misses no tick. The
    // countdown is held by reference and must outlive the calls made here.
    explicit Listener(CountdownTimer& c) : countdown(c) {
        c.addEventListener(CountdownEvent::COUNTDOWN_UPDATE, this, &Listener::onUpdate);
        c.addEventListener(CountdownEvent::COUNTDOWN_COMPLETE, this, &Listener::onComplete);
    }
    // Reads the text during the event and not afterwards, which shows that the countdown updates
    // its fields before it announces them.
    void onUpdate(CountdownEvent&) { seen << countdown.time(); }
    void onComplete(CountdownEvent&) { ++completes; }
    CountdownTimer& countdown;
    QStringList seen;
    int completes = 0;
};

class CountdownTest : public ::testing::Test {
protected:
    // Declared before start because members are built in order: start is a local time and needs
    // the zone to be in force already.
    PhoneZone zone{"Europe/London"};
    rt::Platform platform{rt::Scheduler::Virtual};
    // 10 July 2011, 12:00:00.500 in the phone's local time (summer time, UTC+1).
    const QDateTime start{QDate(2011, 7, 10), QTime(12, 0, 0, 500)};

    // Sets the clock to half past a second. Remaining times therefore end in .5, and the tests can
    // tell rounding down from rounding to nearest.
    void SetUp() override { platform.scheduler().setWallTime(start); }
    void wait(qint64 ms) { platform.scheduler().advance(ms); }
    // A countdown to the local moment `secs` seconds after the whole second of the start.
    std::shared_ptr<CountdownTimer> countdownIn(qint64 secs) {
        // Counted from 12:00:00 while the clock stands at 12:00:00.5, so the real distance is secs
        // - 0.5. The constructor takes months from zero, hence month() - 1.
        const QDateTime t = QDateTime(start.date(), QTime(12, 0)).addSecs(secs);
        return std::make_shared<CountdownTimer>(t.date().year(), t.date().month() - 1, t.date().day(), t.time().hour(),
                                                t.time().minute(), t.time().second());
    }
};

TEST_F(CountdownTest, TicksEverySecondWithTheTimeLeftThenCompletesOnce) {
    // 1 day, 2 hours, 3 minutes and 5.5 seconds ahead.
    auto c = countdownIn(((24 + 2) * 60 + 3) * 60 + 6);
    // The distance is 93785.5 s. After the first tick 93784.5 s remain, and dropping the fraction
    // gives 1 day, 02:03:04.
    Listener l(*c);
    EXPECT_TRUE(c->days().isNull()) << "unset until the first tick";
    EXPECT_TRUE(c->time().isNull());

    wait(999);
    EXPECT_TRUE(l.seen.isEmpty()) << "the first tick comes a second after the start";
    wait(1);
    ASSERT_EQ(l.seen.size(), 1);
    EXPECT_EQ(c->days(), QStringLiteral("1"));
    EXPECT_EQ(c->hours(), QStringLiteral("02"));
    EXPECT_EQ(c->minutes(), QStringLiteral("03"));
    EXPECT_EQ(c->seconds(), QStringLiteral("04"));
    EXPECT_EQ(c->time(), QStringLiteral("1:02:03:04"));
    EXPECT_EQ(l.seen.front(), QStringLiteral("1:02:03:04")) << "a listener reads the second it is told of";

    wait(1000);
    EXPECT_EQ(c->seconds(), QStringLiteral("03"));
    // The wall clock decides, not the number of ticks: jump to 2.5 s before the target.
    platform.scheduler().setWallTime(c->endDate().addMSecs(-2500));
    // From 2.5 s ahead, the two ticks see 1.5 s and 0.5 s left, which read as 01 and 00.
    wait(2000);
    // mid(2) skips the two ticks made before the clock was moved.
    EXPECT_EQ(l.seen.mid(2), (QStringList{"0:00:00:01", "0:00:00:00"})) << "the last half second still counts";
    EXPECT_EQ(l.completes, 0);
    // This tick finds the target 0.5 s in the past, so it announces the end and no further update.
    wait(1000);
    EXPECT_EQ(l.completes, 1);
    EXPECT_FALSE(c->running());
    wait(10000);
    // Two ticks before the jump and two after it; the completing tick adds no text.
    EXPECT_EQ(l.seen.size(), 4) << "no ticks after the end";
    EXPECT_EQ(l.completes, 1);
}

TEST_F(CountdownTest, CountsDaysWithoutLeadingZerosAndCompletesAtOnceForAPastTarget) {
    auto far = countdownIn(123 * 86400 + 4 * 3600 + 5 * 60 + 8);
    auto past = countdownIn(-60);
    Listener lf(*far), lp(*past);
    wait(1000);
    // The target is 123 days and 04:05:08 after noon and the clock now reads 1.5 s past noon, so
    // 6.5 s remain above the minutes and show as 06.
    EXPECT_EQ(far->time(), QStringLiteral("123:04:05:06"));
    // A target already past gives only the completion on its first tick. No update precedes it, so
    // the time texts stay unset.
    EXPECT_TRUE(lp.seen.isEmpty());
    EXPECT_EQ(lp.completes, 1);
    EXPECT_TRUE(past->time().isNull());
    EXPECT_FALSE(past->running());

    // A new target starts it again.
    const QDateTime t = QDateTime(start.date(), QTime(12, 0)).addSecs(4);
    // The clock reads 12:00:01.5 and the new target is 12:00:04, 2.5 s ahead. The ticks then see
    // 1.5 s, 0.5 s and -0.5 s, and the third one completes.
    past->updateEndDate(t.date().year(), t.date().month() - 1, t.date().day(), t.time().hour(), t.time().minute(),
                        t.time().second());
    EXPECT_TRUE(past->running());
    wait(1000);
    EXPECT_EQ(past->seconds(), QStringLiteral("01"));
    wait(2000);
    // The count includes the completion of the first target, so a restarted countdown announces
    // its end again.
    EXPECT_EQ(lp.completes, 2);
}

TEST_F(CountdownTest, RemovedListenersSilenceTheTickWhileTheTimerRuns) {
    auto c = countdownIn(10);
    Listener l(*c);
    // Cuts off the countdown's own handling of the tick as well as the outside listener: the time
    // stays unset and, although the target passes within the 20 s, nothing ends the timer.
    c->removeListeners();
    wait(20000);
    EXPECT_TRUE(l.seen.isEmpty());
    EXPECT_EQ(l.completes, 0);
    EXPECT_TRUE(c->running());
    EXPECT_TRUE(c->time().isNull());
}

TEST_F(CountdownTest, TargetDatesRollOverAndUnreadableOnesNeverComplete) {
    struct Case {
        // Doubles, so that NaN, infinity and fractions can be passed. Months count from zero: 6 is
        // July, 12 rolls into January of the next year and -1 back into December of the previous
        // one.
        double y, mo, d, h, mi, s;
        QDateTime expected; // invalid: no target
    } cases[] = {
        {2011, 6, 14, 6, 30, 0, QDateTime(QDate(2011, 7, 14), QTime(6, 30))},
        {2011, 12, 1, 0, 0, 0, QDateTime(QDate(2012, 1, 1), QTime(0, 0))},
        {2011, -1, 1, 0, 0, 0, QDateTime(QDate(2010, 12, 1), QTime(0, 0))},
        {2011, 0, 32, 0, 0, 0, QDateTime(QDate(2011, 2, 1), QTime(0, 0))},
        {2011, 6, 14, 25, 0, -1, QDateTime(QDate(2011, 7, 15), QTime(0, 59, 59))},
        {2011.9, 6.7, 14.2, 6.9, 30.5, 0.9, QDateTime(QDate(2011, 7, 14), QTime(6, 30))},
        {NaN, 6, 14, 0, 0, 0, QDateTime()},
        {2011, 6, 14, std::numeric_limits<double>::infinity(), 0, 0, QDateTime()},
        {2011, 6, 14, 1e300, 0, 0, QDateTime()},
        {0, 0, 1, 0, 0, 0, QDateTime()},
    };
    // Fields outside their range carry over: 14 July with hour 25 and second -1 becomes 15 July,
    // 00:59:59. Fractions are cut off, so 2011.9 stays 2011. A field that is not finite or far too
    // large gives no date, and so does year 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        const QDateTime got = CountdownTimer::localDate(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // Validity is compared first because the date itself means something only when a target is
        // expected.
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(got, c.expected);
        }
    }

    // With no readable target there is nothing to count down to: no "NaN" texts, no end.
    auto c = std::make_shared<CountdownTimer>(NaN, 6, 14);
    Listener l(*c);
    // Long enough for several ticks. They must neither write texts nor treat the missing target as
    // one already past.
    wait(5000);
    EXPECT_TRUE(l.seen.isEmpty());
    EXPECT_EQ(l.completes, 0);
    EXPECT_TRUE(c->time().isNull());
}

TEST(CountdownEventTest, CloneAndDescription) {
    CountdownEvent e(CountdownEvent::COUNTDOWN_COMPLETE, true, false);
    // The copy must keep the type and both flags. They are set to different values here, so a swap
    // would show.
    auto copy = e.clone();
    EXPECT_EQ(copy->type(), QStringLiteral("countdownComplete"));
    EXPECT_TRUE(copy->bubbles());
    EXPECT_FALSE(copy->cancelable());
    // The phase is 0 because this event was never dispatched.
    EXPECT_EQ(CountdownEvent(CountdownEvent::COUNTDOWN_UPDATE, false, true).toString(),
              QStringLiteral("[CountdownEvent type=\"countdownUpdate\" bubbles=false cancelable=true eventPhase=0]"));
}

// ---- the panels ----


class ClockPanelTest : public CountdownTest {
protected:
    std::unique_ptr<AppContext> context;
    std::shared_ptr<MainSwf> shell;
    QList<QVariantList> completions;

    void SetUp() override {
        // The base part comes first, since it sets the wall clock from which the panels count.
        CountdownTest::SetUp();
        context = std::make_unique<AppContext>(platform);
        shell = std::make_shared<MainSwf>();
        shell->tournamentStartDate = QDateTime(QDate(2011, 7, 22), QTime(14, 3, 6)); // 12 d 2 h 3 min 5.5 s
    }
    void TearDown() override {
        // The shell goes before the context it was created under; the platform belongs to the base
        // fixture and outlives both.
        shell.reset();
        context.reset();
    }
    // The callback captures the fixture and stores the arguments of each call, so the tests check
    // both how often a panel completes and what it hands back.
    DigitalClockView::Completion record() {
        return [this](const QVariantList& args) { completions << args; };
    }
    // A template because the two panel classes are used alike here: both hold their counter in a
    // child named "clockText".
    template <class Panel> QString counter(const Panel& p) const {
        return p.template child<rt::TextField>(QStringLiteral("clockText"))->text();
    }
    template <class Panel> bool counterShown(const Panel& p) const {
        return p.template child<rt::TextField>(QStringLiteral("clockText"))->visible();
    }
};

TEST_F(ClockPanelTest, LivePanelShowsTitleAndCounterAndCompletesWithItsArguments) {
    auto panel = std::make_shared<DigitalClockView>(false, record(), QVariantList{QStringLiteral("Live Video")});
    // The counter stays hidden until startTimer, while the bars follow the first constructor
    // argument.
    EXPECT_FALSE(counterShown(*panel));
    EXPECT_FALSE(panel->child<rt::Sprite>(QStringLiteral("bottom_bars"))->visible());
    // The shell carries the start date, so the panel has to receive it before startTimer.
    panel->setDocClass(shell);
    panel->startTimer();

    const QString title = panel->child<rt::TextField>(QStringLiteral("titleText"))->text();
    EXPECT_TRUE(title.contains(QStringLiteral("Live Streaming Begins Fri 22nd July"))) << qPrintable(title);
    EXPECT_TRUE(title.contains(QStringLiteral("Countdown to Kelderwick 2011"))) << qPrintable(title);
    EXPECT_TRUE(counterShown(*panel));
    EXPECT_EQ(counter(*panel), QStringLiteral("00 : 00 : 00 : 00")) << "nothing counted before the first tick";
    wait(1000);
    // The panel writes its own form of the countdown's text, with spaces around the colons and,
    // unlike the countdown, two digits for the days even when they are zero.
    EXPECT_EQ(counter(*panel), QStringLiteral("12 : 02 : 03 : 04"));

    EXPECT_TRUE(completions.isEmpty());
    platform.scheduler().setWallTime(shell->tournamentStartDate.addMSecs(-500));
    // The clock was set 0.5 s before the target, so the next tick is already past it and completes
    // without showing another value.
    wait(1000);
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(completions.front(), QVariantList{QStringLiteral("Live Video")});
    wait(5000);
    EXPECT_EQ(completions.size(), 1);
}

TEST_F(ClockPanelTest, OnlyLiveVideoIsLiveStreamingAndBarsFollowTheFlag) {
    const QVariantList argsOf[] = {{QStringLiteral("Live Audio")},
                                   {QStringLiteral("Top Stories")},
                                   {},
                                   {QStringLiteral("Live Video"), QStringLiteral("extra")}};
    // The last case holds "Live Video" followed by a second argument and still gets the audio
    // title: the list must be exactly that one entry. An empty list gets the audio title too.
    for (const QVariantList& args : argsOf) {
        auto panel = std::make_shared<DigitalClockView>(true, record(), args);
        EXPECT_TRUE(panel->child<rt::Sprite>(QStringLiteral("bottom_bars"))->visible());
        panel->setDocClass(shell);
        panel->startTimer();
        const QString title = panel->child<rt::TextField>(QStringLiteral("titleText"))->text();
        EXPECT_TRUE(title.startsWith(QStringLiteral("Live Audio Begins Fri 22nd July"))) << qPrintable(title);
    }
}

TEST_F(ClockPanelTest, PastTargetCompletesAfterASecondAndRemovedPanelsStaySilent) {
    shell->tournamentStartDate = start.addDays(-1);
    auto news = std::make_shared<DigitalClockViewNews>(record(), QVariantList{QStringLiteral("Top Stories")});
    news->setDocClass(shell);
    news->startTimer();
    EXPECT_EQ(counter(*news), QStringLiteral("00 : 00 : 00 : 00"));
    EXPECT_TRUE(counterShown(*news));
    // Even for a past target startTimer does not call back at once; the completion waits for the
    // first tick, which gives the caller time to finish its own setup.
    wait(999);
    EXPECT_TRUE(completions.isEmpty());
    wait(1);
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(completions.front(), QVariantList{QStringLiteral("Top Stories")});

    // Detached panels: the counter stands still and the completion never comes.
    completions.clear();
    // The clock reads 12:00:01.5. The target is built from whole seconds, so the half second of
    // 12:00:04.5 is dropped and 2.5 s remain; one tick later the counter shows 01.
    shell->tournamentStartDate = start.addSecs(4); // 2.5 s ahead of the clock by now
    auto live = std::make_shared<DigitalClockView>(false, record(), QVariantList{QStringLiteral("Live Audio")});
    auto top = std::make_shared<DigitalClockViewNews>(record());
    live->setDocClass(shell);
    top->setDocClass(shell);
    live->startTimer();
    top->startTimer();
    wait(1000);
    const QString liveAt = counter(*live), topAt = counter(*top);
    EXPECT_EQ(liveAt, QStringLiteral("00 : 00 : 00 : 01"));
    EXPECT_EQ(topAt, liveAt);
    // Called while 1.5 s remain, so the wait below runs well past the target and would reveal a
    // late update or completion.
    live->removeTool();
    top->removeTool();
    wait(10000);
    EXPECT_EQ(counter(*live), liveAt);
    EXPECT_EQ(counter(*top), topAt);
    EXPECT_TRUE(completions.isEmpty());
    EXPECT_FALSE(live->countdown()->running()) << "the countdown itself still runs to its end";
}

TEST_F(ClockPanelTest, UnreadableStartShowsZerosAndNeverCompletes) {
    shell->tournamentStartDate = QDateTime();
    auto panel = std::make_shared<DigitalClockView>(false, record(), QVariantList{QStringLiteral("Live Video")});
    panel->setDocClass(shell);
    panel->startTimer();
    // An invalid start date must not be taken for a past one, which would have completed on the
    // first tick.
    wait(5000);
    EXPECT_EQ(counter(*panel), QStringLiteral("00 : 00 : 00 : 00"));
    EXPECT_TRUE(completions.isEmpty());
    const QString title = panel->child<rt::TextField>(QStringLiteral("titleText"))->text();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Live Streaming Begins"))) << qPrintable(title);
}

} // namespace
