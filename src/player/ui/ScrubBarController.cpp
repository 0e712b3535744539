/*
 * Hands the scrub bar's target, in seconds, to the model.
 */
#include "player/ui/ScrubBarController.h"
#include "player/model/Model.h"

namespace fenmark::player {

void ScrubBarController::seek(double seconds) {
    _model->seek(seconds);
}

} // namespace fenmark::player
