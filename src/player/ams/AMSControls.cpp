/*
 * Builds the live player's control bar from library art and turns its clicks into calls on the
 * player. The bar keeps no play state: a play, pause or mute click changes the player, and
 * updateControls then reads playing, paused and volume back from it. Loading builds the buttons
 * once, and unloading only disconnects their clicks, so a later load can reuse them. The player is
 * a raw pointer that detach() sets to null, so it is tested before each use.
 */
#include "player/ams/AMSControls.h"
#include "art/Library.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "player/ams/AMSPlayer.h"
#include "player/ui/FullScreenButton.h"
#include "toolkit/components/buttons/PTFButton.h"
#include "toolkit/components/buttons/PTFButtonIcon.h"
#include "toolkit/components/tooltip/ToolTip.h"
#include "toolkit/tab/TabManager.h"
#include "toolkit/utils/TextFieldUtils.h"

#include <cmath>

namespace fenmark::player {

namespace {

// Only NaN and the infinities become 0 here. A negative value passes through.
double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
}

} // namespace

// The background is fetched here and not in createChildren, because the player calls resize before
// the bar is loaded. It must come after build, which places the art it is looked up in.
AMSControls::AMSControls(AMSPlayer *player) : _player(player) {
    Library::instance().build(QStringLiteral("AMSControls"), *this);
    background_ = child<rt::MovieClip>(QStringLiteral("background"));
}

AMSControls::~AMSControls() = default;

double AMSControls::preferredHeight() const {
    return background_ ? background_->height() : 0;
}

// Each load overwrites the positions that setY worked out, so the player has to call setY again
// after the bar is loaded, as AMSPlayer::runOnLoad does.
void AMSControls::runOnLoad() {
    // Until the player lays the bar out.
    _showY = 0;
    _hideY = 36;
    createChildren();
    // createChildren leaves pause visible and play hidden. This replaces that with the player's
    // real state, so before there is a stream both are hidden.
    updateControls();
}

void AMSControls::runOnUnload() {
    killChildren();
    updateControls();
}

void AMSControls::createChildren() {
    // The container doubles as the sign that the buttons exist. Without this return a second load
    // would build another set.
    if (_container) {
        // Back on the stage after an unload: the buttons answer again.
        listenToClicks();
        return;
    }
    _container = std::make_shared<rt::MovieClip>();
    _container->setName(QStringLiteral("_container"));
    addChild(_container);
    auto button = [this](const QString &name, const QString &symbol) {
        return Library::place(*this, name, std::make_shared<PTFButton>(symbol));
    };
    if ((playButton_ = button(QStringLiteral("playButton"), QStringLiteral("PlayButton"))))
        playButton_->setVisible(false);
    if ((pauseButton_ = button(QStringLiteral("pauseButton"), QStringLiteral("PauseButton"))))
        pauseButton_->setVisible(true);
    closeButton_ = button(QStringLiteral("closeButton"), QStringLiteral("CloseButton"));
    // Bound to no player model: it shows the stage's display state and asks nothing.
    fullscreenButton_ = Library::place(*this, QStringLiteral("fullscreenButton"), std::make_shared<FullScreenButton>());
    // Icon frame 1 sound on, frame 2 muted: the mute button's own picture.
    if ((volumeControl_ = Library::place(*this, QStringLiteral("volumeControl"),
                                std::make_shared<PTFButtonIcon>(QStringLiteral("MuteButton")))))
        volumeControl_->setState(false);
    if ((titleTxt_ = child<rt::TextField>(QStringLiteral("titleTxt")))) {
        titleTxt_->setAutoSize(rt::TextFieldAutoSize::LEFT);
        titleTxt_->setText(_player ? _player->title() : QString());
        TextFieldUtils::maxWidth(*titleTxt_, TITLE_WIDTH, TITLE_SIZE, TITLE_SIZE);
    }
    // The list names its element type because the members have different pointer types. Parts that
    // came back null are skipped.
    for (const rt::DisplayObjectPtr &c : std::initializer_list<rt::DisplayObjectPtr>{
             playButton_, pauseButton_, closeButton_, fullscreenButton_, volumeControl_, titleTxt_})
        if (c)
            _container->addChild(c);
    listenToClicks();
}

