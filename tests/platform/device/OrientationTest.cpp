/*
 * Checks how accelerometer readings turn into one of four named orientations and who hears about
 * it. The first reading sets the starting orientation silently; later ones reach change handlers
 * only when the name differs, while reading handlers also hear repeats. The tests drive this
 * through raw readings, script names, physical positions and Qt's sensor, and also remove handlers
 * or destroy their owners between and during notifications.
 */
#include "platform/device/AccelerometerOrientation.h"
#include "platform/device/ScriptedOrientation.h"

#include <QAccelerometer>
#include <QTest>
#include <gtest/gtest.h>

using namespace rt;

namespace {
// A source with no reading before the first one a test feeds it.
class Bare final : public OrientationSource {
public:
    bool supported() const override { return true; }
    // Feeds the inherited deliver() directly, so the shared rule runs without a sensor or a
    // script.
    void feedReading(double x, double y) { deliver(x, y); }
};

// Logs each change as "from>to". The handler captures this, and passing this as the owner as well
// ties the registration to the object's lifetime.
struct Changes : Object {
    QStringList seen;
    OrientationSource::HandlerId watch(OrientationSource &s) {
        return s.onChange(this,
                          [this](const QString &from, const QString &to) { seen.append(from + ">" + to); });
    }
};
} // namespace

TEST(Orientation, ReadingsReportOnlyChangesAfterTheFirst) {
    struct Case {
        std::vector<std::pair<double, double>> readings;
        QStringList changes;
        QString last;
    };
    // The results follow the axis with the larger magnitude: negative x gives default, positive x
    // upsideDown, positive y rotatedLeft, negative y rotatedRight. A tie goes to y, so (0.5, 0.5)
    // is rotatedLeft and (0.5, -0.5) is rotatedRight.
    const std::vector<Case> cases = {
        {{{-0.9, 0.1}, {0.9, 0.1}}, {"default>upsideDown"}, "upsideDown"},
        {{{0.1, 0.9}, {0.1, 0.9}, {0.1, 0.9}}, {}, "rotatedLeft"},
        {{{0.5, -0.5}}, {}, "rotatedRight"},
        {{{0.5, 0.5}, {-0.2, -0.8}, {-0.8, -0.2}},
         {"rotatedLeft>rotatedRight", "rotatedRight>default"},
         "default"},
    };
    for (const Case &c : cases) {
        // Each case needs a fresh source, because only the first reading a source gets is silent.
        Bare o;
        Changes ch;
        ch.watch(o);
        EXPECT_FALSE(o.known());
        for (auto [x, y] : c.readings)
            o.feedReading(x, y);
        EXPECT_EQ(ch.seen, c.changes);
        EXPECT_EQ(o.orientation(), c.last);
    }
}

TEST(Orientation, ScriptNamesPositionsAndHandlerLifetimes) {
    ScriptedOrientation o;
    EXPECT_TRUE(o.known()) << "the starting orientation is its first reading";
    EXPECT_EQ(o.orientation(), OrientationSource::DEFAULT);
    Changes kept;
    kept.watch(o);
    std::vector<std::pair<double, double>> readings;
    o.onReading(&kept, [&](double x, double y) { readings.emplace_back(x, y); });
    auto dying = std::make_unique<Changes>();
    dying->watch(o);
    Changes removed;
    o.removeHandler(removed.watch(o));

    // The source is already at DEFAULT, so this succeeds and gives a reading but no change.
    EXPECT_TRUE(o.setFromScript("DEFAULT"));
    // From here on the next turn must not call the handler whose owner is gone.
    dying.reset();
    EXPECT_TRUE(o.setFromScript("rotated_left"));
    // A name that is not known returns false and delivers no reading, whichever of the two setters
    // gets it.
    EXPECT_FALSE(o.setFromScript("SIDEWAYS"));
    EXPECT_FALSE(o.setOrientation("sideways"));
    EXPECT_TRUE(o.setFromScript("UPSIDE_DOWN"));

    EXPECT_EQ(kept.seen, (QStringList{"default>rotatedLeft", "rotatedLeft>upsideDown"}));
    EXPECT_TRUE(removed.seen.isEmpty());
    // Three accepted calls give three readings, although only two of them changed the orientation.
    EXPECT_EQ(readings.size(), 3u);
    // Scripted turns give readings that the derivation maps back to the same orientation.
    for (const QString &name : {OrientationSource::DEFAULT, OrientationSource::ROTATED_LEFT,
                                OrientationSource::ROTATED_RIGHT, OrientationSource::UPSIDE_DOWN}) {
        double x, y;
        OrientationSource::readingFor(name, x, y);
        EXPECT_EQ(OrientationSource::fromReading(x, y), name);
    }
}

TEST(Orientation, PhysicalPositionsGoThroughTheAccelerometerRule) {
    // Only a phone on its left side shows the wide table (UPSIDE_DOWN); upright and on its right
    // side are portrait; upside down (ROTATED_RIGHT) changes nothing.
    using P = OrientationSource::Position;
    const std::pair<P, QString> cases[] = {
        {P::Upright, OrientationSource::ROTATED_LEFT},
        {P::LeftSide, OrientationSource::UPSIDE_DOWN},
        {P::RightSide, OrientationSource::DEFAULT},
        {P::UpsideDown, OrientationSource::ROTATED_RIGHT},
    };
    ScriptedOrientation o(P::Upright);
    EXPECT_EQ(o.orientation(), OrientationSource::ROTATED_LEFT);
    for (const auto &[position, orientation] : cases) {
        o.setPosition(position);
        EXPECT_EQ(o.orientation(), orientation);
    }
}

TEST(Orientation, HandlerMayRemoveItselfAndOthersDuringANotification) {
    ScriptedOrientation o;
    Changes a, b;
    // The ids are captured by reference, since each is known only after its registration returns,
    // and idB is assigned after the first handler is already in place.
    OrientationSource::HandlerId idA = 0, idB = 0;
    idA = o.onChange(&a, [&](const QString &, const QString &to) {
        a.seen.append(to);
        o.removeHandler(idA);
        o.removeHandler(idB);
    });
    idB = b.watch(o);
    // This repeats the current orientation, so no handler runs. The next call is the first change:
    // a's handler removes itself and b before b's turn, and the third call then finds neither.
    o.setOrientation(OrientationSource::DEFAULT);
    o.setOrientation(OrientationSource::UPSIDE_DOWN);
    o.setOrientation(OrientationSource::DEFAULT);
    EXPECT_EQ(a.seen, QStringList{"upsideDown"});
    EXPECT_TRUE(b.seen.isEmpty());
}

TEST(Orientation, SensorSourceReadsAnUprightDummyDeviceAsUpright) {
    // Qt's dummy accelerometer stands for a phone held upright; on machines without it this says nothing.
    if (QSensor::sensorsForType(QAccelerometer::sensorType) != QList<QByteArray>{"dummy.accelerometer"})
        GTEST_SKIP() << "no dummy accelerometer here";
    AccelerometerOrientation o;
    Changes ch;
    ch.watch(o);
    int readings = 0;
    o.onReading(&ch, [&](double, double) { ++readings; });
    ASSERT_TRUE(o.supported());
    // qWaitFor keeps processing events while it waits, which lets sensor readings arrive; it gives
    // up after two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readings > 0; }, 2000));
    EXPECT_EQ(o.orientation(), OrientationSource::ROTATED_LEFT) << "upright";
    EXPECT_TRUE(ch.seen.isEmpty()) << "the first reading only sets the start";
}
