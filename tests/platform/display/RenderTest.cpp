/*
 * Paints small display trees, through BitmapData::draw or Stage::render, and reads single pixels
 * back to check transforms, alpha, masks and tints. Probe points lie inside flat-coloured areas,
 * so most colours can be compared exactly; blended or unmultiplied values get a small tolerance.
 * The last two tests check the text of dumpTree instead, including the dump a bitmap keeps of the
 * tree it was drawn from.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// The rectangle starts at the sprite's own origin and the offset goes into its position, so the
// square covers x to x + size in its parent's coordinates.
SpritePtr square(quint32 rgb, double x, double y, double size, const char *name = "") {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->setPosition(x, y);
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, size, size);
    s->graphics().endFill();
    return s;
}

// Opaque pixels as 0xRRGGBB; anything not fully opaque is shown with its alpha.
quint32 px(const BitmapData &bd, int x, int y) {
    return bd.getPixel32(x, y);
}
// QImage::pixel gives 0xAARRGGBB as well, so opaque red reads 0xFFFF0000 from a rendered stage and
// from a BitmapData alike.
quint32 px(const QImage &img, int x, int y) {
    return img.pixel(x, y);
}

} // namespace

TEST(BitmapDraw, IgnoresTheSourcesOwnTransformAndClipsToItsSize) {
    auto src = std::make_shared<Sprite>();
    // Each of these settings would show if draw applied it: the position alone would put
    // everything outside the 20x20 bitmap, and the alpha would leave no pixel opaque.
    src->setPosition(300, 200);
    src->setScaleX(3);
    src->setRotation(45);
    src->setAlpha(0.2);
    src->addChild(square(0xFF0000, 0, 0, 10));
    src->addChild(square(0x0000FF, 10, 0, 30)); // reaches past the bitmap's right and bottom edges
    auto stage = std::make_shared<Stage>(480, 800);
    stage->addChild(src);

    BitmapData bd(20, 20, true, 0x00000000);
    bd.draw(*src);
    EXPECT_EQ(bd.width(), 20);
    EXPECT_EQ(bd.height(), 20);
    EXPECT_EQ(px(bd, 5, 5), 0xFFFF0000u); // at the source's own origin, unscaled, unrotated, opaque
    EXPECT_EQ(px(bd, 15, 5), 0xFF0000FFu);
    EXPECT_EQ(px(bd, 19, 19), 0xFF0000FFu); // cut at the edge
    // Below the red square, which ends at y 10, and left of the blue one, which starts at x 10.
    EXPECT_EQ(px(bd, 5, 15), 0x00000000u);  // transparency kept where nothing was drawn

    // With a matrix: the source placed as asked.
    BitmapData shifted(20, 20, true, 0x00000000);
    shifted.draw(*src, QTransform::fromTranslate(5, 5));
    EXPECT_EQ(px(shifted, 2, 2), 0x00000000u);
    // The matrix moves the red square to 5..15 on both axes, so this pixel shows the source's (2,
    // 2), while (2, 2) above lies before its edge.
    EXPECT_EQ(px(shifted, 7, 7), 0xFFFF0000u);

    // The bitmap remembers what it was drawn from.
    EXPECT_TRUE(bd.drawnFrom().startsWith("Sprite"));
    // One line for the source and one for each of its two children, each ending in a newline.
    EXPECT_EQ(bd.drawnFrom().count('\n'), 3);
}

TEST(BitmapDraw, OpaqueBitmapAndPixelsReadUnmultiplied) {
    BitmapData opaque(4, 4, false, 0x00123456);
    EXPECT_FALSE(opaque.transparent());
    EXPECT_EQ(px(opaque, 1, 1), 0xFF123456u); // no alpha in an opaque bitmap
    EXPECT_EQ(px(opaque, 9, 9), 0u);          // outside: 0

    // Premultiplied, full red at alpha 0x80 would read about 0x80; dividing the alpha back out
    // gives 0xFF, give or take one for rounding.
    BitmapData half(4, 4, true, 0x80FF0000);
    quint32 p = px(half, 0, 0);
    EXPECT_EQ(qAlpha(p), 0x80);
    EXPECT_NEAR(qRed(p), 0xFF, 1) << "getPixel32 gives the colour, not the premultiplied value";
}

TEST(BitmapDraw, MaskedSubtreeIsClippedAndTheMaskIsNotPainted) {
    auto src = std::make_shared<Sprite>();
    auto content = square(0xFF0000, 0, 0, 40);
    auto m = square(0x00FF00, 0, 0, 20);
    src->addChild(content);
    // The mask is added after the content, so if it were painted like an ordinary child its green
    // would cover the red at (10, 10).
    src->addChild(m);
    content->setMask(m);
    BitmapData bd(40, 40, true, 0);
    bd.draw(*src);
    EXPECT_EQ(px(bd, 10, 10), 0xFFFF0000u) << "inside the mask: the content, not the mask's own fill";
    EXPECT_EQ(px(bd, 30, 30), 0u) << "outside the mask: nothing";
}

TEST(ColorTransformRender, TintPaintsTheWholeObjectInOneColour) {
    auto holder = std::make_shared<Sprite>();
    auto red = square(0xFF0000, 0, 0, 10);
    ColorTransform white;
    white.setColor(0xFFFFFF);
    red->setColorTransform(white);
    holder->addChild(red);
    holder->addChild(square(0xFF0000, 10, 0, 10)); // untinted neighbour
    BitmapData bd(20, 10, true, 0);
    bd.draw(*holder);
    EXPECT_EQ(px(bd, 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(px(bd, 15, 5), 0xFFFF0000u);
    EXPECT_EQ(white.color(), 0xFFFFFFu);

    // On the stage, a tinted parent tints its children; alpha is kept.
    auto stage = std::make_shared<Stage>(40, 40);
    // The black backdrop makes the blend easy to predict: 0xC9 is 201, and half of it over black
    // is about 100. Over the stage's own white it would be about 228.
    stage->addChild(square(0x000000, 0, 0, 40));
    auto parent = std::make_shared<Sprite>();
    ColorTransform gold;
    gold.setColor(0xC9A227);
    // The tint sits on the parent alone; both blue children must come out gold, and the faded one
    // must keep its own alpha of 0.5.
    parent->setColorTransform(gold);
    parent->addChild(square(0x0000FF, 0, 0, 10));
    auto faded = square(0x0000FF, 20, 0, 10);
    faded->setAlpha(0.5);
    parent->addChild(faded);
    stage->addChild(parent);
    QImage img = stage->render();
    EXPECT_EQ(px(img, 5, 5), 0xFFC9A227u);
    QColor half = QColor::fromRgb(px(img, 25, 5));
    EXPECT_NEAR(half.red(), 0xC9 / 2, 2); // half gold over black
    EXPECT_NEAR(half.green(), 0xA2 / 2, 2);
    EXPECT_EQ(px(img, 5, 25), 0xFF000000u);
}

TEST(StageRender, HiddenAndFullyTransparentObjectsAreNotPainted) {
    // Three strips of 10 pixels, one per object, so each probe at x 5, 15 or 25 tests a single
    // object.
    auto stage = std::make_shared<Stage>(30, 10);
    auto hidden = square(0xFF0000, 0, 0, 10);
    hidden->setVisible(false);
    auto clear = square(0xFF0000, 10, 0, 10);
    clear->setAlpha(0);
    stage->addChild(hidden);
    stage->addChild(clear);
    stage->addChild(square(0x00FF00, 20, 0, 10));
    QImage img = stage->render();
    EXPECT_EQ(px(img, 5, 5), 0xFFFFFFFFu); // the stage's white
    EXPECT_EQ(px(img, 15, 5), 0xFFFFFFFFu);
    EXPECT_EQ(px(img, 25, 5), 0xFF00FF00u);
}

TEST(StageRender, ScrollingMaskClipsWhatItMasks) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto scroller = std::make_shared<Sprite>();
    scroller->setPosition(0, 20);
    // On the stage the list covers y -10 to 90 across the full width, and the window covers x 0 to
    // 50, y 20 to 70. The list therefore lies under all four probes, and white at three of them
    // can come only from the clipping.
    auto list = square(0x0000FF, 0, -30, 100); // scrolled up by 30
    auto window = square(0xFF00FF, 0, 0, 50);
    scroller->addChild(list);
    scroller->addChild(window);
    list->setMask(window);
    stage->addChild(scroller);
    QImage img = stage->render();
    EXPECT_EQ(px(img, 25, 10), 0xFFFFFFFFu); // above the window
    EXPECT_EQ(px(img, 25, 40), 0xFF0000FFu); // inside: the list
    EXPECT_EQ(px(img, 75, 40), 0xFFFFFFFFu); // right of the window
    EXPECT_EQ(px(img, 25, 80), 0xFFFFFFFFu); // below
}

TEST(DumpTree, OneIndentedLinePerNode) {
    auto stage = std::make_shared<Stage>(480, 800);
    auto layer = std::make_shared<Sprite>();
    layer->setName("contentLayer");
    layer->setPosition(10, 20);
    layer->setScaleX(2);
    stage->addChild(layer);
    layer->addChild(square(0x000000, 5, 5, 10, "row"));
    auto clip = std::make_shared<MovieClip>();
    clip->setName("tab");
    clip->setTotalFrames(3);
    clip->addFrameLabel("on", 2);
    clip->gotoAndStop("on");
    clip->setAlpha(0.5);
    clip->setVisible(false);
    layer->addChild(clip);
    // Has no label, so its dump line gives the frame as current/total (1/4), where the labelled
    // clip gives the frame and its label.
    auto unlabelled = std::make_shared<MovieClip>();
    unlabelled->setTotalFrames(4);
    clip->addChild(unlabelled);
    auto bmp = std::make_shared<Bitmap>(std::make_shared<BitmapData>(8, 6));
    bmp->setPosition(100, 100);
    stage->addChild(bmp);

    // Boxes are in stage coordinates and enclose what is drawn, not the node's origin. The row is
    // at x 10 + 5 * 2 = 20, y 20 + 5 = 25, and its width doubles to 20. The stage's box joins that
    // with the bitmap at (100,100 8x6): 108 - 20 = 88 wide, 106 - 25 = 81 high. The empty clips
    // print as 0x0 and do not stretch it.
    const QString expected =
        QStringLiteral("Stage (20,25 88x81)\n"
                       "  Sprite \"contentLayer\" (20,25 20x10)\n"
                       "    Sprite \"row\" (20,25 20x10)\n"
                       "    MovieClip \"tab\" (0,0 0x0) hidden alpha=0.5 frame=2 \"on\"\n"
                       "      MovieClip (0,0 0x0) frame=1/4\n"
                       "  Bitmap (100,100 8x6) bitmap=8x6\n");
    EXPECT_EQ(dumpTree(*stage).toStdString(), expected.toStdString());
}

TEST(DumpTree, FlattenedBitmapKeepsTheDumpOfItsSource) {
    auto row = std::make_shared<Sprite>();
    row->setName("row");
    row->addChild(square(0x000000, 0, 0, 10, "cell"));
    auto data = std::make_shared<BitmapData>(10, 10);
    // The dump of the row is taken here and kept with the pixels. The row never joins the holder,
    // so the lines marked with a bar below come from that kept text, with their own indentation
    // after the bar.
    data->draw(*row);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(std::make_shared<Bitmap>(data));
    EXPECT_EQ(dumpTree(*holder).toStdString(), "Sprite (0,0 10x10)\n"
                                               "  Bitmap (0,0 10x10) bitmap=10x10\n"
                                               "    | Sprite \"row\" (0,0 10x10)\n"
                                               "    |   Sprite \"cell\" (0,0 10x10)\n");
}
