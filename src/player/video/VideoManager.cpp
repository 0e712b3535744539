#include "player/video/VideoManager.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/log/DebugLog.h"
#include "platform/media/CdnMediaComponent.h"
#include "player/KorMultiPlayer.h"
#include "player/ams/AMSPlayer.h"
#include "platform/text/TextField.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/StringUtils.h"
#include "toolkit/utils/URLUtils.h"

#include <cmath>
#include <stdexcept>

namespace fenmark {

namespace {
const QString FULL_SCREEN = QStringLiteral("fullScreen");
}

VideoManager::VideoManager(SingletonKey) {}
VideoManager::VideoManager() { throw std::logic_error("[VideoManager] Singleton. Use getInstance()"); }

VideoManager::~VideoManager() {
    if (auto s = fullScreenStage_.lock())
        s->removeListenersOf(this);
}

std::shared_ptr<VideoManager> VideoManager::getInstance() {
    return AppContext::current().single<VideoManager>([] { return std::make_shared<VideoManager>(SingletonKey{}); });
}

rt::Stage* VideoManager::stage() const {
    if (auto doc = _docClass.lock())
        if (auto* s = doc->overlayParent().stage())
            return s;
    auto* p = rt::Platform::currentOrNull();
    return p ? &p->stage() : nullptr;
}

void VideoManager::track(const QString& label) {
    if (auto doc = _docClass.lock())
        doc->trackEvent(label);
}

// Placed in portrait stage pixels, then turned a quarter clockwise about its own top-left corner.
void VideoManager::place(rt::DisplayObject& o, double x) const {
    o.setPosition(x, 0);
    o.setRotation(90);
}

bool VideoManager::launchVideo(const QString& url, const QString& title, const QString& type) {
    // A close asked for from a handler is still pending: it completes first, so a new launch works at once.
    if (closeTask_)
        finishClose();
    auto doc = _docClass.lock();
    if (videoAdded || !doc)
        return false;
    videoAdded = true;
    type_ = type;
    launches_.push_back({url, title, type});
    // Stream URLs may carry credentials and tokens: the log gets the address without them.
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(QStringLiteral("[VideoManager] launch %1 \"%2\" %3").arg(type, title, URLUtils::withoutSecrets(url)));

    if (auto* s = stage()) {
        s->setScaleMode(QStringLiteral("noScale"));
        s->setAlign(QStringLiteral("TL"));
        s->addEventListener(FULL_SCREEN, this, &VideoManager::manageFullScreen);
        fullScreenStage_ = std::static_pointer_cast<rt::Stage>(s->shared_from_this());
    }
    if (type == u"kamp")
        addKampPlayer(url);
    else if (type == u"ams")
        addAmsPlayer(true, url);
    else if (type == u"radio")
        addAmsPlayer(false, url);
    addHeader(title);
    return true;
}

void VideoManager::addHeader(const QString& title) {
    auto doc = _docClass.lock();
    header = Library::instance().create(QStringLiteral("VideoHeader"));
    header->setName(QStringLiteral("VideoHeader"));
    const double W = doc->overlayScreenWidth(), H = doc->overlayScreenHeight();
    auto bg = header->getChildByName(QStringLiteral("bg"));
    if (bg)
        bg->setWidth(H);
    const double bgW = bg ? bg->width() : H;
    const double bgH = bg ? bg->height() : HEADER_THICKNESS;
    double doneWidth = 0;
    if (auto done = header->child<rt::Sprite>(QStringLiteral("doneBtn"))) {
        doneWidth = done->width();
        done->setProp(QStringLiteral("type"), QStringLiteral("doneButton"));
        done->setButtonMode(true);
        done->setUseHandCursor(true);
        done->setMouseChildren(false);
        done->addEventListener(rt::MouseEvent::MOUSE_UP, this, &VideoManager::mouseHandler);
        done->setPosition(H - (done->width() + 10), (bgH - done->height()) / 2);
    }
    if (auto text = header->child<rt::TextField>(QStringLiteral("titleText"))) {
        text->setAutoSize(rt::TextFieldAutoSize::LEFT);
        text->setText(title);
        // A feed's long title is cut by words so that, centred, it stays clear of Done.
        const double room = bgW - 2 * (doneWidth + 20);
        if (text->width() > room && room > 0) {
            text->setAutoSize(rt::TextFieldAutoSize::NONE);
            text->setWidth(room);
            StringUtils::updateDisplayTextWidth(title, *text, QStringLiteral("..."));
        }
        text->setPosition((bgW - text->width()) / 2, (bgH - text->height()) / 2);
    }
    place(*header, W);
    doc->overlayParent().addChild(header);
}

void VideoManager::addBlueBG() {
    auto doc = _docClass.lock();
    if (!doc)
        return;
    removeBlueBG();
    blueBG = Library::instance().create(QStringLiteral("blueBackground"));
    if (!blueBG)
        return;
    blueBG->setName(QStringLiteral("blueBackground"));
    blueBG->setWidth(doc->overlayScreenHeight());
    blueBG->setHeight(doc->overlayScreenWidth());
    place(*blueBG, doc->overlayScreenWidth());
    // Under the overlay, above the app.
    auto& parent = doc->overlayParent();
    int at = parent.numChildren();
    for (const rt::DisplayObject* o : overlayParts())
        if (o->parent().get() == &parent)
            at = std::min(at, parent.getChildIndex(o));
    parent.addChildAt(blueBG, at);
}

std::vector<const rt::DisplayObject*> VideoManager::overlayParts() const {
    std::vector<const rt::DisplayObject*> out;
    if (_kamp)
        out.push_back(_kamp.get());
    if (_ams)
        out.push_back(_ams.get());
    if (header)
        out.push_back(header.get());
    return out;
}

void VideoManager::removeBlueBG() {
    if (!blueBG)
        return;
    if (auto p = blueBG->parent())
        p->removeChild(blueBG.get());
    blueBG.reset();
}

// ---- players ----

void VideoManager::addKampPlayer(const QString& url, const QString& title) {
    auto doc = _docClass.lock();
    if (!doc || StringUtils::isEmpty(url))
        return;
    const double W = doc->overlayScreenWidth(), H = doc->overlayScreenHeight();
    const QVariantMap params{
        {QStringLiteral("src"), url},
        {QStringLiteral("frameColor"), QStringLiteral("000000")},
        {QStringLiteral("mode"), QStringLiteral("overlay")},
        {QStringLiteral("autostart"), QStringLiteral("true")},
        {QStringLiteral("title"), title},
        {QStringLiteral("scaleMode"), QStringLiteral("fit")},
        {QStringLiteral("width"), H},
        {QStringLiteral("height"), W - HEADER_THICKNESS},
    };
    const double w = params.value(QStringLiteral("width")).toDouble();
    const double h = params.value(QStringLiteral("height")).toDouble();
    _playerWidth = std::isfinite(w) ? w : _DEFAULT_PLAYER_WIDTH;
    _playerHeight = std::isfinite(h) ? h : _DEFAULT_PLAYER_HEIGHT;
    _kamp = std::make_shared<player::KorMultiPlayer>(_playerWidth, _playerHeight, params);
    _kamp->setName(PLAYER_NAME);
    _kamp->addEventListener(player::KorMultiPlayer::EVENT_CLOSE, this, &VideoManager::managePlayerClose);
    _kamp->addEventListener(player::KorMultiPlayer::EVENT_MUTE, this, &VideoManager::manageMute);
    _kamp->addEventListener(player::KorMultiPlayer::EVENT_PAUSE, this, &VideoManager::managePause);
    doc->overlayParent().addChild(_kamp);
    place(*_kamp, W - HEADER_THICKNESS);
}

void VideoManager::addAmsPlayer(bool withPicture, const QString& url, const QString& title) {
    auto doc = _docClass.lock();
    if (!doc || StringUtils::isEmpty(url))
        return;
    const double W = doc->overlayScreenWidth(), H = doc->overlayScreenHeight();
    _ams = std::make_shared<player::AMSPlayer>(H, W - HEADER_THICKNESS, title, withPicture, url);
    _ams->setName(PLAYER_NAME);
    _ams->ams()->setAutoStart(true);
    _ams->setAlpha(1);
    _ams->addEventListener(player::AMSPlayer::EVENT_CLOSE, this, &VideoManager::managePlayerCloseAms);
    doc->overlayParent().addChild(_ams);
    place(*_ams, W - HEADER_THICKNESS);
    _ams->ams()->load(url);
}

// The manager stops listening first: the pause and the close that the teardown causes are not the
// user's. close() ends the stream controller's poll, stream and connection.
void VideoManager::killKamp() {
    if (!_kamp)
        return;
    auto player = std::move(_kamp);
    player->removeListenersOf(this);
    player->stopPlayback();
    player->close();
    if (auto p = player->parent())
        p->removeChild(player.get());
}

// Nothing of the live player outlives its overlay: stream, connection, their threads and the
// stream analytics end with kill().
void VideoManager::killAms() {
    if (!_ams)
        return;
    auto player = std::move(_ams);
    player->removeListenersOf(this);
    if (auto p = player->parent())
        p->removeChild(player.get());
    player->kill();
}

// ---- closing ----

void VideoManager::mouseHandler(rt::MouseEvent&) { requestClose(); }
void VideoManager::managePlayerClose(rt::Event&) { requestClose(); }
void VideoManager::managePlayerCloseAms(rt::Event&) { requestClose(); }

void VideoManager::manageMute(rt::Event&) {
    if (!closeTask_)
        track(MUTE_BUTTON);
}

void VideoManager::managePause(rt::Event&) {
    // The pause a close causes is part of the close, not the user's.
    if (!closeTask_)
        track(PAUSE_BUTTON);
}

void VideoManager::manageFullScreen(rt::Event&) {}
void VideoManager::manageResize(rt::Event&) {}

void VideoManager::managePlayerToggleFullscreen() {
    if (auto* s = stage())
        s->setDisplayState(s->displayState() == u"normal" ? QStringLiteral("fullScreen") : QStringLiteral("normal"));
}

// Done and the players' own close buttons are asked from inside their event handlers: the player
// and the header must outlive the handler, so the teardown waits for the next turn. A second close
// before it runs (Done and the player's close together) is the same close.
void VideoManager::requestClose() {
    if (!videoAdded || closeTask_)
        return;
    track(type_ == u"radio" ? CLOSE_RADIO : CLOSE_VIDEO);
    closeTask_ = rt::Platform::current().scheduler().callLater(0, [this] {
        closeTask_ = 0;
        finishClose();
    }, this);
}

void VideoManager::finishClose() {
    removeVideo();
    removeAMS();
    endOverlay();
}

void VideoManager::cancelPendingClose() {
    if (!closeTask_)
        return;
    rt::Platform::current().scheduler().cancel(closeTask_);
    closeTask_ = 0;
}

void VideoManager::removeVideo() {
    cancelPendingClose();
    killKamp();
    endOverlay();
}

void VideoManager::removeAMS() {
    cancelPendingClose();
    if (_ams) {
        killAms();
        endOverlay();
    }
    removeBlueBG();
}

// What every close ends with, whatever player there was: no header, no background, no listener,
// and the next launch is taken.
void VideoManager::endOverlay() {
    if (auto s = fullScreenStage_.lock())
        s->removeEventListener(FULL_SCREEN, this, &VideoManager::manageFullScreen);
    fullScreenStage_.reset();
    if (header) {
        if (auto done = header->getChildByName(QStringLiteral("doneBtn")))
            done->removeListenersOf(this);
        if (auto p = header->parent())
            p->removeChild(header.get());
        header.reset();
    }
    removeBlueBG();
    videoAdded = false;
    type_.clear();
}

} // namespace fenmark
