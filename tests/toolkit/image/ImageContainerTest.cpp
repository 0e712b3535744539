/*
 * Tests a container that loads a picture from an address, fits it into a frame and cross-fades
 * between picture and loader. Setting the source starts the load, and the callback runs once the
 * load has ended, whether it succeeded or failed. The fake network answers after a delay and
 * counts requests, so moving the clock shows each stage and reveals repeated loads. Leaving the
 * stage, closing and refused addresses are checked for what they do to the current picture and to
 * later loads.
 */
#include "toolkit/loader/LoaderTestSupport.h"

#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/loaders/PercentLoader.h"

#include <cmath>

using namespace fenmark;
using fenmark::testing::LoaderFixture;
using fenmark::testing::pngBytes;

namespace {

const QString WIDE = QStringLiteral("https://img.test/wide.png");   // 400 x 200
const QString TALL = QStringLiteral("https://img.test/tall.png");   // 50 x 100
const QString BROKEN = QStringLiteral("https://img.test/broken.png");

class ImageContainerTest : public LoaderFixture {
protected:
    std::shared_ptr<ImageContainer> ic = std::make_shared<ImageContainer>();
    int calls = 0;
    // Empty when the callback was called without a list, which differs from being called with an
    // empty list.
    std::optional<QVariantList> lastParams;

    ImageContainerTest() {
        net->setBody(WIDE, pngBytes(400, 200), 200, 100);
        net->setBody(TALL, pngBytes(50, 100), 200, 100);
        net->setBody(BROKEN, "missing", 404, 100);
        // Answers with status 200 but cannot be decoded, so it fails later than the 404 does.
        net->setBody("https://img.test/text.png", "this is not a picture", 200, 100);
        p.stage().addChild(ic);
        ic->setCallBack([this](const std::optional<QVariantList>& params) {
            ++calls;
            lastParams = params;
        });
    }
    // Width of the bitmap before fitting, which tells the pictures apart: 400 for WIDE, 50 for
    // TALL, 0 for none.
    int pictureWidth() const { return ic->image() ? ic->image()->bitmapData()->width() : 0; }
};

TEST_F(ImageContainerTest, LoadsFitsAndCrossFadesThePicture) {
    ic->setFrameWidth(100);
    ic->setFrameHeight(100);
    ic->setOffsetX(5);
    ic->setFadeTime(0.2);
    ic->setFitMethod("FILL");
    ic->setCallBackParams(QVariantList{"a", 2});
    auto loader = ic->loader;
    ASSERT_EQ(ic->getChildByName("loader"), loader); // the placed loader is the working one
    // The loader sits in the middle of the frame, moved by the offset: 5 + 100 / 2 = 55.
    EXPECT_EQ(loader->x(), 55);
    EXPECT_EQ(loader->y(), 50);

    ic->setSource(WIDE);
    EXPECT_TRUE(ic->loading());
    advance(50);
    EXPECT_TRUE(loader->visible());
    EXPECT_EQ(ic->image(), nullptr);
    advance(100);
    ASSERT_TRUE(ic->image());
    EXPECT_TRUE(ic->image()->smoothing());
    EXPECT_EQ(ic->getChildIndex(ic->image().get()) >= 0, true);
    // FILL takes the larger scale, 100 / 200 = 0.5, so 400 x 200 becomes 200 x 100. Centring gives
    // x = 5 + (100 - 200) / 2 = -45, and y is 0.
    EXPECT_NEAR(ic->image()->width(), 200, 1e-9);
    EXPECT_EQ(ic->image()->x(), -45);
    EXPECT_EQ(ic->image()->y(), 0);
    EXPECT_FALSE(ic->loading());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastParams, (QVariantList{"a", 2}));

    advance(300); // the fades are over
    EXPECT_TRUE(ic->image()->visible());
    EXPECT_EQ(ic->image()->alpha(), 1);
    EXPECT_FALSE(loader->visible());
    EXPECT_EQ(loader->alpha(), 0);
    EXPECT_EQ(ic->child<rt::TextField>("percentTxt"), nullptr);
}

