#include "player/view/VideoView.h"
#include "art/Library.h"
#include "platform/display/Stage.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/VideoPicture.h"
#include "player/controller/VideoController.h"
#include "player/model/Model.h"

#include <cmath>

namespace fenmark::player {

namespace {

// Sizes from a stream's metadata or the stage may be missing, zero or absurd: none of them may
// turn the surface's geometry into NaN or infinity.
bool usable(double v) {
    return std::isfinite(v) && v > 0;
}
double finiteOrZero(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

std::shared_ptr<rt::MovieClip> symbol(const QString &name) {
    auto c = Library::instance().create(name);
    if (!c)
        c = std::make_shared<rt::MovieClip>();
    c->setName(name);
    return c;
}

} // namespace

VideoView::VideoView(const std::shared_ptr<Model> &model, double width, double height,
                     std::shared_ptr<rt::MediaBackend> media)
    : _model(model), _lastVideoWidth(width), _lastVideoHeight(height) {
    _model->addEventListener(Model::EVENT_RESIZE, this, &VideoView::onResize);

    _background = symbol(QStringLiteral("VideoBackground"));
    addChild(_background);
    _video = std::make_shared<rt::VideoPicture>();
    _video->setName(QStringLiteral("video"));
    _video->setPosition(_MARGIN, _MARGIN);
    setSurfaceSize(finiteOrZero(width), finiteOrZero(height));
    addChild(_video);
    _innerShadow = symbol(QStringLiteral("InnerShadow"));
    _innerShadow->setPosition(_MARGIN, _MARGIN);
    addChild(_innerShadow);
    // Last: the controller may call the surface as soon as it exists.
    _controller = std::make_shared<VideoController>(_model, this, std::move(media));
}

VideoView::~VideoView() {
    // The controller closes its stream while this surface still stands.
    _controller.reset();
}

void VideoView::close() {
    _controller->close();
}

void VideoView::onResize(rt::Event &) {
    const double playlist = !_model->isOverlay() && _model->hasPlaylist() && _model->playlistVisible()
                                ? Model::playlistWidth() + 2 * _MARGIN
                                : 0;
    const double bar = _model->isOverlay() ? 0 : Model::controlbarHeight();
    _availableVideoWidth = finiteOrZero(_model->width() - playlist - 2 * _MARGIN);
    _availableVideoHeight = finiteOrZero(_model->height() - bar - 2 * _MARGIN);
    for (const auto &c : {_innerShadow, _background}) {
        c->setPosition(_MARGIN, _MARGIN);
        c->setWidth(_availableVideoWidth);
        c->setHeight(_availableVideoHeight);
    }
    scaleVideo(_lastVideoWidth, _lastVideoHeight);
}

void VideoView::scaleVideo(double w, double h) {
    _lastVideoWidth = w;
    _lastVideoHeight = h;
    const double aw = _availableVideoWidth;
    const double ah = _availableVideoHeight;
    const QString &mode = _model->scaleMode();
    const bool sized = usable(w) && usable(h);
    auto fit = [&] {
        // A picture without a usable size has no shape to keep: it takes the whole area.
        if (!sized || ah <= 0)
            setSurfaceSize(aw, ah);
        else if (w / h >= aw / ah)
            setSurfaceSize(aw, aw * h / w);
        else
            setSurfaceSize(ah * w / h, ah);
    };
    if (mode == Model::SCALE_MODE_FIT) {
        fit();
    } else if (mode == Model::SCALE_MODE_STRETCH) {
        setSurfaceSize(aw, ah);
    } else if (mode == Model::SCALE_MODE_NATIVE) {
        setSurfaceSize(sized ? w : 0, sized ? h : 0);
    } else if (mode == Model::SCALE_MODE_NATIVE_OR_SMALLER) {
        if (!sized || w > aw || h > ah)
            fit();
        else
            setSurfaceSize(w, h);
    }
    _video->setPosition(_MARGIN + (aw - _video->displayWidth()) / 2, _MARGIN + (ah - _video->displayHeight()) / 2);
}

void VideoView::invokeResize() {
    if (!usable(_lastVideoWidth) || !usable(_lastVideoHeight))
        scaleVideo(decodedVideoWidth(), decodedVideoHeight());
}

int VideoView::decodedVideoWidth() const {
    return _video->decodedWidth();
}
int VideoView::decodedVideoHeight() const {
    return _video->decodedHeight();
}

// The surface's size is kept apart from the picture's pixels, which change with each stream.
void VideoView::setSurfaceSize(double w, double h) {
    _video->setDisplaySize(w, h);
}

void VideoView::clearVideo() {
    videoCleared();
}

void VideoView::attachStream(const std::shared_ptr<rt::DynamicStream> &stream) {
    if (!stream)
        return;
    // The stream holds its sink weakly; the sink shares this view's life.
    stream->attachVideo(std::shared_ptr<rt::VideoSink>(sharedDisplay(), static_cast<rt::VideoSink *>(this)));
}

void VideoView::showVideo() {
    _video->setVisible(true);
}
void VideoView::hideVideo() {
    _video->setVisible(false);
}

QString VideoView::displayState() const {
    const rt::Stage *s = stage();
    return s ? s->displayState() : QStringLiteral("normal");
}

void VideoView::videoFrame(const QImage &frame, double streamTime) {
    if (frame.isNull())
        return;
    const bool newSize = frame.width() != decodedVideoWidth() || frame.height() != decodedVideoHeight();
    _video->videoFrame(frame, streamTime);
    // Without a size from the metadata the first picture gives the shape.
    if (newSize && (!usable(_lastVideoWidth) || !usable(_lastVideoHeight)))
        scaleVideo(decodedVideoWidth(), decodedVideoHeight());
}

void VideoView::videoCleared() {
    _video->videoCleared();
}

} // namespace fenmark::player
