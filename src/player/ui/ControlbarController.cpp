/*
 * Passes each control bar command straight to the model, keeping no playback state of its own.
 */
#include "player/ui/ControlbarController.h"
#include "player/model/Model.h"

namespace fenmark::player {

void ControlbarController::play() {
    _model->play();
}
void ControlbarController::pause() {
    _model->pause();
}
void ControlbarController::stop() {
    _model->stop();
}
void ControlbarController::togglePlaylist() {
    _model->togglePlaylist();
}
void ControlbarController::toggleFullscreen() {
    _model->toggleFullscreen();
}
void ControlbarController::toggleClosedCaption() {
    _model->toggleClosedCaption();
}
// Only seeks to second 0; it sends no play or pause request.
void ControlbarController::rewind() {
    _model->seek(0);
}
void ControlbarController::close() {
    _model->close();
}

} // namespace fenmark::player
