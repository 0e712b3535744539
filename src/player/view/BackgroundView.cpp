/*
 * Redraws the player's backdrop from the model's size and colours on each resize event: a filled
 * rectangle first, then, outside overlay mode, one-pixel rules on top. Clearing the graphics first
 * keeps old sizes from piling up.
 */
#include "player/view/BackgroundView.h"
#include "player/model/Model.h"

#include <cmath>

namespace fenmark::player {

namespace {
double finiteOrZero(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}
} // namespace

BackgroundView::BackgroundView(const std::shared_ptr<Model> &model) : _model(model) {
    _model->addEventListener(Model::EVENT_RESIZE, this, &BackgroundView::resize);
}

void BackgroundView::resize(rt::Event &) {
    const double w = finiteOrZero(_model->width());
    const double h = finiteOrZero(_model->height());
    auto &g = graphics();
    g.clear();
    g.beginFill(_model->frameColor());
    g.drawRect(0, 0, w, h);
    g.endFill();
    if (_model->isOverlay())
        return;
    const double lineY = h - Model::controlbarHeight() - 1;
    g.beginFill(Model::backgroundColor());
    if (_model->hasPlaylist() && _model->playlistVisible()) {
        // The control bar's rule stops at the playlist's: with w 1000 and a playlist 300 wide,
        // lineX is 693.
        const double lineX = w - Model::playlistWidth() - 7;
        g.drawRect(lineX, 0, 1, h);
        g.drawRect(0, lineY, lineX, 1);
    } else {
        g.drawRect(0, lineY, w, 1);
    }
    g.endFill();
}

} // namespace fenmark::player
