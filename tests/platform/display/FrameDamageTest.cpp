// A kept frame painted again only where FrameDamage finds a change must show what a whole new frame
// shows, after every kind of change.
#include "platform/display/Bitmap.h"
#include "platform/display/FrameDamage.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// The rectangle is drawn from the sprite's own origin and placed by its position, so a later move
// shifts the whole box without a new drawing.
SpritePtr box(quint32 rgb, double x, double y, double w, double h, double alpha = 1) {
    auto s = std::make_shared<Sprite>();
    s->setPosition(x, y);
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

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
        // Forty rows of 30 make a list 1200 high, far taller than the 180 the mask lets through.
        for (int i = 0; i < 40; ++i) {
            auto data = std::make_shared<BitmapData>(180, 30, true, 0);
            // The drawing function copies i, so it does not depend on the loop variable if it runs
            // later.
            data->drawRetained([i] { return box(i % 2 ? 0xCC2200 : 0x0022CC, 0, 0, 180, 30, 0.8); },
                               QStringLiteral("row %1").arg(i));
            auto row = std::make_shared<Sprite>();
            row->addChild(std::make_shared<Bitmap>(data));
            row->setPosition(10, i * 30);
            rows->addChild(row);
        }
        list->addChild(rows);
        // The mask is a sibling of rows, not a child, so it stays in place while rows scrolls
        // beneath it.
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

TEST(FrameDamage, AKeptFramePaintedWhereItChangedShowsWhatAWholeFrameShows) {
    Page page;
    // Damage is found by comparing with what earlier calls saw, so one object has to serve all
    // frames of this page.
    FrameDamage damage;
    QImage kept(200, 300, QImage::Format_ARGB32_Premultiplied);
    // Magenta appears nowhere on the page, so a spot the first paint misses shows up in the later
    // comparisons.
    kept.fill(Qt::magenta);
    auto paintKept = [&] {
        const QRect area = damage.collect(page.stage, QTransform(), kept.size());
        if (!area.isEmpty()) {
            QPainter p(&kept);
            // Painting is limited to the reported area; pixels outside it stay from earlier
            // frames, and a change that was not reported leaves them out of date.
            renderFrame(page.stage, p, QTransform(), Qt::white, area);
        }
        return area;
    };
    EXPECT_EQ(paintKept(), QRect(0, 0, 200, 300)) << "the first frame is painted whole";
    // The result is ignored because the second frame may still report damage while the background
    // moves into its cache; the third must report none.
    paintKept();
    EXPECT_TRUE(paintKept().isEmpty()) << "nothing changed";

    struct Step {
        const char* what;
        std::function<void(Page&)> change;
        // When false, the size of the area is not checked, only that it is not empty.
        bool part = true; // only part of the frame is painted again
    };
    // The steps build on one another. After the scroll to -300, row 12 lies at 360 - 300 = 60
    // inside the 180-high mask, with rows 13 and 14 below it at 90 and 120, so the changes to
    // those rows are visible ones.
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
             // The new header is 30 high where the old one was 40, so the strip it gives up must
             // be painted again too.
             p.header->graphics().drawRect(0, 0, 200, 30);
             p.header->graphics().endFill();
         }},
        {"the mask grows", [](Page& p) { p.mask->setHeight(220); }},
        {"the mask moves", [](Page& p) { p.mask->setY(-20); }},
        {"a new video frame", [](Page& p) { p.video->setBitmapData(solid(40, 30, 0xFF00FF00)); }},
        {"the video moves and turns", [](Page& p) {
             // The old place at (150, 250) has to be cleared as well as the new one painted, or
             // the picture would appear twice.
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
        // render() draws the whole stage afresh and serves as the reference. The images must match
        // exactly, so one stale pixel is enough to fail the step.
        EXPECT_EQ(kept, page.stage.render()) << step.what;
        paintKept(); // the kept background settles into its cache
        // Comparing again shows that the follow-up paint, whatever area it covers, leaves the
        // frame correct before the next step.
        EXPECT_EQ(kept, page.stage.render()) << step.what << ", a frame later";
    }
}
