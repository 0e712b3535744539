/*
 * Mirrors the model's captions flag in the button's icon, reading it again at each toggle event.
 */
#include "player/ui/ClosedCaptionButton.h"
#include "player/model/Model.h"

namespace fenmark::player {

ClosedCaptionButton::ClosedCaptionButton() : PTFButtonIcon(QStringLiteral("ClosedCaptionButton")) {}

void ClosedCaptionButton::init(const std::shared_ptr<Model> &model) {
    _model = model;
    _model->addEventListener(Model::EVENT_TOGGLE_CLOSEDCAPTION, this, &ClosedCaptionButton::onToggle);
    // Captions may already be showing, and no event would announce that.
    setState(_model->closedCaptionsVisible());
}

void ClosedCaptionButton::onToggle(rt::Event &) {
    setState(_model->closedCaptionsVisible());
}

} // namespace fenmark::player
