/*
 * Shows decoded frames as a bitmap scaled to a fixed display size. Each frame, clear or display
 * size change ends in applyScale(), which derives the scale from the current bitmap, so that
 * bitmap must be set first.
 */
#include "platform/media/VideoPicture.h"
#include "platform/media/DynamicStream.h"

#include <cmath>

namespace rt {

namespace {
// One transparent pixel rather than no bitmap: the width and height stay nonzero, so the scale
// equals the display size.
std::shared_ptr<BitmapData> blank() { return std::make_shared<BitmapData>(1, 1, true, 0x00000000); }
double finiteOrZero(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
} // namespace

VideoPicture::VideoPicture() : Bitmap(blank(), false) {}

void VideoPicture::setDisplaySize(double width, double height) {
    displayWidth_ = finiteOrZero(width);
    displayHeight_ = finiteOrZero(height);
    applyScale();
}

void VideoPicture::applyScale() {
    const auto& data = bitmapData();
    // A display width of 640 gives scale 0.5 for a 1280-pixel frame and 2 for a 320-pixel one.
    setScaleX(data && data->width() > 0 ? displayWidth_ / data->width() : 0);
    setScaleY(data && data->height() > 0 ? displayHeight_ / data->height() : 0);
}

void VideoPicture::attachTo(DynamicStream& stream) {
    stream.attachVideo(std::shared_ptr<VideoSink>(std::static_pointer_cast<VideoPicture>(sharedDisplay())));
}

void VideoPicture::videoFrame(const QImage& frame, double) {
    if (frame.isNull())
        return;
    const bool newSize = frame.width() != decodedWidth_ || frame.height() != decodedHeight_;
    decodedWidth_ = frame.width();
    decodedHeight_ = frame.height();
    // The frame is already in the display tree's format: the bitmap wraps it as is.
    setBitmapData(std::make_shared<BitmapData>(frame));
    applyScale();
    if (newSize && sizeChanged_)
        sizeChanged_();
}

void VideoPicture::videoCleared() {
    // With the size at zero, the next frame counts as a new size even if it matches the last one
    // shown.
    decodedWidth_ = 0;
    decodedHeight_ = 0;
    setBitmapData(blank());
    applyScale();
}

} // namespace rt
