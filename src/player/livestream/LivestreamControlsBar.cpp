/*
 * Builds the bar from library art, lays it out, slides it in and out, and turns button clicks into
 * the bar's own events. It holds no playback state: the owner listens to those events and answers
 * with setPlaying and setMuted. The owner must also store a size with setWidth and setHeight and
 * then call resize, which computes the two resting heights that show and hide slide to. Buttons
 * and title may be missing from the art, so most code checks them before use.
 */
#include "player/livestream/LivestreamControlsBar.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "toolkit/components/buttons/PTFButton.h"
#include "toolkit/components/buttons/PTFButtonIcon.h"
#include "toolkit/components/tooltip/ToolTip.h"
#include "toolkit/tab/TabManager.h"

#include <cmath>

namespace fenmark::player {

namespace {
// Keeps NaN and infinity out of the stored size, since every position in resize is derived from
// it.
double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
}
} // namespace

LivestreamControlsBar::LivestreamControlsBar() {
    Library::instance().build(QStringLiteral("LivestreamControlsBar"), *this);
    background_ = child<rt::MovieClip>(QStringLiteral("background"));
    createChildren();
}

LivestreamControlsBar::~LivestreamControlsBar() = default;

void LivestreamControlsBar::createChildren() {
    _container = std::make_shared<rt::MovieClip>();
    _container->setName(QStringLiteral("_container"));
    addChild(_container);
    auto button = [this](const QString &name, const QString &symbol) {
        return Library::place(*this, name, std::make_shared<PTFButton>(symbol));
    };
    auto iconButton = [this](const QString &name, const QString &symbol) {
        return Library::place(*this, name, std::make_shared<PTFButtonIcon>(symbol));
    };
    playButton_ = button(QStringLiteral("playButton"), QStringLiteral("PlayButton"));
    pauseButton_ = button(QStringLiteral("pauseButton"), QStringLiteral("PauseButton"));
    muteButton_ = iconButton(QStringLiteral("muteButton"), QStringLiteral("MuteButton"));
    closeButton_ = button(QStringLiteral("closeButton"), QStringLiteral("CloseButton"));
    // Drawn in its place and left there: it takes no clicks.
    fullscreenButton_ = iconButton(QStringLiteral("fullscreenButton"), QStringLiteral("FullScreenButton"));
    // The cast gives the list a single element type. A button added here for clicks must also be
    // added to the lists in runOnUnload and manageClick.
    for (const auto &b : {playButton_, pauseButton_, std::static_pointer_cast<PTFButton>(muteButton_), closeButton_}) {
        if (!b)
            continue;
        b->addEventListener(rt::MouseEvent::CLICK, this, &LivestreamControlsBar::manageClick);
        _container->addChild(b);
    }
    if ((titleTxt_ = child<rt::TextField>(QStringLiteral("titleTxt")))) {
        titleTxt_->setAutoSize(rt::TextFieldAutoSize::LEFT);
        titleTxt_->setText(TITLE);
        _container->addChild(titleTxt_);
    }
}

void LivestreamControlsBar::setWidth(double w) {
    // Stored only: nothing moves or scales until resize is called.
    _width = finiteOrZero(w);
}

void LivestreamControlsBar::setHeight(double h) {
    _height = finiteOrZero(h);
}

void LivestreamControlsBar::runOnLoad() {
    BaseMovieClip::runOnLoad();
    // Done on loading and not in the constructor, because the tooltips are registered with the
    // stage.
    enableToolTips();
    setupTabIndexes();
}

void LivestreamControlsBar::runOnUnload() {
    BaseMovieClip::runOnUnload();
    // The bar serves one showing: its buttons are not listened to again.
    for (const auto &b : {playButton_, pauseButton_, std::static_pointer_cast<PTFButton>(muteButton_), closeButton_})
        if (b)
            b->removeListenersOf(this);
}

void LivestreamControlsBar::enableToolTips() {
    ToolTip::registerEach(stage(), {{playButton_.get(), QStringLiteral("Play")},
                                    {pauseButton_.get(), QStringLiteral("Pause")},
                                    {fullscreenButton_.get(), QStringLiteral("Fullscreen")},
                                    {muteButton_.get(), QStringLiteral("Mute")},
                                    {closeButton_.get(), QStringLiteral("Close")}});
}

