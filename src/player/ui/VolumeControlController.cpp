/*
 * Passes volumes to the model unchanged and unclamped, with separate calls for settled and in-drag
 * levels.
 */
#include "player/ui/VolumeControlController.h"
#include "player/model/Model.h"

namespace fenmark::player {

void VolumeControlController::setVolume(double volume) {
    _model->setVolume(volume);
}
void VolumeControlController::previewVolume(double volume) {
    _model->previewVolume(volume);
}

} // namespace fenmark::player
