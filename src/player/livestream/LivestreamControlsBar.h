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

// The bar of the live streaming service's player: pause or play, mute and the title from the left,
// full screen and close from the right. It slides out of view below its area and back.
class LivestreamControlsBar : public BaseMovieClip {
public:
    static inline const QString EVENT_PLAY = QStringLiteral("eventPlay");
    static inline const QString EVENT_PAUSE = QStringLiteral("eventPause");
    static inline const QString EVENT_CLOSE = QStringLiteral("eventClose");
    static inline const QString EVENT_FULLSCREEN = QStringLiteral("eventFullscreen");
    static inline const QString EVENT_MUTE = QStringLiteral("eventMute");
    static constexpr double BAR_HEIGHT = 36;
    static constexpr double GAP = 4;
    static constexpr double SLIDE_SECONDS = 0.25;
    static inline const QString TITLE = QStringLiteral("Live@TheFenmark");

    LivestreamControlsBar();
    ~LivestreamControlsBar() override;
    QString className() const override { return QStringLiteral("LivestreamControlsBar"); }

    // The size the bar lays itself out for; the clip is not scaled.
    double width() const override { return _width; }
    double height() const override { return _height; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    void show(bool animate = true);
    void hide(bool animate = true);
    void resize();
    void setMuted(bool muted);
    void setPlaying(bool playing);
    void setEnabled(bool enabled = true);

    double showY() const { return _showY; }
    double hideY() const { return _hideY; }
    const std::shared_ptr<PTFButton> &pauseButton() const { return pauseButton_; }
    const std::shared_ptr<PTFButton> &playButton() const { return playButton_; }
    const std::shared_ptr<PTFButtonIcon> &muteButton() const { return muteButton_; }
    const std::shared_ptr<PTFButtonIcon> &fullscreenButton() const { return fullscreenButton_; }
    const std::shared_ptr<PTFButton> &closeButton() const { return closeButton_; }
    const std::shared_ptr<rt::TextField> &titleTxt() const { return titleTxt_; }

protected:
    void runOnLoad() override;
    void runOnUnload() override;
    void enableToolTips();
    void setupTabIndexes();
    void createChildren();
    void manageClick(rt::Event &e);

private:
    void slideTo(double y, bool animate);

    std::shared_ptr<rt::MovieClip> _container;
    double _showY = 0;
    double _hideY = 0;
    double _width = 0;
    double _height = 0;
    std::shared_ptr<rt::MovieClip> background_;
    std::shared_ptr<PTFButton> pauseButton_, playButton_, closeButton_;
    std::shared_ptr<PTFButtonIcon> muteButton_, fullscreenButton_;
    std::shared_ptr<rt::TextField> titleTxt_;
};

} // namespace fenmark::player
