/*
 * Shows or hides a looping clip according to the model's buffering state. The constructor builds
 * the art and starts it; progress events then choose between show() and hide(), which ignore
 * repeated calls through _isPlaying.
 */
#include "player/view/BufferingView.h"
#include "art/Library.h"
#include "player/model/Model.h"

#include <cmath>

namespace fenmark::player {

namespace {
double centre(double size) {
    return std::isfinite(size) ? std::round(size / 2) : 0;
}
} // namespace

BufferingView::BufferingView(const std::shared_ptr<Model> &model) : _model(model) {
    Library::instance().build(QStringLiteral("BufferingView"), *this);
    play();
    setPosition(centre(_model->width()), centre(_model->height()));
    if (!_model->autoStart())
        hide();
    _model->addEventListener(Model::EVENT_PROGRESS, this, &BufferingView::onProgress);
}

void BufferingView::show() {
    // Progress events repeat; without this test each would send the animation back to frame 1.
    if (_isPlaying)
        return;
    _isPlaying = true;
    gotoAndPlay(1);
    setVisible(true);
}

void BufferingView::hide() {
    if (!_isPlaying)
        return;
    _isPlaying = false;
    stop();
    setVisible(false);
}

void BufferingView::close() {
    // Listeners go first, so no later progress event can show the clip again.
    _model->removeListenersOf(this);
    hide();
}

void BufferingView::onProgress(rt::Event &) {
    const bool known =
        std::isfinite(_model->time()) && (_model->isLive() || std::isfinite(_model->streamLength()));
    if (known && _model->isBuffering() && _model->bufferPercentage() < 100)
        show();
    else
        hide();
}

} // namespace fenmark::player
