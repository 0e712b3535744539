#pragma once
#include "platform/display/MovieClip.h"
#include "platform/media/VideoPicture.h"
#include "platform/media/VideoSink.h"
#include "player/view/IVideoSurface.h"

#include <memory>

namespace rt {
class MediaBackend;
} // namespace rt

namespace fenmark::player {

class Model;
class VideoController;

// The video surface of the multi-bitrate player: a backdrop, the decoded picture scaled by the
// model's scale mode and centred in the area the video may use, and a frame over it. It creates
// the stream controller, which plays into it.
class VideoView : public rt::MovieClip, public IVideoSurface, public rt::VideoSink {
public:
    static constexpr double _MARGIN = 0;
    static constexpr double DEFAULT_WIDTH = 774;
    static constexpr double DEFAULT_HEIGHT = 473;

    // The media backend defaults to the platform's.
    explicit VideoView(const std::shared_ptr<Model> &model, double width = DEFAULT_WIDTH,
                       double height = DEFAULT_HEIGHT, std::shared_ptr<rt::MediaBackend> media = nullptr);
    ~VideoView() override;
    QString className() const override { return QStringLiteral("VideoView"); }

    // The surface; its size is the scaled picture's.
    const std::shared_ptr<rt::VideoPicture> &video() const { return _video; }
    const std::shared_ptr<VideoController> &controller() const { return _controller; }
    // The player closes: its stream controller stops everything it runs.
    void close();
    double availableVideoWidth() const { return _availableVideoWidth; }
    double availableVideoHeight() const { return _availableVideoHeight; }
    // Size of the pictures decoded so far (0 by 0 before the first).
    int decodedVideoWidth() const;
    int decodedVideoHeight() const;

    // IVideoSurface
    void clearVideo() override;
    void attachStream(const std::shared_ptr<rt::DynamicStream> &stream) override;
    void showVideo() override;
    void hideVideo() override;
    void scaleVideo(double videoWidth, double videoHeight) override;
    void invokeResize() override;
    QString displayState() const override;

    // rt::VideoSink
    void videoFrame(const QImage &frame, double streamTime) override;
    void videoCleared() override;

private:
    void onResize(rt::Event &);
    void setSurfaceSize(double w, double h);

    std::shared_ptr<Model> _model;
    std::shared_ptr<rt::VideoPicture> _video;
    std::shared_ptr<VideoController> _controller;
    std::shared_ptr<rt::MovieClip> _innerShadow;
    std::shared_ptr<rt::MovieClip> _background;
    double _availableVideoWidth = 0;
    double _availableVideoHeight = 0;
    double _lastVideoWidth;
    double _lastVideoHeight;
};

} // namespace fenmark::player
