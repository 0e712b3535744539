#include "platform/media/FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace rt {

FrameConverter::~FrameConverter() { sws_freeContext(sws_); }

QImage FrameConverter::convert(const AVFrame* f, int width, int height) {
    if (!f || f->width <= 0 || f->height <= 0)
        return {};
    int w = width > 0 ? width : f->width, h = height > 0 ? height : f->height;
    // BGRA bytes are QImage's ARGB32 on little-endian machines; the picture is opaque, so it is
    // premultiplied as it stands.
    sws_ = sws_getCachedContext(sws_, f->width, f->height, AVPixelFormat(f->format), w, h, AV_PIX_FMT_BGRA,
                                SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_)
        return {};
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    uint8_t* dst[4] = {img.bits(), nullptr, nullptr, nullptr};
    int stride[4] = {int(img.bytesPerLine()), 0, 0, 0};
    sws_scale(sws_, f->data, f->linesize, 0, f->height, dst, stride);
    return img;
}

} // namespace rt
