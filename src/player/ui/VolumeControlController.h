#pragma once
#include "platform/events/EventDispatcher.h"

#include <memory>

namespace fenmark::player {

class Model;
class VolumeControlView;

// Turns the volume control's settings into model calls.
class VolumeControlController : public rt::EventDispatcher {
public:
    VolumeControlController(const std::shared_ptr<Model> &model, VolumeControlView *view)
        : _model(model), _view(view) {}
    // 0 to 1: stored and reported.
    void setVolume(double volume);
    // 0 to 1, while a drag goes on: heard only.
    void previewVolume(double volume);

private:
    std::shared_ptr<Model> _model;
    VolumeControlView *_view;
};

} // namespace fenmark::player
