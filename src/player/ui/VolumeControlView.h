/*
 * Declares a volume control that keeps its own mute flag and restore level beside the model's
 * volume. Input handlers share the pointer-to-level conversion and the indicator update, and
 * differ in whether the level is previewed or stored.
 */
#pragma once
#include "platform/display/MovieClip.h"

#include <memory>

namespace fenmark::player {

class Model;
class MuteButton;
class VolumeControlController;

// Mute toggle that remembers the last volume, and a 101-frame indicator set by dragging on it.
class VolumeControlView : public rt::MovieClip {
public:
    VolumeControlView();
    ~VolumeControlView() override;
    QString className() const override { return QStringLiteral("VolumeControlView"); }

    void init(const std::shared_ptr<Model> &model);

    bool muteState() const { return _muteState; }
    double lastVolume() const { return _lastVolume; }
    const std::shared_ptr<MuteButton> &muteButton() const { return _muteButton; }
    const std::shared_ptr<rt::MovieClip> &volumeIndicator() const { return _volumeIndicator; }

private:
    // Moves the indicator only; the model is untouched.
    void showVolume(double v);
    void setVolume(double v);
    void onMuteClick(rt::Event &);
    void onIndicatorPress(rt::Event &);
    void onStageMove(rt::Event &);
    void onStageRelease(rt::Event &);
    double pointerVolume(const rt::Event &e) const;
    void stopListening();

    std::shared_ptr<Model> _model;
    std::shared_ptr<VolumeControlController> _controller;
    bool _muteState = false;
    // Written by init and on muting, not by drags, so it is the level before the last mute.
    double _lastVolume = 1;
    std::shared_ptr<MuteButton> _muteButton;
    std::shared_ptr<rt::MovieClip> _volumeIndicator;
    // Not owned; set only while a drag is listening on that stage, null otherwise.
    rt::Stage *_dragStage = nullptr;
};

} // namespace fenmark::player
