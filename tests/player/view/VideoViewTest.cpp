/*
 * Checks how the video view sizes, places and draws its picture. Some tests hand scaleVideo() a
 * size directly; others run a fake stream from connection through metadata to decoded frames, with
 * the view as the stream's sink. The size comes from metadata when that is usable and otherwise
 * from the decoded picture, and it is fitted into the model's area by the scale mode. In the
 * stream tests UIready() and setSrc() come before the connection succeeds, and only then is there
 * a stream to send from.
 */
#include "player/view/VideoView.h"
#include "ViewFixture.h"

#include "platform/display/Bitmap.h"
#include "platform/media/StreamDataEvent.h"
#include "player/controller/VideoController.h"

#include <QImage>
#include <cmath>

using fenmark::player::Model;
using fenmark::player::VideoView;

namespace {

struct VideoViewTest : playertest::ViewTest {
    std::shared_ptr<VideoView> view;
    // Replaces model and view together, so a size or source from an earlier call does not carry
    // over into the next case.
    void makeView(const QVariantMap &params = {}) {
        makeModel(params);
        view = std::make_shared<VideoView>(model);
    }
    // Position and size of the picture within the view, not on the stage.
    QRectF surface() const {
        const auto &v = view->video();
        return QRectF(v->x(), v->y(), v->width(), v->height());
    }
};

// A frame of one colour, so that a single pixel of the rendered stage tells which picture is drawn
// there.
QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

} // namespace

TEST_F(VideoViewTest, ScaleModesSizeAndCentreTheSurfaceAndStayFinite) {
    const double nan = std::nan("");
    struct Case {
        const char *scaleMode;
        const char *mode; // player mode: overlay or normal
        double areaW, areaH, videoW, videoH;
        QRectF expected;
    };
    // For 640 by 360 in 762 by 437 the width limits: 762 / 640 = 1.190625, so the height is
    // 428.625 and the top (437 - 428.625) / 2 = 4.1875. For 300 by 400 the height limits, giving
    // 327.75 across. Native size may spill over, hence the negative offsets. In normal mode the
    // bar takes 60 off the height, and an area 40 high leaves 0, not -20.
    const Case cases[] = {
        {"fit", "overlay", 762, 437, 640, 360, {0, 4.1875, 762, 428.625}},
        {"fit", "overlay", 762, 437, 1524, 874, {0, 0, 762, 437}},
        {"fit", "overlay", 762, 437, 300, 400, {217.125, 0, 327.75, 437}},
        // Outside overlay mode the control bar's strip is not the video's.
        {"fit", "normal", 762, 437, 640, 360, {(762 - 377 * 16.0 / 9) / 2, 0, 377 * 16.0 / 9, 377}},
        {"stretch", "overlay", 762, 437, 640, 360, {0, 0, 762, 437}},
        {"native", "overlay", 762, 437, 320, 240, {221, 98.5, 320, 240}},
        {"native", "overlay", 762, 437, 1280, 720, {-259, -141.5, 1280, 720}},
        {"nativeOrSmaller", "overlay", 762, 437, 320, 240, {221, 98.5, 320, 240}},
        {"nativeOrSmaller", "overlay", 762, 437, 1280, 720, {0, 4.1875, 762, 428.625}},
        // No usable picture size: the picture takes the area, never NaN.
        {"fit", "overlay", 762, 437, 0, 0, {0, 0, 762, 437}},
        {"fit", "overlay", 762, 437, nan, 360, {0, 0, 762, 437}},
        {"native", "overlay", 762, 437, 0, 360, {381, 218.5, 0, 0}},
        {"nativeOrSmaller", "overlay", 762, 437, 640, 0, {0, 0, 762, 437}},
        // No room at all.
        {"fit", "overlay", 0, 0, 640, 360, {0, 0, 0, 0}},
        {"fit", "overlay", nan, nan, 640, 360, {0, 0, 0, 0}},
        {"stretch", "normal", 762, 40, 640, 360, {0, 0, 762, 0}},
        {"native", "overlay", 0, 0, 640, 360, {-320, -180, 640, 360}},
    };
    for (const Case &c : cases) {
        makeView({{"scaleMode", c.scaleMode}, {"mode", c.mode}});
        model->resize(c.areaW, c.areaH);
        view->scaleVideo(c.videoW, c.videoH);
        const QRectF r = surface();
        const QString what = QStringLiteral("%1 %2 in %3x%4 of %5x%6")
                                 .arg(c.scaleMode, c.mode)
                                 .arg(c.areaW)
                                 .arg(c.areaH)
                                 .arg(c.videoW)
                                 .arg(c.videoH);
        // Checked first and fatally, so that a NaN is reported as such with its case and not as
        // four distances that are off.
        for (double v : {r.x(), r.y(), r.width(), r.height()})
            ASSERT_TRUE(std::isfinite(v)) << what.toStdString();
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-9) << what.toStdString();
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-9) << what.toStdString();
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-9) << what.toStdString();
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-9) << what.toStdString();
    }
}

