/*
 * Checks how a drawn box is resized and centred in a frame: a table of sizes and methods, a
 * repeated fit and degenerate sizes. The fit changes the box in place, so the tests read the
 * outcome back from its size and position.
 */
#include "platform/display/Sprite.h"
#include "toolkit/components/image/ImageUtils.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace fenmark;

namespace {

std::shared_ptr<rt::Shape> box(double w, double h) {
    auto s = std::make_shared<rt::Shape>();
    s->graphics().beginFill(0x000000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

struct FitCase {
    // Box size first, then frame size.
    double w, h, fw, fh;
    QString method;
    // Expected result. FILL takes the larger ratio: 400 x 200 into 100 x 100 gives max(0.25, 0.5),
    // so 200 x 100 at x = (100 - 200) / 2 = -50.
    double width, height, x, y;
};

TEST(ImageUtilsTest, FitsAndCentresByMethod) {
    const std::vector<FitCase> cases = {
        {400, 200, 100, 100, "FIT", 100, 50, 0, 25},
        {400, 200, 100, 100, "FIT_SCALEUP", 100, 50, 0, 25},
        {400, 200, 100, 100, "FILL", 200, 100, -50, 0},
        {400, 200, 100, 100, "STRETCH", 100, 100, 0, 0},
        {400, 200, 100, 100, "NONE", 400, 200, -150, -50},
        {400, 200, 100, 100, "AUTO", 400, 200, -150, -50},
        {400, 200, 100, 100, "fill", 400, 200, -150, -50}, // unknown texts leave the size alone
        {50, 40, 100, 100, "FIT", 50, 40, 25, 30},
        {50, 40, 100, 100, "FIT_SCALEUP", 100, 80, 0, 10},
        {50, 40, 100, 100, "FILL", 125, 100, -12, 0}, // -12.5 rounds up
        {200, 100, 100.7, 60.2, "FIT_SCALEUP", 100, 50, 0, 5}, // the frame counts as 100 x 60
        {40, 100, 100, 50, "FIT_SCALEUP", 20, 50, 40, 0},
        {40, 100, 100, 50, "FILL", 100, 250, 0, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 into %3x%4 %5").arg(c.w).arg(c.h).arg(c.fw).arg(c.fh).arg(c.method).toStdString());
        auto o = box(c.w, c.h);
        ImageUtils::fitImageToFrame(*o, c.fw, c.fh, c.method);
        EXPECT_NEAR(o->width(), c.width, 1e-9);
        EXPECT_NEAR(o->height(), c.height, 1e-9);
        // Positions are whole pixels and must match exactly; the scaled sizes above get a
        // tolerance.
        EXPECT_EQ(o->x(), c.x);
        EXPECT_EQ(o->y(), c.y);
    }
    auto o = box(400, 200);
    ImageUtils::fitImageToFrame(*o, 100, 100); // default method: AUTO
    EXPECT_EQ(o->width(), 400);
}

TEST(ImageUtilsTest, SecondFitStartsFromTheFirstResult) {
    auto o = box(400, 200);
    ImageUtils::fitImageToFrame(*o, 100, 100, "STRETCH");
    // A fit from the original 400 x 200 would give width 200 and x = 0; from the stretched 100 x
    // 100 it gives 100 and x = (200 - 100) / 2.
    ImageUtils::fitImageToFrame(*o, 200, 100, "FIT_SCALEUP"); // ratio is now 1
    EXPECT_NEAR(o->width(), 100, 1e-9);
    EXPECT_NEAR(o->height(), 100, 1e-9);
    EXPECT_EQ(o->x(), 50);
}

TEST(ImageUtilsTest, DegenerateSizesNeverYieldNaN) {
    // Nothing is drawn, so the size is zero and the centre lands on half the frame.
    auto empty = std::make_shared<rt::Shape>();
    ImageUtils::fitImageToFrame(*empty, 100, 60, "FILL");
    EXPECT_EQ(empty->x(), 50);
    EXPECT_EQ(empty->y(), 30);
    for (double bad : {std::nan(""), -30.0, 0.0}) {
        auto o = box(40, 20);
        ImageUtils::fitImageToFrame(*o, bad, bad, "FIT_SCALEUP");
        EXPECT_FALSE(std::isnan(o->x()));
        EXPECT_FALSE(std::isnan(o->width()));
        EXPECT_FALSE(std::isnan(o->y()));
    }
}

} // namespace
