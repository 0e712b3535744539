#pragma once
#include <QString>
#include <memory>

namespace rt {
class DynamicStream;
}

namespace fenmark::player {

// What the stream controller uses of the video surface (the player view's VideoView): its picture,
// its visibility and size, and the stage's display state.
class IVideoSurface {
public:
    virtual ~IVideoSurface() = default;

    // The picture shows nothing until a stream is attached again.
    virtual void clearVideo() = 0;
    // The stream's pictures go to the surface from now on.
    virtual void attachStream(const std::shared_ptr<rt::DynamicStream>& stream) = 0;
    virtual void showVideo() = 0;
    virtual void hideVideo() = 0;
    // Sizes and centres the surface for a picture of this size.
    virtual void scaleVideo(double videoWidth, double videoHeight) = 0;
    // Rescales from the decoded picture when no usable size came with the stream's metadata.
    virtual void invokeResize() = 0;
    // The stage's display state: "normal", or a full-screen state.
    virtual QString displayState() const = 0;
};

} // namespace fenmark::player
