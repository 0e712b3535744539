#pragma once
#include "platform/events/EventDispatcher.h"

#include <memory>

namespace fenmark::player {

class Model;
class ScrubBarView;

// Turns the scrub bar's seeks into model calls.
class ScrubBarController : public rt::EventDispatcher {
public:
    ScrubBarController(const std::shared_ptr<Model> &model, ScrubBarView *view)
        : _model(model), _view(view) {}
    void seek(double seconds);

private:
    std::shared_ptr<Model> _model;
    ScrubBarView *_view;
};

} // namespace fenmark::player
