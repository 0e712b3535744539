#pragma once
#include <QImage>

namespace rt {

// Where a stream's pictures go: the player's video surface implements it. Called on the app thread
// only, with an opaque QImage in the display tree's bitmap format (ARGB32 premultiplied), so a
// BitmapData can wrap it as is.
class VideoSink {
public:
    virtual ~VideoSink() = default;
    virtual void videoFrame(const QImage& frame, double streamTime) = 0;
    virtual void videoCleared() = 0; // the stream was closed or detached: show no picture
};

} // namespace rt
