#include "platform/device/AccelerometerOrientation.h"
#include "platform/device/ScriptedOrientation.h"

#include <QAccelerometer>
#include <QTest>
#include <gtest/gtest.h>

using namespace rt;

namespace {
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
    const std::vector<Case> cases = {
        {{{-0.9, 0.1}, {0.9, 0.1}}, {"default>upsideDown"}, "upsideDown"},
        {{{0.1, 0.9}, {0.1, 0.9}, {0.1, 0.9}}, {}, "rotatedLeft"},
        {{{0.5, -0.5}}, {}, "rotatedRight"},
        {{{0.5, 0.5}, {-0.2, -0.8}, {-0.8, -0.2}},
         {"rotatedLeft>rotatedRight", "rotatedRight>default"},
         "default"},
    };
    for (const Case &c : cases) {
        ScriptedOrientation o;
        Changes ch;
        ch.watch(o);
        EXPECT_FALSE(o.known());
        for (auto [x, y] : c.readings)
            o.feedReading(x, y);
        EXPECT_EQ(ch.seen, c.changes);
        EXPECT_EQ(o.orientation(), c.last);
    }
}

TEST(Orientation, ScriptNamesKeysAndHandlerLifetimes) {
    ScriptedOrientation o;
    Changes kept;
    kept.watch(o);
    std::vector<std::pair<double, double>> readings;
    o.onReading(&kept, [&](double x, double y) { readings.emplace_back(x, y); });
    auto dying = std::make_unique<Changes>();
    dying->watch(o);
    Changes removed;
    o.removeHandler(removed.watch(o));

    EXPECT_TRUE(o.setFromScript("DEFAULT"));
    dying.reset();
    EXPECT_TRUE(o.setFromScript("rotated_left"));
    EXPECT_FALSE(o.setFromScript("SIDEWAYS"));
    EXPECT_FALSE(o.setOrientation("sideways"));
    EXPECT_TRUE(o.handleKey(Qt::Key_Down));
    EXPECT_TRUE(o.handleKey(Qt::Key_Right));
    EXPECT_FALSE(o.handleKey(Qt::Key_A));
    EXPECT_TRUE(o.handleKey(Qt::Key_Up));

    EXPECT_EQ(kept.seen, (QStringList{"default>rotatedLeft", "rotatedLeft>upsideDown",
                                      "upsideDown>rotatedRight", "rotatedRight>default"}));
    EXPECT_TRUE(removed.seen.isEmpty());
    EXPECT_EQ(readings.size(), 5u);
    // Scripted turns give readings that the derivation maps back to the same orientation.
    for (const QString &name : {OrientationSource::DEFAULT, OrientationSource::ROTATED_LEFT,
                                OrientationSource::ROTATED_RIGHT, OrientationSource::UPSIDE_DOWN}) {
        double x, y;
        OrientationSource::readingFor(name, x, y);
        EXPECT_EQ(OrientationSource::fromReading(x, y), name);
    }
}

TEST(Orientation, HandlerMayRemoveItselfAndOthersDuringANotification) {
    ScriptedOrientation o;
    Changes a, b;
    OrientationSource::HandlerId idA = 0, idB = 0;
    idA = o.onChange(&a, [&](const QString &, const QString &to) {
        a.seen.append(to);
        o.removeHandler(idA);
        o.removeHandler(idB);
    });
    idB = b.watch(o);
    o.setOrientation(OrientationSource::DEFAULT);
    o.setOrientation(OrientationSource::UPSIDE_DOWN);
    o.setOrientation(OrientationSource::DEFAULT);
    EXPECT_EQ(a.seen, QStringList{"upsideDown"});
    EXPECT_TRUE(b.seen.isEmpty());
}

TEST(Orientation, SensorSourceReadsAnUprightDummyDeviceAsDefault) {
    // Qt's dummy accelerometer stands for a phone held upright; on machines without it this says nothing.
    if (QSensor::sensorsForType(QAccelerometer::sensorType) != QList<QByteArray>{"dummy.accelerometer"})
        GTEST_SKIP() << "no dummy accelerometer here";
    AccelerometerOrientation o;
    Changes ch;
    ch.watch(o);
    int readings = 0;
    o.onReading(&ch, [&](double, double) { ++readings; });
    ASSERT_TRUE(o.supported());
    EXPECT_TRUE(QTest::qWaitFor([&] { return readings > 0; }, 2000));
    EXPECT_EQ(o.orientation(), OrientationSource::DEFAULT);
    EXPECT_TRUE(ch.seen.isEmpty()) << "the first reading only sets the start";
}
