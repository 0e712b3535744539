/*
 * Feeds made-up readings to the orientation observer and checks which change events reach a
 * listener and which orientation is held afterwards. Readings enter through a source installed on
 * the platform: either the local Sensor, given x and y pairs, or the fixture's scripted phone,
 * given orientation names. The observer turns them into an orientation, and Recorder keeps the
 * before and after values of the events it hears. The observer lives as long as its AppContext, so
 * a test that needs a fresh one destroys the context and builds another before asking for the
 * instance.
 */
#include "app/device/StageOrientationObserver.h"
#include "platform/Platform.h"
#include "platform/device/ScriptedOrientation.h"
#include "toolkit/control/AppContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace fenmark;
using Obs = StageOrientationObserver;

namespace {

using Change = std::pair<QString, QString>;
using Changes = std::vector<Change>;

struct Recorder : rt::Object {
    Changes seen;
    // Pairs are kept in order of arrival, so comparing the whole list also catches a repeated,
    // missing or misplaced event.
    void onChange(StageOrientationEvent &e) { seen.emplace_back(e.beforeOrientation, e.afterOrientation); }
    void listen(Obs &o) {
        o.addEventListener(StageOrientationEvent::ORIENTATION_CHANGE, this, &Recorder::onChange);
    }
};

// A phone's sensor: no reading until the first one arrives.
class Sensor final : public rt::OrientationSource {
public:
    explicit Sensor(bool present = true) : present_(present) {}
    bool supported() const override { return present_; }
    // Passes the pair on as given, NaN included, so skipping unreadable readings is left to the
    // code under test.
    void feed(double x, double y) { deliver(x, y); }

private:
    bool present_;
};

class StageOrientationObserverTest : public ::testing::Test {
protected:
    rt::Platform p{rt::Scheduler::Virtual};
    std::shared_ptr<rt::ScriptedOrientation> src = std::make_shared<rt::ScriptedOrientation>();
    // Declared after the platform, so it is destroyed before the platform it was built with.
    std::unique_ptr<AppContext> ctx;
    Recorder rec;

    void SetUp() override {
        p.setOrientation(src);
        ctx = std::make_unique<AppContext>(p);
    }
};

} // namespace

TEST_F(StageOrientationObserverTest, TheFirstReadingSetsTheStartAndLaterOnesNotifyOnChange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *what;
        std::vector<std::pair<double, double>> readings;
        Changes expected;
        QString last;
    };
    // The axis with the larger magnitude decides: x gives upright (-0.9) or upside down (0.9), y
    // gives left (0.9) or right (-0.9). On a tie y wins, so 0.5, -0.5 is ROTATED_RIGHT.
    const Case cases[] = {
        {"upright, then upside down", {{-0.9, 0.1}, {0.9, 0.1}}, {{Obs::DEFAULT, Obs::UPSIDE_DOWN}}, Obs::UPSIDE_DOWN},
        {"turned left, held still", {{0.1, 0.9}, {0.1, 0.9}, {0.1, 0.9}}, {}, Obs::ROTATED_LEFT},
        {"equal sizes count as turned", {{0.5, -0.5}}, {}, Obs::ROTATED_RIGHT},
        {"a first reading away from upright only starts there", {{0.9, 0.1}, {0.9, -0.2}}, {}, Obs::UPSIDE_DOWN},
        {"unreadable readings are skipped",
         {{nan, 0.9}, {0.9, nan}, {0.2, -0.9}, {-0.9, 0.1}},
         {{Obs::ROTATED_RIGHT, Obs::DEFAULT}},
         Obs::DEFAULT},
        {"round the clock",
         {{0.1, 0.9}, {0.9, 0.1}, {0.1, -0.9}, {-0.9, 0.1}},
         {{Obs::ROTATED_LEFT, Obs::UPSIDE_DOWN},
          {Obs::UPSIDE_DOWN, Obs::ROTATED_RIGHT},
          {Obs::ROTATED_RIGHT, Obs::DEFAULT}},
         Obs::DEFAULT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset the assignment below would build the new context while the old one
        // still existed.
        ctx.reset(); // a fresh app, so a fresh observer
        auto sensor = std::make_shared<Sensor>();
        p.setOrientation(sensor);
        ctx = std::make_unique<AppContext>(p);
        Recorder r;
        auto obs = Obs::instance();
        r.listen(*obs);
        EXPECT_TRUE(obs->orientation().isEmpty()) << "nothing read yet";
        for (auto [x, y] : c.readings)
            sensor->feed(x, y);
        // In the unreadable case the two NaN pairs are skipped, so 0.2, -0.9 is the first reading
        // and sets ROTATED_RIGHT silently; only -0.9, 0.1 then makes an event.
        EXPECT_EQ(r.seen, c.expected);
        EXPECT_EQ(obs->orientation(), c.last);
    }
}

