/*
 * Declares the bar that joins the player's buttons, title, volume and scrub bar to one model.
 * Construction needs the model, which the bar shares with its controller and with the parts it
 * initialises. The owner then calls resize() to set the positions, after which show() and hide()
 * can move the bar.
 */
#pragma once
#include "toolkit/components/BaseMovieClip.h"

#include <memory>

namespace rt {
class TextField;
}

namespace fenmark {
class PTFButton;
}

namespace fenmark::player {

class ClosedCaptionButton;
class ControlbarController;
class FullScreenButton;
class Model;
class ScrubBarView;
class VolumeControlView;

// The strip along the player's bottom: play, pause, stop, volume, title and the scrub bar from the
// left; close, full screen and closed captions from the right. Play and Pause share a place and
// alternate with the model's events.
class ControlbarView : public BaseMovieClip {
public:
    // Limits passed to TextFieldUtils::maxWidth() for the title.
    static constexpr double TITLE_WIDTH = 330;
    static constexpr unsigned TITLE_SIZE = 17;

    explicit ControlbarView(const std::shared_ptr<Model> &model);
    ~ControlbarView() override;
    QString className() const override { return QStringLiteral("ControlbarView"); }

    // Height of the background art, or 0 without one.
    double preferredHeight() const;
    void show(bool animated = true);
    void hide(bool animated = true);
    // Reads the size from the model, so the model must hold the new size first.
    void resize();
    // Governs input only; visibility and position stay as they are.
    void setEnabled(bool enabled = true);

    // Any of these parts can be null when the art lacks it, so callers have to check.
    const std::shared_ptr<PTFButton> &playButton() const { return playButton_; }
    const std::shared_ptr<PTFButton> &pauseButton() const { return pauseButton_; }
    const std::shared_ptr<PTFButton> &stopButton() const { return stopButton_; }
    const std::shared_ptr<PTFButton> &closeButton() const { return closeButton_; }
    const std::shared_ptr<FullScreenButton> &fullscreenButton() const { return fullscreenButton_; }
    const std::shared_ptr<ClosedCaptionButton> &closedCaptionButton() const { return closedCaptionButton_; }
    const std::shared_ptr<VolumeControlView> &volumeControl() const { return volumeControl_; }
    const std::shared_ptr<ScrubBarView> &scrubBar() const { return scrubBar_; }
    const std::shared_ptr<rt::TextField> &titleTxt() const { return titleTxt_; }
    // Both positions are 0 until the first resize().
    double showY() const { return _showY; }
    double hideY() const { return _hideY; }

protected:
    void runOnLoad() override;
    // Detaches the buttons' click handlers: the bar stays drawn but no longer acts.
    void killChildren();

private:
    // True shows Play and hides Pause; false does the reverse.
    void showPlay(bool play);
    void onResize(rt::Event &);
    void onShowControls(rt::Event &);
    void onHideControls(rt::Event &);
    void onPlaying(rt::Event &);
    void onStopped(rt::Event &);
    void onNewSource(rt::Event &);
    void onPlayClick(rt::Event &);
    void onPauseClick(rt::Event &);
    void onStopClick(rt::Event &);
    void onCloseClick(rt::Event &);
    void onFullscreenClick(rt::Event &);
    void onClosedCaptionClick(rt::Event &);
    void onHideFullscreen(rt::Event &);

    std::shared_ptr<Model> _model;
    // Created by the bar and given a plain pointer back to it.
    std::shared_ptr<ControlbarController> _controller;
    // Holds the controls, while the background stays outside it.
    std::shared_ptr<rt::MovieClip> _container;
    // Vertical positions in the parent's coordinates, recomputed by resize() from the player
    // height.
    double _showY = 0;
    double _hideY = 0;
    std::shared_ptr<rt::MovieClip> background_;
    std::shared_ptr<PTFButton> playButton_, pauseButton_, stopButton_, closeButton_;
    std::shared_ptr<FullScreenButton> fullscreenButton_;
    std::shared_ptr<ClosedCaptionButton> closedCaptionButton_;
    std::shared_ptr<VolumeControlView> volumeControl_;
    std::shared_ptr<ScrubBarView> scrubBar_;
    std::shared_ptr<rt::TextField> titleTxt_;
};

} // namespace fenmark::player
