/*
 * Gives the control bar one object to send its commands through, so click handlers need not call
 * the model.
 */
#pragma once
#include "platform/events/EventDispatcher.h"

#include <memory>

namespace fenmark::player {

class Model;
class ControlbarView;

// Turns the control bar's buttons into model calls.
class ControlbarController : public rt::EventDispatcher {
public:
    ControlbarController(const std::shared_ptr<Model> &model, ControlbarView *view)
        : _model(model), _view(view) {}
    void play();
    void pause();
    void stop();
    void togglePlaylist();
    void toggleFullscreen();
    void toggleClosedCaption();
    void rewind();
    void close();

private:
    std::shared_ptr<Model> _model;
    // Not owned: the view holds this controller, so it must outlive any use of this pointer.
    ControlbarView *_view;
};

} // namespace fenmark::player
