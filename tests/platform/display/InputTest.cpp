#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rt;
using Log = std::vector<std::string>;

namespace {

SpritePtr box(const char *name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->setPosition(x, y);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

ShapePtr shape(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->setPosition(x, y);
    s->graphics().beginFill(0x000000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

std::string nameAt(const Stage &stage, double x, double y) {
    InteractiveObject *t = stage.hitTest({x, y});
    if (t == &stage)
        return "stage";
    return t ? t->name().toStdString() : "null";
}

} // namespace

// One scene, many taps: 480x800 stage.
//   back   (0,0 480x800)                      bottom
//   list   (0,100), a rotated layer: rotation 90 about (480, 100), holding row (0,0 200x50) and
//          "flat" (a sprite holding only a shape at 0,60 200x50)
//   scroll (0,400 480x200) masked by the sprite "window" (0,400 480x100); holds "item" (0,0 480x200)
//   ghost  (300,650 100x100) invisible
//   glass  (0,650 100x100) mouseEnabled = false, over "under" (0,650 100x100)
//   card   (200,650 100x100) mouseChildren = false, holding "cardButton" (10,10 50x50)
//   top    (0,0 50x50)                        topmost
class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_shared<Stage>(480, 800);
        stage->addChild(box("back", 0, 0, 480, 800));

        auto list = std::make_shared<Sprite>();
        list->setName("list");
        list->setPosition(480, 100);
        list->setRotation(90);
        list->addChild(box("row", 0, 0, 200, 50));
        auto flat = std::make_shared<Sprite>();
        flat->setName("flat");
        flat->addChild(shape(0, 60, 200, 50));
        list->addChild(flat);
        stage->addChild(list);

        auto scroll = std::make_shared<Sprite>();
        scroll->setName("scroll");
        scroll->setPosition(0, 400);
        scroll->addChild(box("item", 0, 0, 480, 200));
        auto window = box("window", 0, 0, 480, 100);
        scroll->addChild(window); // the mask sits on top of what it clips, as authored clips do
        scroll->setMask(window);
        stage->addChild(scroll);

        auto ghost = box("ghost", 300, 650, 100, 100);
        ghost->setVisible(false);
        stage->addChild(ghost);

        stage->addChild(box("under", 0, 650, 100, 100));
        auto glass = box("glass", 0, 650, 100, 100);
        glass->setMouseEnabled(false);
        stage->addChild(glass);

        auto card = box("card", 200, 650, 100, 100);
        card->addChild(box("cardButton", 10, 10, 50, 50));
        card->setMouseChildren(false);
        stage->addChild(card);

        stage->addChild(box("top", 0, 0, 50, 50));
    }
    std::shared_ptr<Stage> stage;
};

TEST_F(HitTest, TopmostVisibleEnabledObjectUnderThePoint) {
    struct Case {
        double x, y;
        const char *expected;
    } cases[] = {
        {10, 10, "top"},  // z-order: the last added wins
        {60, 10, "back"}, // beside the top box
        // The rotated layer: layer (lx, ly) lies at stage (480 - ly, 100 + lx).
        {470, 150, "row"},  // layer (50, 10)
        {431, 299, "row"},  // layer (199, 49): the row's far corner
        {400, 150, "flat"}, // layer (50, 80): a shape counts for its sprite
        {425, 150, "back"}, // layer (50, 55): the gap between the rows
        {470, 310, "back"}, // layer (210, 10): past the row's end
        {100, 450, "item"}, // inside the mask
        {100, 550, "back"}, // outside the mask: falls to what is below
        {350, 700, "back"}, // invisible: ignored
        {50, 700, "under"}, // mouseEnabled = false passes through
        {230, 680, "card"}, // mouseChildren = false: the container is the target
        {290, 740, "card"},
        {-5, 10, "stage"}, // nothing: the stage itself
    };
    for (const auto &c : cases)
        EXPECT_EQ(nameAt(*stage, c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
}

TEST_F(HitTest, MaskOutsideTheTreeClipsToo) {
    auto s = stage->child<Sprite>("scroll");
    auto loose = shape(0, 400, 480, 60); // never added: its position is in stage coordinates
    s->setMask(loose);
    EXPECT_EQ(nameAt(*stage, 100, 410), "window"); // the old mask is an ordinary child again
    EXPECT_EQ(nameAt(*stage, 100, 480), "back");   // outside the new mask
}

TEST_F(HitTest, BitmapCountsForItsParent) {
    auto holder = std::make_shared<Sprite>();
    holder->setName("holder");
    auto bmp = std::make_shared<Bitmap>(std::make_shared<BitmapData>(40, 40));
    bmp->setPosition(100, 200);
    holder->addChild(bmp);
    stage->addChild(holder);
    EXPECT_EQ(nameAt(*stage, 120, 220), "holder");
    holder->setMouseEnabled(false);
    EXPECT_EQ(nameAt(*stage, 120, 220), "back");
}

// ---- pointer events ----

namespace {

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_shared<Stage>(480, 800);
        panel = box("panel", 0, 0, 400, 400);
        a = box("a", 10, 10, 100, 100);
        b = box("b", 200, 10, 100, 100);
        panel->addChild(a);
        panel->addChild(b);
        stage->addChild(panel);
        for (auto *d : {static_cast<DisplayObject *>(stage.get()), static_cast<DisplayObject *>(panel.get()),
                        static_cast<DisplayObject *>(a.get()), static_cast<DisplayObject *>(b.get())})
            for (const QString &type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::MOUSE_MOVE,
                                        MouseEvent::CLICK, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT})
                d->addEventListener(type, [this, d](Event &e) {
                    auto &me = static_cast<MouseEvent &>(e);
                    if (only.isEmpty() || e.type() == only)
                        log.push_back(tag(d) + " " + e.type().toStdString() + " " +
                                      tag(static_cast<DisplayObject *>(e.target())) + " " +
                                      std::to_string(int(me.localX)) + "," + std::to_string(int(me.localY)));
                });
    }
    std::string tag(DisplayObject *d) { return d == stage.get() ? "stage" : d->name().toStdString(); }
    std::shared_ptr<Stage> stage;
    SpritePtr panel, a, b;
    Log log;
    QString only;
};

} // namespace

