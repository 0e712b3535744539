/*
 * Turns mute clicks and drags along an indicator into volume levels. During a drag, the press and
 * the stage moves show and preview the level under the pointer, and the release commits it through
 * setVolume, which mute clicks use too. init must run before any input, since it supplies the
 * model and controller and attaches the listeners.
 */
#include "player/ui/VolumeControlView.h"
#include "art/Library.h"
#include "platform/display/Stage.h"
#include "player/model/Model.h"
#include "player/ui/MuteButton.h"
#include "player/ui/VolumeControlController.h"

#include <algorithm>
#include <cmath>

namespace fenmark::player {

VolumeControlView::VolumeControlView() {
    Library::instance().build(QStringLiteral("VolumeControlView"), *this);
    _muteButton = std::make_shared<MuteButton>();
    Library::fillSlot(*this, QStringLiteral("muteButton"), _muteButton);
    _volumeIndicator = child<rt::MovieClip>(QStringLiteral("volumeIndicator"));
    // If the artwork has no such child, an empty clip takes its place, so later code can use the
    // pointer unchecked.
    if (!_volumeIndicator) {
        _volumeIndicator = std::make_shared<rt::MovieClip>();
        _volumeIndicator->setName(QStringLiteral("volumeIndicator"));
        addChild(_volumeIndicator);
    }
}

// Stage registrations die with their owner.
VolumeControlView::~VolumeControlView() = default;

void VolumeControlView::init(const std::shared_ptr<Model> &model) {
    _model = model;
    _controller = std::make_shared<VolumeControlController>(_model, this);
    // A start at volume 0 counts as muted; the first unmute then goes to 1, as there is no earlier
    // level to restore.
    _muteState = _model->volume() == 0;
    _lastVolume = 1;
    _muteButton->setMuted(_muteState);
    _muteButton->addEventListener(rt::MouseEvent::CLICK, this, &VolumeControlView::onMuteClick);
    _volumeIndicator->setButtonMode(true);
    _volumeIndicator->addEventListener(rt::MouseEvent::MOUSE_DOWN, this,
                                       &VolumeControlView::onIndicatorPress);
    showVolume(_model->volume());
}

void VolumeControlView::showVolume(double v) {
    // NaN would pass through clamp, so non-finite input becomes 0 first. Frames start at 1: level
    // 0 shows frame 1, 0.5 shows 51 and 1 shows 101.
    const double level = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0;
    _volumeIndicator->gotoAndStop(int(std::lround(level * 100)) + 1);
}

void VolumeControlView::setVolume(double v) {
    showVolume(v);
    _controller->setVolume(v);
}

void VolumeControlView::onMuteClick(rt::Event &) {
    if (_muteState) {
        setVolume(_lastVolume);
    } else {
        // Must be read before setVolume(0): muting at 0.7 keeps 0.7 for the next click.
        _lastVolume = _model->volume();
        setVolume(0);
    }
    _muteState = !_muteState;
    _muteButton->setMuted(_muteState);
}

double VolumeControlView::pointerVolume(const rt::Event &e) const {
    const auto &me = static_cast<const rt::MouseEvent &>(e);
    const double w = _volumeIndicator->width();
    if (!(w > 0))
        return 0;
    // Scaling puts local x in the same units as the width: local 50 at scale 2 is 100, and over a
    // width of 200 gives 0.5.
    const double x =
        _volumeIndicator->globalToLocal(QPointF(me.stageX, me.stageY)).x() * _volumeIndicator->scaleX();
    return std::clamp(x / w, 0.0, 1.0);
}

void VolumeControlView::onIndicatorPress(rt::Event &e) {
    rt::Stage *s = stage();
    if (!s)
        return;
    // Ends any drag whose release never arrived; it also clears _dragStage, so it has to precede
    // the assignment.
    stopListening();
    _dragStage = s;
    s->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &VolumeControlView::onStageMove);
    s->addEventListener(rt::MouseEvent::MOUSE_UP, this, &VolumeControlView::onStageRelease);
    if (_muteState) {
        _muteState = false;
        _muteButton->setMuted(false);
    }
    // Heard at once; stored and reported once, when the finger lifts.
    const double v = pointerVolume(e);
    showVolume(v);
    _controller->previewVolume(v);
}

void VolumeControlView::onStageMove(rt::Event &e) {
    const double v = pointerVolume(e);
    showVolume(v);
    _controller->previewVolume(v);
}

void VolumeControlView::onStageRelease(rt::Event &e) {
    stopListening();
    setVolume(pointerVolume(e));
}

void VolumeControlView::stopListening() {
    if (_dragStage)
        _dragStage->removeListenersOf(this);
    _dragStage = nullptr;
}

} // namespace fenmark::player
