#pragma once
#include "platform/display/Bitmap.h"
#include "platform/media/VideoSink.h"

#include <functional>

namespace rt {

class DynamicStream;

// A stream's picture on the display tree: each decoded frame becomes the bitmap's pixels, shown at
// the display size set here whatever size the stream decodes at (the pictures change size with the
// rendition; the place they fill does not). Without a picture it shows nothing, at that size.
class VideoPicture : public Bitmap, public VideoSink {
public:
    // No smoothing, no deblocking: the picture is drawn pixel for pixel, scaled.
    VideoPicture();

    // The shown size; zero, negative or not-a-number sizes show nothing.
    void setDisplaySize(double width, double height);
    double displayWidth() const { return displayWidth_; }
    double displayHeight() const { return displayHeight_; }
    // Size of the frames decoded so far (0 by 0 before the first and after a clear).
    int decodedWidth() const { return decodedWidth_; }
    int decodedHeight() const { return decodedHeight_; }

    // The stream's pictures come here from now on (the stream holds the picture weakly).
    void attachTo(DynamicStream& stream);
    // Called after a frame of another size than the one before has been taken in.
    void onDecodedSizeChange(std::function<void()> fn) { sizeChanged_ = std::move(fn); }

    // VideoSink
    void videoFrame(const QImage& frame, double streamTime) override;
    void videoCleared() override;

private:
    void applyScale();

    double displayWidth_ = 0;
    double displayHeight_ = 0;
    int decodedWidth_ = 0;
    int decodedHeight_ = 0;
    std::function<void()> sizeChanged_;
};

} // namespace rt