TEST_F(PointerTest, PressAndReleaseOnOneObjectClicks) {
    only = MouseEvent::CLICK;
    stage->pointerDown(20, 30);
    stage->pointerUp(25, 35);
    // Bubbles from the target; local coordinates are the target's.
    EXPECT_EQ(log, (Log{"a click a 15,25", "panel click a 15,25", "stage click a 15,25"}));
    EXPECT_FALSE(stage->pointerIsDown());
}

TEST_F(PointerTest, ReleaseElsewhereDoesNotClick) {
    struct Case {
        QPointF down, up;
        Log clicks;
    } cases[] = {
        {{20, 30}, {220, 30}, {}},                                                            // a -> b
        {{20, 30}, {450, 700}, {}},                                                           // a -> stage
        {{150, 300}, {160, 310}, {"panel click panel 160,310", "stage click panel 160,310"}}, // on the panel
        {{450, 700}, {460, 710}, {"stage click stage 460,710"}}, // on the bare stage
    };
    only = MouseEvent::CLICK;
    for (const auto &c : cases) {
        log.clear();
        stage->pointerDown(c.down.x(), c.down.y());
        stage->pointerMove(c.up.x(), c.up.y());
        stage->pointerUp(c.up.x(), c.up.y());
        EXPECT_EQ(log, c.clicks) << "down " << c.down.x() << "," << c.down.y();
    }
}

TEST_F(PointerTest, PressedObjectRemovedBeforeReleaseDoesNotClick) {
    only = MouseEvent::CLICK;
    stage->pointerDown(20, 30);
    panel->removeChild(a);
    stage->pointerUp(20, 30); // released on the panel that was beneath a
    EXPECT_TRUE(log.empty());
    panel->addChild(a); // back in place, but this is a new press-release pair only after a new press
    stage->pointerUp(20, 30);
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerTest, StageHearsMovesAndReleasesThroughBubbling) {
    stage->pointerDown(20, 30);
    log.clear();
    stage->pointerMove(230, 40);
    stage->pointerUp(230, 40);
    EXPECT_EQ(log, (Log{"a rollOut a 220,30", "b rollOver b 30,30", "b mouseMove b 30,30",
                        "panel mouseMove b 30,30", "stage mouseMove b 30,30", "b mouseUp b 30,30",
                        "panel mouseUp b 30,30", "stage mouseUp b 30,30"}));
}

TEST_F(PointerTest, RollOverAndOutSequence) {
    only = "";
    struct Step {
        QPointF at;
        Log expected;
    } steps[] = {
        {{20, 20}, {"panel rollOver panel 20,20", "a rollOver a 10,10"}}, // outermost first
        {{30, 30}, {}},                                                   // still over a
        {{150, 20}, {"a rollOut a 140,10"}},                              // over the panel only
        {{220, 20}, {"b rollOver b 20,10"}},
        {{20, 20}, {"b rollOut b -180,10", "a rollOver a 10,10"}},            // b to a directly
        {{450, 700}, {"a rollOut a 440,690", "panel rollOut panel 450,700"}}, // innermost first
    };
    for (const auto &s : steps) {
        log.clear();
        stage->pointerMove(s.at.x(), s.at.y());
        Log rolls;
        for (const auto &l : log)
            if (l.find(" roll") != std::string::npos)
                rolls.push_back(l);
        EXPECT_EQ(rolls, s.expected) << "at " << s.at.x() << "," << s.at.y();
    }
}

TEST_F(PointerTest, RollOverHandlerThatDropsTheInnerNode) {
    // The outer node's roll-over replaces its child; the dropped child must not be touched afterwards.
    bool destroyed = false;
    struct Doomed : Sprite {
        bool *flag;
        explicit Doomed(bool *f) : flag(f) {}
        ~Doomed() override { *flag = true; }
    };
    auto inner = std::make_shared<Doomed>(&destroyed);
    inner->graphics().beginFill(0);
    inner->graphics().drawRect(0, 0, 10, 10);
    inner->setPosition(0, 500);
    auto outer = std::make_shared<Sprite>();
    outer->addChild(inner);
    stage->addChild(outer);
    outer->addEventListener(MouseEvent::ROLL_OVER, [&](Event &) {
        outer->removeChild(inner);
        inner.reset();
    });
    stage->pointerMove(5, 505);
    EXPECT_TRUE(destroyed);
    stage->pointerMove(5, 600); // and the hover list holds nothing stale
}

TEST_F(PointerTest, ClickHandlerRemovesAndReleasesItsTarget) {
    bool destroyed = false;
    struct Doomed : Sprite {
        bool *flag;
        explicit Doomed(bool *f) : flag(f) {}
        ~Doomed() override { *flag = true; }
    };
    auto btn = std::make_shared<Doomed>(&destroyed);
    btn->graphics().beginFill(0);
    btn->graphics().drawRect(0, 0, 10, 10);
    btn->setPosition(0, 500);
    stage->addChild(btn);
    bool aliveInside = false;
    btn->addEventListener(MouseEvent::CLICK, [&](Event &) {
        stage->removeChild(btn);
        btn.reset();
        aliveInside = !destroyed;
    });
    stage->pointerDown(5, 505);
    stage->pointerUp(5, 505);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
}
