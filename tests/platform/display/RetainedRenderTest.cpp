// Retained drawing: damage marks, kept bounds, subtree pictures, rows that hold pixels only near the
// screen, kept frames painted again only where they changed, and hit tests that search long lists by position.
#include "platform/display/Bitmap.h"
#include "platform/display/FrameDamage.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/SubtreeCache.h"
#include "platform/events/Event.h"
#include "platform/text/TextField.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace rt;

namespace {

SpritePtr box(quint32 rgb, double x, double y, double w, double h, double alpha = 1) {
    auto s = std::make_shared<Sprite>();
    s->setPosition(x, y);
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

QImage frameOf(const Stage& stage) {
    QImage img(stage.stageWidth(), stage.stageHeight(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    renderTree(stage, p, QTransform());
    return img;
}

// What a row draws: a coloured band with its label.
SpritePtr rowDrawing(int i, double width = 200, double height = 60) {
    auto source = box(i % 2 ? 0xCC2200 : 0x0022CC, 0, 0, width, height);
    auto label = std::make_shared<TextField>();
    label->setText(QStringLiteral("Row %1").arg(i));
    label->setPosition(10, 10);
    source->addChild(label);
    return source;
}

// A flattened row as the lists make them: a picture that draws the row again when wanted.
SpritePtr retainedRow(int i, double width = 200, double height = 60) {
    auto data = std::make_shared<BitmapData>(int(width), int(height), true, 0);
    data->drawRetained([i, width, height] { return rowDrawing(i, width, height); },
                       dumpTree(*rowDrawing(i, width, height)));
    auto row = std::make_shared<Sprite>();
    row->addChild(std::make_shared<Bitmap>(data, true));
    row->setY(i * height);
    return row;
}

const BitmapData& pictureOf(const DisplayObjectContainer& list, int row) {
    auto r = std::static_pointer_cast<DisplayObjectContainer>(list.getChildAt(row));
    return *std::static_pointer_cast<Bitmap>(r->getChildAt(0))->bitmapData();
}

} // namespace

TEST(Damage, WhatChangesThePictureMarksTheStageAndNothingElseDoes) {
    struct Case {
        const char* what;
        std::function<void(Stage&, Sprite&, TextField&, Sprite& detached)> change;
        bool damages;
    };
    const Case cases[] = {
        {"x set to what it is", [](Stage&, Sprite& s, TextField&, Sprite&) { s.setX(s.x()); }, false},
        {"x moved", [](Stage&, Sprite& s, TextField&, Sprite&) { s.setX(s.x() + 1); }, true},
        {"alpha", [](Stage&, Sprite& s, TextField&, Sprite&) { s.setAlpha(0.5); }, true},
        {"hidden", [](Stage&, Sprite& s, TextField&, Sprite&) { s.setVisible(false); }, true},
        {"rotation", [](Stage&, Sprite& s, TextField&, Sprite&) { s.setRotation(10); }, true},
        {"width", [](Stage&, Sprite& s, TextField&, Sprite&) { s.setWidth(77); }, true},
        {"drawing", [](Stage&, Sprite& s, TextField&, Sprite&) { s.graphics().clear(); }, true},
        {"text", [](Stage&, Sprite&, TextField& t, Sprite&) { t.setText(QStringLiteral("new")); }, true},
        {"text box", [](Stage&, Sprite&, TextField& t, Sprite&) { t.setBackground(true); }, true},
        {"child added", [](Stage&, Sprite& s, TextField&, Sprite&) { s.addChild(box(0, 0, 0, 5, 5)); }, true},
        {"child removed", [](Stage&, Sprite& s, TextField& t, Sprite&) { s.removeChild(&t); }, true},
        {"property", [](Stage&, Sprite& s, TextField&, Sprite&) { s.setProp("type", "row"); }, false},
        {"name", [](Stage&, Sprite& s, TextField&, Sprite&) { s.setName("renamed"); }, false},
        {"off the tree", [](Stage&, Sprite&, TextField&, Sprite& d) { d.setX(40); d.graphics().clear(); }, false},
        {"joins the tree", [](Stage& st, Sprite&, TextField&, Sprite& d) { st.addChild(d.sharedDisplay()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(200, 200);
        auto s = box(0x00FF00, 10, 10, 50, 50);
        auto t = std::make_shared<TextField>();
        t->setText(QStringLiteral("old"));
        s->addChild(t);
        stage.addChild(s);
        auto detached = box(0xFF0000, 0, 0, 20, 20);
        frameOf(stage);
        stage.markPainted();
        ASSERT_FALSE(stage.damaged());
        c.change(stage, *s, *t, *detached);
        EXPECT_EQ(stage.damaged(), c.damages);
    }
}

TEST(KeptBounds, FollowEveryChangeBelowThem) {
    Stage stage(400, 400);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto leaf = box(0, 0, 0, 10, 10);
    inner->addChild(leaf);
    outer->addChild(inner);
    stage.addChild(outer);
    auto bounds = [&] { return outer->getBounds(outer.get()); };
    EXPECT_EQ(bounds(), QRectF(0, 0, 10, 10));
    leaf->setPosition(5, 5);
    EXPECT_EQ(bounds(), QRectF(5, 5, 10, 10));
    inner->setScaleX(2);
    EXPECT_EQ(bounds(), QRectF(10, 5, 20, 10));
    leaf->graphics().beginFill(0x111111);
    leaf->graphics().drawRect(0, 0, 30, 30);
    leaf->graphics().endFill();
    EXPECT_EQ(bounds(), QRectF(10, 5, 60, 30));
    auto text = std::make_shared<TextField>();
    text->setPosition(0, 100);
    inner->addChild(text);
    text->setHeight(20);
    text->setWidth(50);
    EXPECT_EQ(bounds(), QRectF(0, 5, 100, 115));
    inner->removeChild(text.get());
    EXPECT_EQ(bounds(), QRectF(10, 5, 60, 30));
    // Concatenated transforms follow a move of any ancestor.
    EXPECT_EQ(leaf->localToGlobal({0, 0}), QPointF(10, 5));
    outer->setPosition(100, 0);
    EXPECT_EQ(leaf->localToGlobal({0, 0}), QPointF(110, 5));
    EXPECT_EQ(leaf->globalToLocal({110, 5}), QPointF(0, 0));
    stage.removeChild(outer.get());
    auto holder = box(0, 0, 50, 1, 1);
    stage.addChild(holder);
    holder->addChild(outer); // a new parent, so a new chain
    EXPECT_EQ(leaf->localToGlobal({0, 0}), QPointF(110, 55));
}

TEST(SubtreeCache, BlitsWhatADirectPaintShowsAndFollowsChanges) {
    // A gradient background with a faint shine over it, as the shell's.
    auto scene = [](bool cached) {
        auto stage = std::make_shared<Stage>(120, 120);
        auto bg = std::make_shared<Sprite>();
        bg->graphics().beginGradientFill(0x0B4D2C, 0x052414);
        bg->graphics().drawRect(0, 0, 120, 120);
        bg->graphics().endFill();
        auto shine = box(0xFFE9A0, 10.5, 0, 30, 120, 0.08);
        shine->setRotation(12);
        bg->addChild(shine);
        bg->setCacheAsBitmap(cached);
        stage->addChild(bg);
        return std::make_pair(stage, bg);
    };
    auto [plain, plainBg] = scene(false);
    auto [kept, keptBg] = scene(true);
    const QImage expected = frameOf(*plain);
    for (int frame = 0; frame < 3; ++frame) // painted, then cached, then blitted
        EXPECT_EQ(frameOf(*kept), expected) << "frame " << frame;
    EXPECT_TRUE(keptBg->subtreeCache().holdsPixels());

    // A change inside shows at once; a whole-pixel move of the cached node keeps its picture.
    std::static_pointer_cast<Sprite>(keptBg->getChildAt(0))->setAlpha(0.5);
    std::static_pointer_cast<Sprite>(plainBg->getChildAt(0))->setAlpha(0.5);
    EXPECT_EQ(frameOf(*kept), frameOf(*plain));
    frameOf(*kept);
    keptBg->setPosition(7, 3);
    plainBg->setPosition(7, 3);
    EXPECT_EQ(frameOf(*kept), frameOf(*plain));
}

TEST(SubtreeCache, ABackgroundOverTheWholeFrameNeedsNoFillAndItsOverhangIsKeptWhenItComesIntoView) {
    // An opaque background taller than the stage, its lower end translucent and first out of sight
    // (flat colours: a gradient drawn at another whole-pixel offset may differ in its last bit).
    auto scene = [](bool cached) {
        auto stage = std::make_shared<Stage>(100, 100);
        auto bg = box(0x0B4D2C, 0, -30, 100, 160);
        bg->graphics().beginFill(0x052414);
        bg->graphics().drawRect(0, 40, 100, 70);
        bg->graphics().endFill();
        bg->graphics().beginFill(0xFFE9A0, 0.3);
        bg->graphics().drawRect(0, 160, 100, 20);
        bg->graphics().endFill();
        bg->setCacheAsBitmap(cached);
        stage->addChild(bg);
        stage->addChild(box(0xCC2200, 20, 20, 10, 10, 0.5));
        return std::make_pair(stage, bg);
    };
    auto [plain, plainBg] = scene(false);
    auto [kept, keptBg] = scene(true);
    // Frames painted over what the last one left (here: red), as the window's.
    QImage frame(100, 100, QImage::Format_ARGB32_Premultiplied);
    auto paintFrame = [&frame](const Stage& stage) {
        frame.fill(Qt::red);
        QPainter p(&frame);
        renderFrame(stage, p, QTransform(), Qt::white);
        return frame;
    };
    for (int i = 0; i < 3; ++i) // painted, then cached, then blitted with no fill under it
        EXPECT_EQ(paintFrame(*kept), frameOf(*plain)) << "frame " << i;
    for (const double y : {-60.0, -20.0, -75.0, 0.0}) { // the translucent end shows, then hides again
        keptBg->setY(y);
        plainBg->setY(y);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(paintFrame(*kept), frameOf(*plain)) << "at y " << y << ", frame " << i;
    }
    EXPECT_TRUE(keptBg->subtreeCache().holdsPixels());
}

TEST(RetainedBitmaps, OnlyRowsNearTheScreenHoldPixelsAndTheyShowWhatWasDrawn) {
    Stage stage(200, 600);
    auto list = std::make_shared<Sprite>();
    for (int i = 0; i < 500; ++i)
        list->addChild(retainedRow(i));
    stage.addChild(list);
    EXPECT_EQ(BitmapData::retainedWithPixels(), 0u); // none before a frame wants them

    const QImage first = frameOf(stage);
    // Ten rows seen, ten a screen below kept; nothing else.
    EXPECT_EQ(BitmapData::retainedWithPixels(), 20u);
    EXPECT_TRUE(pictureOf(*list, 0).holdsPixels());
    EXPECT_TRUE(pictureOf(*list, 19).holdsPixels());
    EXPECT_FALSE(pictureOf(*list, 20).holdsPixels());
    EXPECT_FALSE(pictureOf(*list, 499).holdsPixels());

    // The pictures are those an eager flattening makes.
    auto eager = std::make_shared<Sprite>();
    for (int i = 0; i < 10; ++i) {
        auto data = std::make_shared<BitmapData>(200, 60, true, 0);
        data->draw(*rowDrawing(i));
        auto bm = std::make_shared<Bitmap>(data, true);
        bm->setY(i * 60);
        eager->addChild(bm);
    }
    Stage eagerStage(200, 600);
    eagerStage.addChild(eager);
    EXPECT_EQ(first, frameOf(eagerStage));
    EXPECT_TRUE(pictureOf(*list, 3).drawnFrom().contains(QStringLiteral("text=\"Row 3\"")));

    // Scrolled far down: the rows met are drawn again, those left behind give their pixels back.
    list->setY(-250 * 60);
    frameOf(stage);
    EXPECT_FALSE(pictureOf(*list, 0).holdsPixels());
    EXPECT_TRUE(pictureOf(*list, 250).holdsPixels());
    EXPECT_TRUE(pictureOf(*list, 240).holdsPixels()); // a screen above is kept too
    EXPECT_LE(BitmapData::retainedWithPixels(), 31u);

    // A hidden list holds none.
    list->setVisible(false);
    frameOf(stage);
    EXPECT_EQ(BitmapData::retainedWithPixels(), 0u);
}

TEST(FadedPictures, DimmedRowsBlitTheSamePixelsFromAFadedCopy) {
    // Dimmed rows at alphas whose constant blend rounds in different ways, some half a pixel off the
    // grid; the first frame blends them at the painter's opacity, the next ones from faded copies.
    const double alphas[] = {0.5, 0.3, 0.01, 0.999, 0.123, 0.75};
    auto scene = [&](double shift) {
        auto stage = std::make_shared<Stage>(200, 600);
        auto list = std::make_shared<Sprite>();
        for (int i = 0; i < 200; ++i) {
            auto row = retainedRow(i, 200, 60);
            row->setAlpha(alphas[i % 6]);
            row->setX(i % 2 ? 0.5 : 0);
            list->addChild(row);
        }
        list->setY(shift);
        stage->addChild(list);
        return std::make_pair(stage, list);
    };
    auto [stage, list] = scene(0);
    const QImage blended = frameOf(*stage);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(frameOf(*stage), blended) << "frame " << frame;
    for (int row = 0; row < 6; ++row)
        EXPECT_TRUE(pictureOf(*list, row).holdsFadedCopy()) << row;

    // Scrolled on: rows that left the screen give their copies back with their pixels; those met show
    // what a first blend of them shows.
    const double far = -100 * 60 + 0.5;
    list->setY(far);
    frameOf(*stage);
    const QImage scrolled = frameOf(*stage);
    EXPECT_FALSE(pictureOf(*list, 0).holdsFadedCopy());
    EXPECT_FALSE(pictureOf(*list, 0).holdsPixels());
    EXPECT_TRUE(pictureOf(*list, 100).holdsFadedCopy());
    EXPECT_EQ(scrolled, frameOf(*scene(far).first));

    // A fade changes the alpha every frame and keeps no copy.
    for (int frame = 1; frame <= 3; ++frame) {
        list->setAlpha(1 - 0.2 * frame);
        auto [fresh, freshList] = scene(far);
        freshList->setAlpha(1 - 0.2 * frame);
        EXPECT_EQ(frameOf(*stage), frameOf(*fresh)) << "fade frame " << frame;
        EXPECT_FALSE(pictureOf(*list, 100).holdsFadedCopy());
    }
    // Pictures drawn over show at once, not their old copies.
    list->setAlpha(1);
    frameOf(*stage);
    auto edit = [](const Sprite& l) {
        auto r = std::static_pointer_cast<DisplayObjectContainer>(l.getChildAt(101));
        std::static_pointer_cast<Bitmap>(r->getChildAt(0))->bitmapData()->fillRect(QRect(0, 0, 50, 20), 0x80FF0000);
    };
    edit(*list);
    auto [fresh, freshList] = scene(far);
    edit(*freshList);
    EXPECT_EQ(frameOf(*stage), frameOf(*fresh));
}

TEST(FadedPictures, AKeptSubtreeAtAConstantAlphaBlitsTheSamePixelsFromAFadedCopy) {
    Stage stage(120, 120);
    auto badge = box(0xFFE9A0, 20.5, 20, 60, 40, 0.6);
    badge->addChild(box(0x123456, 5, 5, 20, 20));
    badge->setCacheAsBitmap(true);
    badge->setAlpha(0.3);
    stage.addChild(badge);
    frameOf(stage); // painted, then kept and blended at the painter's opacity
    const QImage blended = frameOf(stage);
    EXPECT_FALSE(badge->subtreeCache().holdsFadedCopy());
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(frameOf(stage), blended) << "frame " << frame;
    EXPECT_TRUE(badge->subtreeCache().holdsFadedCopy());
    // A change inside makes a new picture and drops the copy of the old one.
    std::static_pointer_cast<Sprite>(badge->getChildAt(0))->setAlpha(0.5);
    frameOf(stage);
    EXPECT_FALSE(badge->subtreeCache().holdsFadedCopy());
}

TEST(HitTestSearch, LongListsAreSearchedByPositionAndOverlapsStillFindTheTopmost) {
    Stage stage(200, 600);
    auto list = std::make_shared<Sprite>();
    for (int i = 0; i < 2000; ++i) {
        auto row = box(0x123456, 0, i * 30, 200, 30);
        row->setName(QString::number(i));
        list->addChild(row);
    }
    list->setY(-1500 * 30);
    stage.addChild(list);
    EXPECT_EQ(stage.hitTest({100, 15})->name(), QStringLiteral("1500"));
    EXPECT_EQ(stage.hitTest({100, 599})->name(), QStringLiteral("1519"));
    // On the seam between two rows the lower one is hit, as a walk of every row finds it.
    EXPECT_EQ(stage.hitTest({100, 30})->name(), QStringLiteral("1501"));
    // A row moved over another (the stack is out of order now): the topmost one wins.
    list->getChildAt(1990)->setY(1501 * 30);
    EXPECT_EQ(stage.hitTest({100, 45})->name(), QStringLiteral("1990"));
    EXPECT_EQ(stage.hitTest({100, 75})->name(), QStringLiteral("1502"));
}

TEST(HitTestSearch, ATextFieldThatTakesNoMouseCountsForItsContainer) {
    Stage stage(400, 400);
    auto page = std::make_shared<Sprite>();
    page->setName("page");
    auto body = std::make_shared<TextField>();
    body->setName("body");
    body->setText(QStringLiteral("Long text of the page"));
    body->setWidth(300);
    body->setHeight(200);
    body->setMouseEnabled(false);
    page->addChild(body);
    stage.addChild(page);
    EXPECT_EQ(stage.hitTest({150, 100})->name(), QStringLiteral("page"));
    body->setMouseEnabled(true);
    EXPECT_EQ(stage.hitTest({150, 100})->name(), QStringLiteral("body"));
    // A page that takes no mouse itself lets the press through.
    body->setMouseEnabled(false);
    page->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTest({150, 100}), &stage);
}

TEST(PointerCapture, ADraggingOwnerGetsTheMovesWithoutAHitTest) {
    Stage stage(400, 400);
    auto list = box(0x00FF00, 0, 0, 400, 200);
    list->setName("list");
    auto other = box(0xFF0000, 0, 200, 400, 200);
    other->setName("other");
    stage.addChild(list);
    stage.addChild(other);
    std::vector<QString> targets;
    int overs = 0;
    stage.addEventListener(MouseEvent::MOUSE_MOVE, [&](Event& e) {
        targets.push_back(dynamic_cast<DisplayObject*>(e.target())->name());
    });
    other->addEventListener(MouseEvent::ROLL_OVER, [&](Event&) { ++overs; });
    stage.pointerDown(10, 10);
    stage.capturePointer(list.get());
    stage.pointerMove(10, 300); // over "other"
    stage.pointerUp(10, 300);   // the finger lifted: the capture ends
    stage.pointerMove(10, 310);
    EXPECT_EQ(targets, (std::vector<QString>{QStringLiteral("list"), QStringLiteral("other")}));
    EXPECT_EQ(overs, 1); // heard at the release, not during the drag
}

namespace {

std::shared_ptr<BitmapData> solid(int w, int h, quint32 argb) { return std::make_shared<BitmapData>(w, h, true, argb); }

// A page as the app's: a kept background, a header, a masked list of retained rows that scrolls, a
// picture that is replaced (a video frame), a label.
struct Page {
    Page() {
        auto bg = box(0x0B4D2C, 0, 0, 200, 300);
        bg->setCacheAsBitmap(true);
        stage.addChild(bg);
        header = box(0xE0E0E0, 0, 0, 200, 40, 0.9);
        label = std::make_shared<TextField>();
        label->setText(QStringLiteral("Leader"));
        label->setPosition(10, 10);
        header->addChild(label);
        stage.addChild(header);
        list = std::make_shared<Sprite>();
        list->setPosition(0, 50);
        rows = std::make_shared<Sprite>();
        for (int i = 0; i < 40; ++i) {
            auto data = std::make_shared<BitmapData>(180, 30, true, 0);
            data->drawRetained([i] { return box(i % 2 ? 0xCC2200 : 0x0022CC, 0, 0, 180, 30, 0.8); },
                               QStringLiteral("row %1").arg(i));
            auto row = std::make_shared<Sprite>();
            row->addChild(std::make_shared<Bitmap>(data));
            row->setPosition(10, i * 30);
            rows->addChild(row);
        }
        list->addChild(rows);
        mask = box(0, 0, 0, 200, 180);
        list->addChild(mask);
        rows->setMask(mask);
        stage.addChild(list);
        video = std::make_shared<Bitmap>(solid(40, 30, 0xFF0000FF));
        video->setPosition(150, 250);
        stage.addChild(video);
    }
    Stage stage{200, 300};
    SpritePtr header, list, rows, mask;
    std::shared_ptr<TextField> label;
    std::shared_ptr<Bitmap> video;
};

} // namespace

// A kept frame painted again only where FrameDamage finds a change must show what a whole new frame
// shows, after every kind of change.
TEST(FrameDamage, AKeptFramePaintedWhereItChangedShowsWhatAWholeFrameShows) {
    Page page;
    FrameDamage damage;
    QImage kept(200, 300, QImage::Format_ARGB32_Premultiplied);
    kept.fill(Qt::magenta);
    auto paintKept = [&] {
        const QRect area = damage.collect(page.stage, QTransform(), kept.size());
        if (!area.isEmpty()) {
            QPainter p(&kept);
            renderFrame(page.stage, p, QTransform(), Qt::white, area);
        }
        return area;
    };
    EXPECT_EQ(paintKept(), QRect(0, 0, 200, 300)) << "the first frame is painted whole";
    paintKept();
    EXPECT_TRUE(paintKept().isEmpty()) << "nothing changed";

    struct Step {
        const char* what;
        std::function<void(Page&)> change;
        bool part = true; // only part of the frame is painted again
    };
    const Step steps[] = {
        {"the list scrolls", [](Page& p) { p.rows->setY(-37.5); }},
        {"it scrolls on", [](Page& p) { p.rows->setY(-300); }},
        {"a row dims", [](Page& p) { p.rows->getChildAt(12)->setAlpha(0.5); }},
        {"a row hides", [](Page& p) { p.rows->getChildAt(13)->setVisible(false); }},
        {"a row is removed", [](Page& p) { p.rows->removeChildAt(14); }},
        {"the label changes", [](Page& p) { p.label->setText(QStringLiteral("Leaderboard")); }},
        {"the header is drawn again", [](Page& p) {
             p.header->graphics().clear();
             p.header->graphics().beginFill(0x303030);
             p.header->graphics().drawRect(0, 0, 200, 30);
             p.header->graphics().endFill();
         }},
        {"the mask grows", [](Page& p) { p.mask->setHeight(220); }},
        {"the mask moves", [](Page& p) { p.mask->setY(-20); }},
        {"a new video frame", [](Page& p) { p.video->setBitmapData(solid(40, 30, 0xFF00FF00)); }},
        {"the video moves and turns", [](Page& p) {
             p.video->setPosition(20, 240);
             p.video->setRotation(10);
         }},
        // (The list's box holds all its rows, cut off or not: it is all of the frame.)
        {"the list hides", [](Page& p) { p.list->setVisible(false); }, false},
        {"and shows again", [](Page& p) { p.list->setVisible(true); }, false},
        {"a box is added in the header", [](Page& p) { p.header->addChildAt(box(0xFFFF00, 50, 20, 30, 30), 0); }},
    };
    for (const auto& step : steps) {
        step.change(page);
        const QRect area = paintKept();
        EXPECT_FALSE(area.isEmpty()) << step.what;
        if (step.part) {
            EXPECT_NE(area, QRect(0, 0, 200, 300)) << step.what << ": only part of the frame";
        }
        EXPECT_EQ(kept, page.stage.render()) << step.what;
        paintKept(); // the kept background settles into its cache
        EXPECT_EQ(kept, page.stage.render()) << step.what << ", a frame later";
    }
}