void LivestreamControlsBar::setupTabIndexes() {
    TabManager::registerInOrder({{playButton_.get(), QStringLiteral("playButton")},
                                 {pauseButton_.get(), QStringLiteral("pauseButton")},
                                 {fullscreenButton_.get(), QStringLiteral("fullscreenButton")},
                                 {muteButton_.get(), QStringLiteral("muteButton")},
                                 {closeButton_.get(), QStringLiteral("closeButton")}},
                                QStringLiteral("Livestream-Controlbar-"));
}

void LivestreamControlsBar::slideTo(double y, bool animate) {
    auto *p = rt::Platform::currentOrNull();
    // An older slide still running would go on writing y against the new target, or undo the
    // direct setY below.
    if (p)
        p->tweens().killTweensOf(this, rt::DisplayObject::Y);
    if (animate && p)
        p->tweens().to(sharedDisplay(), SLIDE_SECONDS, {{{rt::DisplayObject::Y, y}}});
    else
        setY(y);
}

void LivestreamControlsBar::show(bool animate) {
    slideTo(_showY, animate);
    // Input is switched at once, not when the slide ends, so a bar on its way out already ignores
    // clicks and tabbing.
    setEnabled(true);
}

void LivestreamControlsBar::hide(bool animate) {
    slideTo(_hideY, animate);
    setEnabled(false);
}

void LivestreamControlsBar::setEnabled(bool enabled) {
    setMouseEnabled(enabled);
    setMouseChildren(enabled);
    setTabEnabled(enabled);
    setTabChildren(enabled);
}

void LivestreamControlsBar::resize() {
    if (background_) {
        background_->setWidth(_width);
        background_->setPosition(0, 0);
    }
    // Shown, the bar's lower edge meets the player's; hidden, its top does. With a height of 248,
    // _hideY is 248 and the bar starts just below the picture.
    _showY = _height - BAR_HEIGHT;
    _hideY = _height;
    setPosition(0, _showY);

    // r is the left edge of what is already placed from the right. At width 450 the close button's
    // right edge lands at 450 - GAP; without that button, fullscreen takes its place.
    double r = _width;
    if (closeButton_) {
        closeButton_->setX(r - GAP - closeButton_->width());
        r = closeButton_->x();
    }
    if (fullscreenButton_)
        fullscreenButton_->setX(r - GAP - fullscreenButton_->width());

    double l = GAP;
    // Play and pause share one spot, since setPlaying shows just one of them. l ends at the right
    // edge of the last one found, pause if both exist; with neither it stays at GAP and mute goes
    // to twice GAP.
    for (const auto &b : {playButton_, pauseButton_})
        if (b) {
            b->setX(GAP);
            l = GAP + b->width();
        }
    if (muteButton_) {
        muteButton_->setX(l + GAP);
        l = muteButton_->x() + muteButton_->width();
    }
    if (titleTxt_)
        titleTxt_->setX(l + GAP);
}

void LivestreamControlsBar::setMuted(bool muted) {
    if (muteButton_)
        muteButton_->setState(muted);
}

void LivestreamControlsBar::setPlaying(bool playing) {
    // The visible button offers the opposite action: while playing, only pause can be seen and
    // clicked.
    if (playButton_)
        playButton_->setVisible(!playing);
    if (pauseButton_)
        pauseButton_->setVisible(playing);
}

void LivestreamControlsBar::manageClick(rt::Event &e) {
    // The current target is the button the listener was added to, even when the click landed on
    // something inside it.
    const rt::EventDispatcher *t = e.currentTarget();
    QString type;
    if (t == playButton_.get())
        type = EVENT_PLAY;
    else if (t == pauseButton_.get())
        type = EVENT_PAUSE;
    else if (t == closeButton_.get())
        type = EVENT_CLOSE;
    else if (t == muteButton_.get())
        type = EVENT_MUTE;
    if (type.isEmpty())
        return;
    // A listener may release the bar while handling the event, as closing can, so it is held until
    // the dispatch returns.
    auto hold = keepAlive();
    rt::Event out(type);
    dispatchEvent(out);
}

} // namespace fenmark::player
