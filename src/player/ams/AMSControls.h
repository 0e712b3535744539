#pragma once
#include "toolkit/components/BaseMovieClip.h"

#include <memory>

namespace rt {
class TextField;
}

namespace fenmark {
class PTFButton;
class PTFButtonIcon;
} // namespace fenmark

namespace fenmark::player {

class AMSPlayer;

// The live player's bar: play and pause (one at a time, as the stream reports), close, a
// full-screen button that does nothing here, the mute toggle and the title. It stays in view at the
// bottom of the player; the pointer only makes it take or refuse input.
class AMSControls : public BaseMovieClip {
public:
    static constexpr double BAR_HEIGHT = 60;
    static constexpr double TITLE_WIDTH = 330;
    static constexpr unsigned TITLE_SIZE = 17;

    explicit AMSControls(AMSPlayer *player);
    ~AMSControls() override;
    QString className() const override { return QStringLiteral("AMSControls"); }

    double preferredHeight() const;
    // Without animation the bar moves to its place; in every case it takes (show) or refuses (hide)
    // input. With animation it stays where it is.
    void show(bool animate = true);
    void hide(bool animate = true);
    void resize(double width);
    void setEnabled(bool enabled = true);
    void updateControls();
    // Lays the bar out for a player of this height: shown 60 above its bottom edge, hidden below it.
    void setY(double height);

    // The player goes before the bar does.
    void detach() { _player = nullptr; }

    double showY() const { return _showY; }
    double hideY() const { return _hideY; }
    const std::shared_ptr<PTFButton> &playButton() const { return playButton_; }
    const std::shared_ptr<PTFButton> &pauseButton() const { return pauseButton_; }
    const std::shared_ptr<PTFButton> &closeButton() const { return closeButton_; }
    const std::shared_ptr<PTFButton> &fullscreenButton() const { return fullscreenButton_; }
    const std::shared_ptr<PTFButtonIcon> &volumeControl() const { return volumeControl_; }
    const std::shared_ptr<rt::TextField> &titleTxt() const { return titleTxt_; }

protected:
    void runOnLoad() override;
    void runOnUnload() override;
    void enableToolTips();
    void setupTabIndexes();
    void createChildren();
    void killChildren();
    void managePlayClick(rt::Event &);
    void managePauseClick(rt::Event &);
    void manageCloseClick(rt::Event &);
    void manageFullscreenClick(rt::Event &);
    void manageVolumeClick(rt::Event &);

private:
    void listenToClicks();

    AMSPlayer *_player;
    std::shared_ptr<rt::MovieClip> _container;
    double _showY = 0;
    double _hideY = 36;
    std::shared_ptr<rt::MovieClip> background_;
    std::shared_ptr<PTFButton> playButton_, pauseButton_, closeButton_;
    std::shared_ptr<PTFButton> fullscreenButton_;
    std::shared_ptr<PTFButtonIcon> volumeControl_;
    std::shared_ptr<rt::TextField> titleTxt_;
};

} // namespace fenmark::player
