#pragma once
#include <QImage>

struct AVFrame;
struct SwsContext;

namespace rt {

// Decoded pictures to the display tree's bitmap format (ARGB32 premultiplied, opaque), at the
// picture's own size or a size given.
class FrameConverter {
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    QImage convert(const AVFrame* frame, int width = 0, int height = 0);

private:
    SwsContext* sws_ = nullptr;
};

} // namespace rt