// Pairs with killChildren: each load adds these listeners and each unload removes them.
void AMSControls::listenToClicks() {
    if (playButton_)
        playButton_->addEventListener(rt::MouseEvent::CLICK, this, &AMSControls::managePlayClick);
    if (pauseButton_)
        pauseButton_->addEventListener(rt::MouseEvent::CLICK, this, &AMSControls::managePauseClick);
    if (closeButton_)
        closeButton_->addEventListener(rt::MouseEvent::CLICK, this, &AMSControls::manageCloseClick);
    if (fullscreenButton_)
        fullscreenButton_->addEventListener(rt::MouseEvent::CLICK, this, &AMSControls::manageFullscreenClick);
    if (volumeControl_)
        volumeControl_->addEventListener(rt::MouseEvent::CLICK, this, &AMSControls::manageVolumeClick);
}

// Only the click listeners go. The buttons stay in the container, which is what lets
// createChildren return early on the next load. The cast gives the list one element type, and a
// null pointer stays null through it.
void AMSControls::killChildren() {
    for (const auto &b : {playButton_, pauseButton_, closeButton_, fullscreenButton_,
                          std::static_pointer_cast<PTFButton>(volumeControl_)})
        if (b)
            b->removeListenersOf(this);
}

void AMSControls::enableToolTips() {
    ToolTip::registerEach(stage(), {{playButton_.get(), QStringLiteral("Play")},
                                    {pauseButton_.get(), QStringLiteral("Pause")},
                                    {fullscreenButton_.get(), QStringLiteral("Fullscreen")},
                                    {volumeControl_.get(), QStringLiteral("Mute")},
                                    {closeButton_.get(), QStringLiteral("Close")}});
}

// The same fixed prefix and class name as the multi-bitrate player's bar.
void AMSControls::setupTabIndexes() {
    TabManager::registerInOrder({{playButton_.get(), QStringLiteral("playButton")},
                                 {pauseButton_.get(), QStringLiteral("pauseButton")},
                                 {fullscreenButton_.get(), QStringLiteral("fullscreenButton")},
                                 {volumeControl_.get(), QStringLiteral("muteButton")},
                                 {closeButton_.get(), QStringLiteral("closeButton")}},
                                QStringLiteral("kmp-ControlbarView-"));
}

// The base class setter is named outright because the bar's own setY takes a player height, not a
// position, and would subtract BAR_HEIGHT a second time.
void AMSControls::show(bool animate) {
    if (!animate)
        rt::DisplayObject::setY(_showY);
    setEnabled(true);
}

void AMSControls::hide(bool animate) {
    if (!animate)
        rt::DisplayObject::setY(_hideY);
    setEnabled(false);
}

// Mouse and tab input are switched together, for the bar and its children. Position and visibility
// stay as they are, so a disabled bar can still be in view.
void AMSControls::setEnabled(bool enabled) {
    setMouseEnabled(enabled);
    setMouseChildren(enabled);
    setTabEnabled(enabled);
    setTabChildren(enabled);
}

// Takes the player's height, unlike the base setter it hides. A height of 360 gives a shown
// position of 300 and a hidden one of 360. It also puts the bar in its shown place and ends an
// earlier hide.
void AMSControls::setY(double height) {
    const double h = finiteOrZero(height);
    _showY = h - BAR_HEIGHT;
    _hideY = h;
    rt::DisplayObject::setY(_showY);
    setEnabled(true);
}

void AMSControls::resize(double width) {
    if (!background_)
        return;
    background_->setWidth(finiteOrZero(width));
    background_->setPosition(0, 0);
}

void AMSControls::updateControls() {
    const bool playing = _player && _player->playing();
    const bool paused = _player && _player->paused();
    // Play follows paused and not "not playing", so both buttons can be hidden at once, as before
    // the first stream status or after an error.
    if (playButton_)
        playButton_->setVisible(paused);
    if (pauseButton_)
        pauseButton_->setVisible(playing);
    if (volumeControl_)
        volumeControl_->setState(_player && _player->volume() == 0);
}

void AMSControls::managePlayClick(rt::Event &) {
    if (!_player)
        return;
    _player->playVid();
    // playVid has already set the player's flags, so the buttons swap now without waiting for the
    // stream to report.
    updateControls();
}

void AMSControls::managePauseClick(rt::Event &) {
    if (!_player)
        return;
    _player->pauseVid();
    updateControls();
}

// Nothing follows close(), since the owner's handler may remove the player, and this bar with it.
void AMSControls::manageCloseClick(rt::Event &) {
    if (_player)
        _player->close();
}

void AMSControls::manageFullscreenClick(rt::Event &) {
    // Full screen is not offered by the live player.
}

void AMSControls::manageVolumeClick(rt::Event &) {
    if (!_player)
        return;
    // The level before muting is not remembered: a volume of 0.3 goes to 0 and comes back as 0.8.
    _player->setVolume(_player->volume() == 0 ? AMSPlayer::DEFAULT_VOLUME : 0);
    updateControls();
}

} // namespace fenmark::player