TEST_F(VideoViewTest, UntilMetadataTheSurfaceKeepsTheConstructorsShapeAndResizeStretchesTheFrames) {
    makeView();
    model->resize(762, 437);
    // 774 by 473 is relatively narrower than the area: height rule.
    EXPECT_NEAR(surface().height(), 437, 1e-9);
    // 774 / 473 is about 1.636 and 762 / 437 about 1.744, so the full height is used and the width
    // comes to about 715.1.
    EXPECT_NEAR(surface().width(), 437 * 774.0 / 473, 1e-9);
    for (const char *name : {"VideoBackground", "InnerShadow"}) {
        auto c = view->getChildByName(name);
        ASSERT_TRUE(c) << name;
        EXPECT_NEAR(c->width(), 762, 1e-9) << name;
        EXPECT_NEAR(c->height(), 437, 1e-9) << name;
    }
    // Backdrop under the picture, frame over it.
    EXPECT_LT(view->getChildIndex(view->getChildByName("VideoBackground").get()),
              view->getChildIndex(view->video().get()));
    EXPECT_GT(view->getChildIndex(view->getChildByName("InnerShadow").get()),
              view->getChildIndex(view->video().get()));

    // A new stage size keeps the last video size.
    view->scaleVideo(640, 360);
    // Half the area in both directions, with no new video size: 381 * 360 / 640 = 214.3125 follows
    // from the 640 by 360 given before.
    model->resize(381, 218.5);
    EXPECT_NEAR(surface().width(), 381, 1e-9);
    EXPECT_NEAR(surface().height(), 214.3125, 1e-9);
}

TEST_F(VideoViewTest, DecodedFramesOfTheStreamAreDrawnAtTheScaledSizeOnStage) {
    makeView({{"scaleMode", "nativeOrSmaller"}});
    platform.stage().addChild(view);
    model->resize(762, 437);
    model->UIready();
    model->setSrc("rtmp://cdn.example/vod/clip.flv");
    ASSERT_TRUE(conn());
    conn()->succeed();
    auto s = stream();
    ASSERT_TRUE(s);
    // The view itself receives the stream's frames, with nothing in between.
    ASSERT_EQ(s->videoSink().get(), static_cast<rt::VideoSink *>(view.get()));

    s->sendMetadata(320, 180);
    s->sendFrame(solid(320, 180, Qt::red));
    EXPECT_EQ(view->decodedVideoWidth(), 320);
    EXPECT_EQ(view->decodedVideoHeight(), 180);
    // The picture is smaller than the area, so it keeps its size and is centred: (762 - 320) / 2 =
    // 221 and (437 - 180) / 2 = 128.5.
    EXPECT_EQ(surface(), QRectF(221, 128.5, 320, 180));

    QImage shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(381, 218)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(100, 218)), QColor(0x24, 0x24, 0x24)) << "the backdrop beside the picture";
    // x = 215 and x = 225 lie on either side of the picture's left edge at 221.
    EXPECT_EQ(QColor(shot.pixel(215, 218)), QColor(0x24, 0x24, 0x24));
    EXPECT_EQ(QColor(shot.pixel(225, 218)), QColor(Qt::red));

    // Pictures of another size keep the surface's size: the pixels scale.
    s->sendFrame(solid(640, 360, Qt::blue));
    EXPECT_EQ(surface(), QRectF(221, 128.5, 320, 180));
    shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(381, 218)), QColor(Qt::blue));

    // A new source clears the picture.
    model->setSrc("rtmp://cdn.example/vod/other.flv");
    // No frame of the new source has arrived, so the backdrop must show where the old picture was.
    shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(381, 218)), QColor(0x24, 0x24, 0x24));
}

TEST_F(VideoViewTest, WithoutAMetadataSizeTheDecodedPictureGivesTheShape) {
    makeView();
    model->resize(762, 437);
    model->UIready();
    model->setSrc("rtmp://cdn.example/vod/clip.flv");
    conn()->succeed();
    auto s = stream();
    ASSERT_TRUE(s);

    // A normal metadata size: invokeResize leaves it alone.
    s->sendMetadata(320, 240);
    s->sendFrame(solid(640, 360, Qt::green));
    view->invokeResize();
    // The shape is still the 4 to 3 of the metadata, about 582.7 across, although the decoded
    // picture is 16 to 9.
    EXPECT_NEAR(surface().width(), 437 * 320.0 / 240, 1e-9);

    // Metadata without a width: invokeResize takes the decoded 640 by 360.
    s->sendMetadata(0, 240);
    // A width of 0 gives no ratio, so the picture fills the area until invokeResize() turns to the
    // decoded size.
    EXPECT_NEAR(surface().width(), 762, 1e-9) << "no shape yet: the whole area";
    view->invokeResize();
    EXPECT_NEAR(surface().width(), 762, 1e-9);
    EXPECT_NEAR(surface().height(), 428.625, 1e-9);

    // The first picture of a stream without metadata size gives the shape by itself.
    model->setSrc("rtmp://cdn.example/vod/other.flv");
    // The second source gets its stream without another succeed() on the connection.
    auto s2 = stream();
    ASSERT_TRUE(s2);
    s2->sendMetadata(0, 0);
    s2->sendFrame(solid(300, 400, Qt::green));
    // No invokeResize() this time: the first frame alone sets the shape, 437 * 300 / 400 = 327.75.
    EXPECT_NEAR(surface().width(), 327.75, 1e-9);
    EXPECT_NEAR(surface().height(), 437, 1e-9);
}

TEST_F(VideoViewTest, ShowAndHideAndDisplayStateAndTeardownWithAStreamAttached) {
    makeView();
    EXPECT_EQ(view->displayState(), "normal");
    view->hideVideo();
    EXPECT_FALSE(view->video()->visible());
    view->showVideo();
    EXPECT_TRUE(view->video()->visible());

    model->UIready();
    model->setSrc("rtmp://cdn.example/vod/clip.flv");
    conn()->succeed();
    auto s = stream();
    ASSERT_TRUE(s);
    std::weak_ptr<VideoView> weak = view;
    // Drops the test's only handle while the stream is attached. The view can expire only if
    // neither the model nor the stream owns it.
    view.reset();
    EXPECT_TRUE(weak.expired());
    // Destroying the view also closes the stream, which the test still holds and can therefore
    // ask.
    EXPECT_TRUE(s->closed());
    s->sendFrame(solid(8, 8, Qt::red)); // no sink any more: nothing to reach
    EXPECT_FALSE(s->videoSink());
}
