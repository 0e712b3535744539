/*
 * Builds the control bar from library art, lays it out and keeps its buttons in step with the
 * model. Clicks go through the controller to the model, and the model's events come back to switch
 * Play and Pause, slide the bar or lay it out again. The art may lack any of the named parts, so
 * each is tested for null before use. resize() computes the shown and hidden positions that show()
 * and hide() move between, so it has to run before either of them.
 */
#include "player/ui/ControlbarView.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "player/model/Model.h"
#include "player/ui/ClosedCaptionButton.h"
#include "player/ui/ControlbarController.h"
#include "player/ui/FullScreenButton.h"
#include "player/ui/MuteButton.h"
#include "player/ui/ScrubBarView.h"
#include "player/ui/VolumeControlView.h"
#include "toolkit/components/buttons/PTFButton.h"
#include "toolkit/components/tooltip/ToolTip.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/tab/TabManager.h"
#include "toolkit/utils/TextFieldUtils.h"

namespace fenmark::player {

ControlbarView::ControlbarView(const std::shared_ptr<Model> &model) : _model(model) {
    // The art comes first, because the named parts are looked up among the children it creates.
    Library::instance().build(QStringLiteral("ControlbarView"), *this);
    _model->addEventListener(Model::EVENT_RESIZE, this, &ControlbarView::onResize);
    _model->addEventListener(Model::EVENT_SHOW_CONTROLS, this, &ControlbarView::onShowControls);
    _model->addEventListener(Model::EVENT_HIDE_CONTROLS, this, &ControlbarView::onHideControls);
    _model->addEventListener(Model::EVENT_HIDE_FULLSCREEN, this, &ControlbarView::onHideFullscreen);
    _model->addEventListener(Model::EVENT_PLAY, this, &ControlbarView::onPlaying);
    _model->addEventListener(Model::EVENT_SHOW_PAUSE, this, &ControlbarView::onPlaying);
    _model->addEventListener(Model::EVENT_END_OF_ITEM, this, &ControlbarView::onStopped);
    _model->addEventListener(Model::EVENT_STOP_PLAYBACK, this, &ControlbarView::onStopped);
    _model->addEventListener(Model::EVENT_NEW_SOURCE, this, &ControlbarView::onNewSource);

    _controller = std::make_shared<ControlbarController>(_model, this);
    _container = std::make_shared<rt::MovieClip>();
    _container->setName(QStringLiteral("_container"));
    addChild(_container);
    background_ = child<rt::MovieClip>(QStringLiteral("background"));

    auto moveIn = [this](const rt::DisplayObjectPtr &c) {
        if (c)
            _container->addChild(c);
    };
    auto button = [this](const QString &name, const QString &symbol) {
        return Library::place(*this, name, std::make_shared<PTFButton>(symbol));
    };
    if ((playButton_ = button(QStringLiteral("playButton"), QStringLiteral("PlayButton"))))
        playButton_->addEventListener(rt::MouseEvent::CLICK, this, &ControlbarView::onPlayClick);
    if ((pauseButton_ = button(QStringLiteral("pauseButton"), QStringLiteral("PauseButton"))))
        pauseButton_->addEventListener(rt::MouseEvent::CLICK, this, &ControlbarView::onPauseClick);
    // Waits until both buttons have been looked up, since showPlay() skips a null one. With
    // auto-start on, Pause is the one that shows.
    showPlay(!_model->autoStart());
    if ((closeButton_ = button(QStringLiteral("closeButton"), QStringLiteral("CloseButton"))))
        closeButton_->addEventListener(rt::MouseEvent::CLICK, this, &ControlbarView::onCloseClick);
    if ((stopButton_ = button(QStringLiteral("stopButton"), QStringLiteral("StopButton"))))
        stopButton_->addEventListener(rt::MouseEvent::CLICK, this, &ControlbarView::onStopClick);
    if ((fullscreenButton_ =
             Library::place(*this, QStringLiteral("fullscreenButton"), std::make_shared<FullScreenButton>()))) {
        fullscreenButton_->init(_model);
        fullscreenButton_->addEventListener(rt::MouseEvent::CLICK, this, &ControlbarView::onFullscreenClick);
    }
    if ((volumeControl_ =
             Library::place(*this, QStringLiteral("volumeControl"), std::make_shared<VolumeControlView>())))
        volumeControl_->init(_model);
    if ((titleTxt_ = child<rt::TextField>(QStringLiteral("titleTxt")))) {
        titleTxt_->setAutoSize(rt::TextFieldAutoSize::LEFT);
        titleTxt_->setText(_model->title());
        TextFieldUtils::maxWidth(*titleTxt_, TITLE_WIDTH, TITLE_SIZE, TITLE_SIZE);
    }
    if ((scrubBar_ = Library::place(*this, QStringLiteral("scrubBar"), std::make_shared<ScrubBarView>())))
        scrubBar_->init(_model);
    if ((closedCaptionButton_ =
             Library::place(*this, QStringLiteral("closedCaptionButton"), std::make_shared<ClosedCaptionButton>()))) {
        closedCaptionButton_->init(_model);
        closedCaptionButton_->addEventListener(rt::MouseEvent::CLICK, this,
                                               &ControlbarView::onClosedCaptionClick);
    }
    // The parts are moved only after all lookups, which search the bar itself and not the
    // container. The background is left out and stays a direct child of the bar.
    for (const rt::DisplayObjectPtr &c : std::initializer_list<rt::DisplayObjectPtr>{
             playButton_, pauseButton_, closeButton_, stopButton_, fullscreenButton_, volumeControl_, titleTxt_,
             scrubBar_, closedCaptionButton_})
        moveIn(c);
    setVisible(!_model->hideControls());
}

ControlbarView::~ControlbarView() = default;

// Gives 0 when the art has no background.
double ControlbarView::preferredHeight() const {
    return background_ ? background_->height() : 0;
}

// Done on load and not in the constructor because the tooltip is obtained for the stage.
void ControlbarView::runOnLoad() {
    if (!AppContext::currentOrNull())
        return; // tooltip and tab order belong to an app
    auto tip = ToolTip::getInstance(stage());
    // Tab indexes are fixed for each button, so an absent one leaves a gap and the others keep
    // their numbers.
    const auto reg = [&](const std::shared_ptr<PTFButton> &b, const QString &label, int index,
                         const QString &field) {
        if (!b)
            return;
        tip->register_(*b, label);
        TabManager::register_(*b, index, QStringLiteral("kmp-ControlbarView-") + field);
    };
    reg(playButton_, QStringLiteral("Play"), 1, QStringLiteral("playButton"));
    reg(pauseButton_, QStringLiteral("Pause"), 2, QStringLiteral("pauseButton"));
    reg(stopButton_, QStringLiteral("Stop"), 3, QStringLiteral("stopButton"));
    reg(fullscreenButton_, QStringLiteral("Fullscreen"), 4, QStringLiteral("fullscreenButton"));
    if (volumeControl_)
        reg(std::static_pointer_cast<PTFButton>(volumeControl_->muteButton()), QStringLiteral("Mute"), 5,
            QStringLiteral("muteButton"));
    reg(closedCaptionButton_, QStringLiteral("Closed Captions"), 6, QStringLiteral("closedCaptionButton"));
    reg(closeButton_, QStringLiteral("Close"), 7, QStringLiteral("closeButton"));
}

// Places the right-hand group inwards from the right edge and the left-hand group from the left,
// then gives the scrub bar what remains between them.
void ControlbarView::resize() {
    // A size that is NaN or infinite counts as 0, which keeps it out of every position computed
    // below.
    const double w = std::isfinite(_model->width()) ? _model->width() : 0;
    const double h = std::isfinite(_model->height()) ? _model->height() : 0;
    if (background_) {
        background_->setWidth(w);
        background_->setPosition(0, 0);
    }
    // With a player height of 300 and a bar height of 30, the bar shows at 270 and hides at 310,
    // 10 below the bottom edge.
    _showY = h - Model::controlbarHeight();
    _hideY = h + 10;
    setPosition(0, _showY);

    // A hidden button keeps its place: the layout is the same whichever of them show.
    double r = w - Model::controlMarginRight();
    // r is the right limit for the next part. With width 600, margin 10, spacing 5 and parts 20
    // wide, the first lands at 570 and the second at 545, leaving r at 540.
    for (const rt::DisplayObjectPtr &c :
         std::initializer_list<rt::DisplayObjectPtr>{closeButton_, fullscreenButton_, closedCaptionButton_}) {
        if (c) {
            c->setX(r - c->width());
            r = c->x() - Model::controlSpacing();
        }
    }
    const double l0 = Model::controlMarginLeft();
    double l = l0;
    // Both buttons sit at the left margin because only one shows at a time. The next part starts
    // after whichever present one comes last in this list, so the two are expected to be equally
    // wide.
    for (const auto &b : {playButton_, pauseButton_}) {
        if (b) {
            b->setX(l0);
            l = l0 + b->width() + Model::controlSpacing();
        }
    }
    for (const rt::DisplayObjectPtr &c :
         std::initializer_list<rt::DisplayObjectPtr>{stopButton_, volumeControl_, titleTxt_}) {
        if (c) {
            c->setX(l);
            l = c->x() + c->width() + Model::controlSpacing();
        }
    }
    // From l = 200 to r = 540 the scrub bar gets 340. On a narrow player the difference can be
    // negative, and ScrubBarView::setWidth() then gives its background a width of 0.
    if (scrubBar_) {
        scrubBar_->setX(l);
        scrubBar_->setWidth(r - l);
    }
}

// Slides or jumps to the shown position and takes input again at once, without waiting for the
// slide to end.
void ControlbarView::show(bool animated) {
    auto &tweens = rt::Platform::current().tweens();
    // A hide still in progress would otherwise go on pulling the bar down against the new target.
    tweens.killTweensOf(this, rt::DisplayObject::Y);
    if (animated)
        tweens.to(sharedDisplay(), 0.25, {{{rt::DisplayObject::Y, _showY}}});
    else
        setY(_showY);
    setEnabled(true);
}

// Counterpart of show(). The bar stays visible in the display list and is merely moved below the
// player.
void ControlbarView::hide(bool animated) {
    auto &tweens = rt::Platform::current().tweens();
    tweens.killTweensOf(this, rt::DisplayObject::Y);
    if (animated)
        tweens.to(sharedDisplay(), 0.25, {{{rt::DisplayObject::Y, _hideY}}});
    else
        setY(_hideY);
    // Input stops as the slide begins, so a bar on its way out takes no clicks or tab focus.
    setEnabled(false);
}

// Covers the bar and its children for both mouse and tab, since switching off the bar alone would
// leave its buttons reachable.
void ControlbarView::setEnabled(bool enabled) {
    setMouseEnabled(enabled);
    setMouseChildren(enabled);
    setTabEnabled(enabled);
    setTabChildren(enabled);
}

// Keeps exactly one of the pair visible when both exist. It changes only the display and sends
// nothing to the model.
void ControlbarView::showPlay(bool play) {
    if (playButton_)
        playButton_->setVisible(play);
    if (pauseButton_)
        pauseButton_->setVisible(!play);
}

void ControlbarView::onResize(rt::Event &) {
    resize();
}
// A bar switched off by the hideControls setting was made invisible in the constructor, so there
// is nothing to slide in.
void ControlbarView::onShowControls(rt::Event &) {
    if (!_model->hideControls())
        show();
}
// A bar that does not overlay the video stays in place when the model asks for controls to hide.
void ControlbarView::onHideControls(rt::Event &) {
    if (_model->isOverlay())
        hide();
}
// Serves both the play and the show-pause event.
void ControlbarView::onPlaying(rt::Event &) {
    showPlay(false);
}
// Serves both the end of an item and an explicit stop.
void ControlbarView::onStopped(rt::Event &) {
    showPlay(true);
}
// Applies the constructor's rule again: a source that starts by itself shows Pause.
void ControlbarView::onNewSource(rt::Event &) {
    showPlay(!_model->autoStart());
}

// The icon changes before the call, so an event the model sends during play() has the last word.
// Pause and stop keep the same order.
void ControlbarView::onPlayClick(rt::Event &) {
    showPlay(false);
    _controller->play();
}
void ControlbarView::onPauseClick(rt::Event &) {
    showPlay(true);
    _controller->pause();
}
void ControlbarView::onStopClick(rt::Event &) {
    showPlay(true);
    _controller->stop();
}
void ControlbarView::onCloseClick(rt::Event &) {
    _controller->close();
}
void ControlbarView::onFullscreenClick(rt::Event &) {
    _controller->toggleFullscreen();
}
void ControlbarView::onClosedCaptionClick(rt::Event &) {
    _controller->toggleClosedCaption();
}
void ControlbarView::onHideFullscreen(rt::Event &) {
    if (fullscreenButton_)
        fullscreenButton_->setVisible(false);
    resize();
}

// Removes this bar's listeners from the six buttons only. Model events still move the bar and
// switch its icons.
void ControlbarView::killChildren() {
    for (const auto &b : std::initializer_list<std::shared_ptr<PTFButton>>{
             playButton_, pauseButton_, stopButton_, closeButton_, fullscreenButton_, closedCaptionButton_})
        if (b)
            b->removeListenersOf(this);
}

} // namespace fenmark::player
