/*
 * Keeps the icon in step with the stage, reading the display state again on load, on the stage's
 * notice and on the model's toggle event.
 */
#include "player/ui/FullScreenButton.h"
#include "platform/display/Stage.h"
#include "player/model/Model.h"

namespace fenmark::player {

FullScreenButton::FullScreenButton() : PTFButtonIcon(QStringLiteral("FullScreenButton")) {}

void FullScreenButton::init(const std::shared_ptr<Model> &model) {
    _model = model;
    _model->addEventListener(Model::EVENT_TOGGLE_FULLSCREEN, this, &FullScreenButton::onDisplayChange);
}

void FullScreenButton::runOnLoad() {
    PTFButtonIcon::runOnLoad();
    if (auto *s = stage())
        s->addEventListener(STAGE_FULL_SCREEN, this, &FullScreenButton::onDisplayChange);
    // The display may have changed while the button was off the stage.
    showDisplayState();
}

// The stage is still reachable here, so the listener added on load can be taken off it.
void FullScreenButton::runOnUnload() {
    PTFButtonIcon::runOnUnload();
    if (auto *s = stage())
        s->removeEventListener(STAGE_FULL_SCREEN, this, &FullScreenButton::onDisplayChange);
}

void FullScreenButton::onDisplayChange(rt::Event &) {
    showDisplayState();
}

// Any state other than "normal" counts as full screen. Off the stage the icon keeps its last
// state.
void FullScreenButton::showDisplayState() {
    if (const rt::Stage *s = stage())
        setState(s->displayState() != QLatin1String("normal"));
}

} // namespace fenmark::player