TEST_F(StageOrientationObserverTest, FirstScriptedTurnIsHeard) {
    // The scripted phone reports its starting orientation (upright) as its first reading, so its
    // first turn is a change.
    auto obs = Obs::instance();
    rec.listen(*obs);
    EXPECT_EQ(obs->orientation(), Obs::DEFAULT);
    // Four calls give three events, because the second UPSIDE_DOWN repeats the current
    // orientation.
    src->setFromScript("UPSIDE_DOWN");
    src->setFromScript("UPSIDE_DOWN");
    src->setFromScript("ROTATED_RIGHT");
    src->setFromScript("DEFAULT");
    EXPECT_EQ(rec.seen, (Changes{{Obs::DEFAULT, Obs::UPSIDE_DOWN},
                                 {Obs::UPSIDE_DOWN, Obs::ROTATED_RIGHT},
                                 {Obs::ROTATED_RIGHT, Obs::DEFAULT}}));
    EXPECT_EQ(obs->orientation(), Obs::DEFAULT);
}

TEST_F(StageOrientationObserverTest, StartsFromWhatThePhoneLastReported) {
    src->setFromScript("UPSIDE_DOWN"); // before anyone asked for the observer
    auto obs = Obs::instance();
    rec.listen(*obs);
    EXPECT_EQ(obs->orientation(), Obs::UPSIDE_DOWN);
    // A repeat of the starting orientation is no change. An observer that had started from DEFAULT
    // would record an event here.
    src->setFromScript("UPSIDE_DOWN");
    EXPECT_TRUE(rec.seen.empty());
    src->setFromScript("ROTATED_LEFT");
    EXPECT_EQ(rec.seen, (Changes{{Obs::UPSIDE_DOWN, Obs::ROTATED_LEFT}}));
}

TEST_F(StageOrientationObserverTest, OneInstancePerApp) {
    auto a = Obs::instance();
    EXPECT_EQ(Obs::instance(), a);
    // The weak pointer watches the observer without owning it, so once the local pointer is
    // dropped only another owner can keep it alive.
    std::weak_ptr<Obs> first = a;
    a.reset();
    EXPECT_FALSE(first.expired()); // the app keeps it for its whole life

    // A new app gets its own observer; the old one, gone with its app, hears nothing any more.
    ctx.reset();
    EXPECT_TRUE(first.expired());
    ctx = std::make_unique<AppContext>(p);
    auto b = Obs::instance();
    rec.listen(*b);
    src->setFromScript("UPSIDE_DOWN");
    EXPECT_EQ(rec.seen, (Changes{{Obs::DEFAULT, Obs::UPSIDE_DOWN}}));
}

TEST_F(StageOrientationObserverTest, ListenerThatLeftHearsNothing) {
    auto obs = Obs::instance();
    rec.listen(*obs);
    src->setFromScript("UPSIDE_DOWN");
    obs->removeEventListener(StageOrientationEvent::ORIENTATION_CHANGE, &rec, &Recorder::onChange);
    src->setFromScript("DEFAULT");
    // Turning back to DEFAULT is a real change and would be the second entry if the listener were
    // still attached.
    EXPECT_EQ(rec.seen.size(), 1u);
}

TEST_F(StageOrientationObserverTest, NoSensorMeansNoChangeEver) {
    auto none = std::make_shared<Sensor>(false);
    // The source is swapped after the context is built but before the first call of instance,
    // which is early enough for the observer to use it.
    p.setOrientation(none);
    auto obs = Obs::instance();
    rec.listen(*obs);
    EXPECT_FALSE(obs->accelerometerSupported());
    // The same two readings give an event in the table test above, so the silence here comes from
    // the missing support.
    none->feed(-0.9, 0.1);
    none->feed(0.9, 0.1);
    EXPECT_TRUE(rec.seen.empty());
}