TEST_F(ImageContainerTest, SameSourceOnlyRefitsAndNoListMeansNoArgument) {
    ic->setFitMethod("FIT");
    ic->setSource(WIDE);
    advance(500);
    EXPECT_NEAR(ic->image()->width(), 100, 1e-9);
    EXPECT_FALSE(lastParams.has_value());
    ic->setFrameWidth(50);
    // A new frame width refits the shown picture at once, without loading it again.
    EXPECT_NEAR(ic->image()->width(), 50, 1e-9);
    ic->setSource(WIDE);
    advance(500);
    EXPECT_EQ(net->requestCount(WIDE), 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageContainerTest, OnlyTheLatestOfQuickSourcesBecomesThePicture) {
    ic->setSource(WIDE);
    advance(10);
    ic->setSource(TALL);
    advance(150); // the first record is in, the second not yet
    // WIDE has arrived by now but was replaced as the source, so it neither becomes the picture
    // nor triggers the callback.
    EXPECT_EQ(ic->image(), nullptr);
    EXPECT_TRUE(ic->loader->visible());
    EXPECT_EQ(calls, 0);
    advance(500);
    EXPECT_EQ(pictureWidth(), 50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(net->requestCount(WIDE), 1);
    EXPECT_EQ(net->requestCount(TALL), 1);
}

TEST_F(ImageContainerTest, FailedPictureBringsThePreviousBackAndIsNotRetried) {
    ic->setSource(WIDE);
    advance(800);
    auto previous = ic->image();
    // One address fails by its status, the other by its content; both must end the same way.
    for (const QString& bad : {BROKEN, QStringLiteral("https://img.test/text.png")}) {
        SCOPED_TRACE(bad.toStdString());
        const int before = calls;
        ic->setSource(bad);
        advance(50);
        EXPECT_LT(previous->alpha(), 1); // fading out while the loader shows
        advance(800);
        EXPECT_EQ(ic->image(), previous);
        EXPECT_TRUE(previous->visible());
        EXPECT_EQ(previous->alpha(), 1);
        EXPECT_FALSE(ic->loading());
        // A failure is reported through the callback too, so a caller waiting for the end is not
        // left hanging.
        EXPECT_EQ(calls, before + 1);
        // Setting the failed address again sends no second request.
        ic->setSource(bad);
        advance(800);
        EXPECT_EQ(net->requestCount(bad), 1);
    }
    ic->setSource(TALL);
    advance(800);
    EXPECT_EQ(pictureWidth(), 50);
}

TEST_F(ImageContainerTest, FadeTimeRefusesBadValuesAndZeroSwitchesAtOnce) {
    ic->setFadeTime(-1);
    // Negative and NaN times are ignored, and the default of half a second stays.
    EXPECT_EQ(ic->fadeTime(), 0.5);
    ic->setFadeTime(std::nan(""));
    EXPECT_EQ(ic->fadeTime(), 0.5);
    ic->setFadeTime(0);
    ic->setSource(WIDE);
    advance(1);
    EXPECT_TRUE(ic->loader->visible());
    // With no fade the loader is at full alpha straight away, where a fade of half a second would
    // have barely begun after 1 ms.
    EXPECT_EQ(ic->loader->alpha(), 1);
    advance(100);
    ASSERT_TRUE(ic->image());
    EXPECT_EQ(ic->image()->alpha(), 1);
    EXPECT_TRUE(ic->image()->visible());
    EXPECT_FALSE(ic->loader->visible());
    EXPECT_FALSE(p.tweens().hasTweens(ic->image().get()));
}

TEST_F(ImageContainerTest, CallBackCanLoadTheNextPicture) {
    bool again = false;
    ic->setCallBack([&](const std::optional<QVariantList>&) {
        ++calls;
        // Without this guard each finished load would react by setting the source again. The
        // nested call must not be lost while the first load is still being wound up.
        if (!again) {
            again = true;
            ic->setSource(TALL);
        }
    });
    ic->setSource(WIDE);
    advance(1500);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(pictureWidth(), 50);
}

TEST_F(ImageContainerTest, CloseStopsTheTransferAndLeavesTheContainerUsable) {
    ic->setSource(WIDE);
    advance(10);
    ic->close();
    EXPECT_FALSE(ic->loading());
    // The request itself is withdrawn, not just its result ignored.
    EXPECT_EQ(net->pendingCount(), 0);
    advance(500);
    EXPECT_EQ(ic->image(), nullptr);
    ic->setSource(TALL);
    advance(500);
    EXPECT_EQ(pictureWidth(), 50);
}

TEST_F(ImageContainerTest, LoadEndingOffStageIsLoadedAgainOnReturn) {
    ic->setSource(WIDE);
    advance(10);
    p.stage().removeChild(ic);
    // Leaving the stage does not count as an end of the load: no picture is set and no callback
    // runs, so the address is still owed.
    advance(500); // the run ends unheard
    EXPECT_EQ(ic->image(), nullptr);
    EXPECT_EQ(calls, 0);
    p.stage().addChild(ic);
    advance(500);
    // The return starts a second request, and the callback then runs once for both together.
    EXPECT_EQ(net->requestCount(WIDE), 2);
    EXPECT_EQ(pictureWidth(), 400);
    EXPECT_FALSE(ic->loading());
    EXPECT_EQ(calls, 1);
    // Once shown, the same address only refits again.
    p.stage().removeChild(ic);
    p.stage().addChild(ic);
    ic->setSource(WIDE);
    advance(500);
    EXPECT_EQ(net->requestCount(WIDE), 2);
}

TEST_F(ImageContainerTest, WritingTheSameAddressAfterAnUnheardEndLoadsItAgain) {
    ic->setSource(WIDE);
    advance(10);
    p.stage().removeChild(ic);
    advance(500);
    ic->setSource(WIDE);
    // An unheard end must not count as loaded, so the same address starts a new request, even
    // while off the stage.
    EXPECT_EQ(net->requestCount(WIDE), 2);
    advance(10);
    p.stage().addChild(ic); // back while that load is on its way: no third request
    advance(500);
    EXPECT_EQ(net->requestCount(WIDE), 2);
    EXPECT_EQ(pictureWidth(), 400);
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageContainerTest, OnlyWebAddressesAreFetched) {
    ic->setSource(WIDE);
    advance(800);
    auto previous = ic->image();
    // Another scheme, a local file, a relative path and no address at all are refused alike.
    for (const QString& bad : {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"),
                               QStringLiteral("pics/relative.png"), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        ic->setSource(bad);
        EXPECT_FALSE(ic->loading());
        advance(800);
        EXPECT_FALSE(ic->loader->visible());
        // The picture already shown stays, and the callback count below remains at the one from
        // WIDE.
        EXPECT_EQ(ic->image(), previous);
        EXPECT_EQ(net->pendingCount(), 0);
        p.stage().removeChild(ic);
        p.stage().addChild(ic);
        // Coming back to the stage must not take a refused address for a load that is still owed.
        EXPECT_EQ(net->pendingCount(), 0);
    }
    EXPECT_EQ(net->requestCount(WIDE), 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageContainerTest, ContainerWithoutArtLoadsThroughAHiddenLoader) {
    auto bare = std::make_shared<ImageContainer>(QString());
    p.stage().addChild(bare);
    ASSERT_TRUE(bare->loader);
    // The loader exists without being a child, so it does the transfer but is never drawn.
    EXPECT_EQ(bare->getChildIndex(bare->loader.get()), -1);
    bare->setSource(TALL);
    advance(500);
    ASSERT_TRUE(bare->image());
    EXPECT_EQ(bare->image()->bitmapData()->width(), 50);
}

} // namespace
