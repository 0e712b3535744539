#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

SpritePtr rect(double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

void expectNear(QPointF got, QPointF want, const char *what) {
    EXPECT_NEAR(got.x(), want.x(), 1e-9) << what;
    EXPECT_NEAR(got.y(), want.y(), 1e-9) << what;
}

} // namespace

TEST(Geometry, RotationIsDegreesNormalised) {
    struct Case {
        double in, out;
    } cases[] = {{0, 0},     {90, 90},  {180, 180}, {-180, 180}, {270, -90},
                 {-270, 90}, {450, 90}, {720, 0},   {-45, -45},  {1000, -80}};
    auto s = rect(0, 0, 10, 10);
    for (const auto &c : cases) {
        s->setRotation(c.in);
        EXPECT_NEAR(s->rotation(), c.out, 1e-9) << "set " << c.in;
    }
    s->setRotation(30);
    s->setRotation(std::nan(""));
    EXPECT_EQ(s->rotation(), 30); // a NaN is not taken
}

TEST(Geometry, WidthAndHeightReadBoundsInTheParentsSpace) {
    struct Case {
        const char *name;
        double rotation, scaleX, scaleY, width, height;
    } cases[] = {
        {"plain", 0, 1, 1, 40, 20},
        {"scaled", 0, 2, 0.5, 80, 10},
        {"negative scale", 0, -1, 1, 40, 20},
        {"rotated 90 swaps", 90, 1, 1, 20, 40},
        {"rotated -90 and scaled", -90, 2, 3, 60, 80},
        {"rotated 180", 180, 1, 1, 40, 20},
        {"rotated 45", 45, 1, 1, 60 / std::sqrt(2.0), 60 / std::sqrt(2.0)},
    };
    for (const auto &c : cases) {
        auto s = rect(5, 5, 40, 20); // the drawing's offset does not count, only its size
        s->setRotation(c.rotation);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        EXPECT_NEAR(s->width(), c.width, 1e-9) << c.name;
        EXPECT_NEAR(s->height(), c.height, 1e-9) << c.name;
    }
}

TEST(Geometry, WritingWidthAndHeightScales) {
    auto s = rect(0, 0, 40, 20);
    s->setWidth(100);
    s->setHeight(10);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(s->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(s->width(), 100);
    EXPECT_DOUBLE_EQ(s->height(), 10);

    // A container's size is that of its children, in its parent's space.
    auto box = std::make_shared<Sprite>();
    auto kid = rect(0, 0, 10, 10);
    kid->setPosition(30, 0);
    box->addChild(rect(0, 0, 10, 10));
    box->addChild(kid);
    EXPECT_DOUBLE_EQ(box->width(), 40);
    box->setWidth(80);
    EXPECT_DOUBLE_EQ(box->scaleX(), 2);
    EXPECT_DOUBLE_EQ(kid->scaleX(), 1); // the children keep theirs

    // An empty object cannot be sized; non-finite sizes are not taken.
    auto empty = std::make_shared<Sprite>();
    empty->setWidth(50);
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(empty->scaleX(), 1);
    s->setWidth(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(s->width(), 100);
}

TEST(Geometry, MaskedObjectsReportTheirUnmaskedSize) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto content = rect(0, 0, 100, 300);
    auto m = rect(0, 0, 100, 50);
    stage->addChild(content);
    stage->addChild(m);
    content->setMask(m);
    EXPECT_DOUBLE_EQ(content->height(), 300);
    EXPECT_DOUBLE_EQ(content->getBounds(stage.get()).height(), 300);
}

TEST(Geometry, AlphaVisibleAndPositionAreStored) {
    auto s = rect(0, 0, 1, 1);
    s->setPosition(12.5, -3);
    s->setAlpha(0.25);
    s->setVisible(false);
    EXPECT_EQ(s->x(), 12.5);
    EXPECT_EQ(s->y(), -3);
    EXPECT_EQ(s->alpha(), 0.25);
    EXPECT_FALSE(s->visible());
    // Hiding does not change the size.
    EXPECT_DOUBLE_EQ(s->width(), 1);
}

TEST(Geometry, LocalAndGlobalThroughNestedRotatedScaledParents) {
    auto stage = std::make_shared<Stage>(480, 800);
    // A layer turned a quarter about (480, 0), as the app turns the screen.
    auto layer = std::make_shared<Sprite>();
    layer->setPosition(480, 0);
    layer->setRotation(90);
    auto panel = std::make_shared<Sprite>();
    panel->setPosition(100, 50);
    panel->setScaleX(2);
    panel->setScaleY(0.5);
    auto item = rect(0, 0, 10, 10);
    item->setPosition(10, 20);
    item->setRotation(-90);
    stage->addChild(layer);
    layer->addChild(panel);
    panel->addChild(item);

    // layer: (x, y) -> (480 - y, x); panel: (x, y) -> (100 + 2x, 50 + y/2); item: (x, y) -> (10 + y, 20 - x).
    struct Case {
        QPointF local, global;
    } cases[] = {
        {{0, 0}, {480 - (50 + 10), 100 + 2 * 10}}, // item origin -> panel (10,20) -> layer (120,60)
        {{4, 0}, {480 - (50 + 8), 100 + 2 * 10}},  // item (4,0) -> panel (10,16) -> layer (120,58)
        {{0, 6}, {480 - (50 + 10), 100 + 2 * 16}}, // item (0,6) -> panel (16,20) -> layer (132,60)
    };
    for (const auto &c : cases) {
        expectNear(item->localToGlobal(c.local), c.global, "localToGlobal");
        expectNear(item->globalToLocal(c.global), c.local, "globalToLocal");
    }
    expectNear(panel->localToGlobal({0, 0}), {430, 100}, "panel origin");

    // Bounds in another node's space go through both chains.
    QRectF inLayer = item->getBounds(layer.get());
    EXPECT_NEAR(inLayer.left(), 120, 1e-9);
    EXPECT_NEAR(inLayer.top(), 55, 1e-9);
    EXPECT_NEAR(inLayer.width(), 20, 1e-9);
    EXPECT_NEAR(inLayer.height(), 5, 1e-9);
}

TEST(Geometry, PointerPositionInAnyNodesCoordinates) {
    auto stage = std::make_shared<Stage>(480, 800);
    auto layer = std::make_shared<Sprite>();
    layer->setPosition(480, 0);
    layer->setRotation(90);
    layer->setScaleX(2);
    stage->addChild(layer);
    stage->pointerMove(470, 40);
    // The layer maps (x, y) to (480 - y, 2x): stage (470, 40) is layer (20, 10).
    EXPECT_NEAR(layer->mouseX(), 20, 1e-9);
    EXPECT_NEAR(layer->mouseY(), 10, 1e-9);
    EXPECT_NEAR(stage->mouseX(), 470, 1e-9);
    auto off = std::make_shared<Sprite>();
    EXPECT_EQ(off->mouseX(), 0); // off the stage there is no pointer
}
