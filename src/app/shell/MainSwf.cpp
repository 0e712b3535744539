#include "app/shell/MainSwf.h"
#include "app/alert/AlertManager.h"
#include "app/feeds/FeedsManager.h"
#include "app/navigation/TabController.h"
#include "app/screen/ContentController.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/device/BrowserOpener.h"
#include "platform/device/ReachabilityMonitor.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "app/feeds/FeedNumber.h"
#include "toolkit/cookie/Cookie.h"
#include "toolkit/tracking/GATrackingManager.h"
#include "toolkit/utils/StringUtils.h"

#include <cmath>
#include <utility>

namespace fenmark {

namespace {
const QString STORE_NAME = QStringLiteral("myplayers");
const QString STORE_KEY = QStringLiteral("myplayersstr");
constexpr int POLL_INTERVAL_MS = 6000;
} // namespace

MainSwf::MainSwf() {
    // The children placed with the shell: the splash picture and the hidden debug field.
    appBG_ = Library::instance().create(QStringLiteral("appBG"));
    if (!appBG_)
        appBG_ = std::make_shared<rt::MovieClip>();
    appBG_->setName(QStringLiteral("appBG"));
    // The full-screen gradient and its shine are still after the splash: drawn once, then blitted.
    appBG_->setCacheAsBitmap(true);
    addChild(appBG_);
    debugText_ = std::make_shared<rt::TextField>();
    debugText_->setName(QStringLiteral("debugText"));
    debugText_->setVisible(false);
    debugText_->setMouseEnabled(false);
    addChild(debugText_);
}

MainSwf::~MainSwf() = default;

QString MainSwf::CONFIG_FEED_PATH() const { return rt::Platform::current().settings().value(QStringLiteral("configFeedUrl")); }
QString MainSwf::GA_TRACKING_CODE() const { return rt::Platform::current().settings().value(QStringLiteral("gaTrackingCode")); }
QString MainSwf::POLL_URL() const { return rt::Platform::current().settings().value(QStringLiteral("pollUrl")); }

void MainSwf::start() {
    _contentController = ContentController::getInstance();
    _spinningLoader = SpinningLoader::getInstance();
    _alertManager = AlertManager::getInstance();
    if (rt::Stage* s = stage()) {
        s->setScaleMode(QStringLiteral("noScale"));
        s->setAlign(QStringLiteral("TL"));
        s->setStageFocusRect(false);
    }
    _animateBG();
    getMyPlayersCookie();
}

void MainSwf::_animateBG() {
    auto& tweens = rt::Platform::current().tweens();
    if (auto shine = appBG_->getChildByName(QStringLiteral("shine"))) {
        rt::TweenVars v;
        v.to = {{rt::DisplayObject::X, 24}, {rt::DisplayObject::Y, -87}};
        tweens.to(shine, 3.0, std::move(v));
    }
    auto logo = appBG_->getChildByName(QStringLiteral("logo"));
    rt::TweenVars fade;
    fade.delaySec = 1.0;
    fade.onComplete = [this] { launchApp(); };
    fade.completeOwner = this;
    if (logo) {
        fade.to = {{rt::DisplayObject::ALPHA, 0}};
        tweens.to(logo, 3.0, std::move(fade));
    } else {
        rt::Platform::current().scheduler().callLater(4000, [this] { launchApp(); }, this);
    }
}

void MainSwf::launchApp() {
    if (launched_)
        return;
    launched_ = true;
    rt::Stage* s = stage();
    int h = s ? s->fullScreenHeight() : 800;
    int w = s ? s->fullScreenWidth() : 480;
    if (h == 1200) {
        _screenWidth = 480;
        _screenHeight = 762;
    } else {
        _screenWidth = w;
        _screenHeight = h - 38;
    }
    auto self = sharedShell();
    _contentController->setDocClass(self);
    _spinningLoader->setDocClass(self);
    _spinningLoader->addLoader(self, _screenWidth / 2.0, _screenHeight / 2.0);
    _addAppLayers();
    setupTracking();
    _addAndroidListeners();
    _configureConnection();
    _setUtcOffset();
}

void MainSwf::_addAppLayers() {
    auto layer = [](const char* name) {
        auto s = std::make_shared<rt::Sprite>();
        s->setName(QString::fromLatin1(name));
        return s;
    };
    appLayer_ = layer("appLayer");
    contentLayer_ = layer("contentLayer");
    navLayer_ = layer("navLayer");
    navLayer_->setCacheAsBitmap(true); // the tab bar changes on a tap, not while a list scrolls under it
    landscapeLayer_ = layer("landscapeLayer");
    scoreCardLayer_ = layer("scoreCardLayer");
    addChild(appLayer_);
    appLayer_->addChild(contentLayer_);
    appLayer_->addChild(navLayer_);
    appLayer_->addChild(landscapeLayer_);
    appLayer_->addChild(scoreCardLayer_);
}

void MainSwf::setupTracking() {
    GAManager = GATrackingManager::getInstance();
    GAManager->setCodeAndSetStage(GA_TRACKING_CODE(), stage(), GA_BASE_TRACKING_STRING);
}

void MainSwf::_addAndroidListeners() {
    if (rt::Stage* s = stage())
        s->addEventListener(rt::KeyboardEvent::KEY_DOWN, this, &MainSwf::_onKeyDown);
}

// Every key, the back key included, keeps the system's own handling.
void MainSwf::_onKeyDown(rt::Event&) {}

void MainSwf::_configureConnection() {
    monitor_ = std::make_shared<rt::ReachabilityMonitor>(POLL_URL());
    monitor_->setPollInterval(POLL_INTERVAL_MS);
    monitor_->addEventListener(rt::DataEvent::STATUS, this, &MainSwf::_handle_status);
    monitor_->start();
}

void MainSwf::_handle_status(rt::Event&) {
    connection = monitor_ && monitor_->available();
    if (!firstConnectionCheck)
        return;
    if (connection) {
        firstConnectionCheck = false;
        // The alert's retry is what happens now.
        _alertManager->closePopupOf(std::exchange(_launchAlert, 0));
        _initFeedsManager();
    } else {
        _alertManager->setDocClass(sharedShell());
        const bool wasOpen = _alertManager->alertAdded;
        _alertManager->openAlert(QStringLiteral("Connection Error"), QStringLiteral("Please try again."),
                                 QStringLiteral("OK"), [this] { _initFeedsManager(); });
        if (!wasOpen)
            _launchAlert = _alertManager->alertNumber();
    }
}

void MainSwf::_initFeedsManager() {
    _feedsManager = FeedsManager::getInstance();
    _feedsManager->configPath = CONFIG_FEED_PATH();
    _feedsManager->setDocClass(sharedShell());
    _feedsManager->loadConfig();
}

void MainSwf::_initTabController() {
    _tabController = navigation::TabController::getInstance();
    _tabController->setDocClass(sharedShell());
    _tabController->constructNavbar(navLayer_, _screenWidth, _screenHeight);
}

void MainSwf::_refreshConfig() {
    // A reload skipped for want of a connection tries again at the next interval.
    if (!_feedsManager || !_feedsManager->loadConfig())
        addPollTimer();
}

// ---- followed players ----

void MainSwf::getMyPlayersCookie() {
    auto cookie = Cookie::GET_COOKIE(rt::Platform::current().store(), STORE_NAME);
    QJsonValue v = cookie->getVar(STORE_KEY);
    QString text = v.isString() ? v.toString() : (v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : QString());
    if (StringUtils::isEmpty(text) || text == QLatin1String("undefined"))
        return;
    for (const QString& piece : text.split(',')) {
        // A piece that is no player id (ids are whole and positive; 0 is a record without one) is
        // dropped rather than kept as a player that never matches; an id stored twice is one follow.
        if (piece.trimmed().isEmpty())
            continue;
        const double id = feednumber::number(piece);
        if (feednumber::isInteger(id) && id > 0 && !followingArray.contains(id))
            followingArray.append(id);
    }
    storedFollowing_ = followingText();
}

QString MainSwf::followingText() const {
    QStringList ids;
    for (double id : followingArray)
        ids << QString::number(id, 'g', 15);
    return ids.join(',');
}

void MainSwf::updateMyPlayersCookie() {
    // Written only when the list changed since the last write that reached the store; a failed
    // write is tried again at the next change, and the list in memory stays what the user chose.
    const QString text = followingText();
    if (text == storedFollowing_)
        return;
    auto cookie = Cookie::GET_COOKIE(rt::Platform::current().store(), STORE_NAME);
    if (cookie->setVar(STORE_KEY, text))
        storedFollowing_ = text;
    else
        rt::Platform::current().log().write(QStringLiteral("[MainSwf] followed players could not be stored"));
}

void MainSwf::checkFollowingArray() {
    // Followed players missing from this leaderboard stay followed: one bad or partial publication
    // (a board of one player, changed or duplicate ids) must not undo the user's choices. They are
    // simply not on the Following page while no board holds them, and leave the list only when the
    // user unfollows them. What is dropped here is an id followed twice.
    QList<double> once;
    once.reserve(followingArray.size());
    for (double id : followingArray)
        if (!once.contains(id))
            once.append(id);
    if (once.size() == followingArray.size())
        return;
    followingArray = std::move(once);
    updateMyPlayersCookie();
}

bool MainSwf::checkArray(int playerId) const {
    return followingArray.contains(double(playerId));
}

// ---- shared operations ----

void MainSwf::debugTrace(const QVariant& value) {
    QString text = value.toString();
    rt::Platform::current().log().write(text);
    debugText_->setPosition(200, 0);
    debugText_->setMouseEnabled(false);
    addChild(debugText_);
    debugText_->setText(text);
    debugText_->setVisible(false);
}

void MainSwf::trackPageView(const QString& page) {
    if (GAManager)
        GAManager->trackPageView(page);
}

void MainSwf::trackEvent(const QString& label) {
    if (GAManager)
        GAManager->trackEvent(QStringLiteral("Button"), QStringLiteral("Click"), GA_BASE_TRACKING_STRING + label);
}

namespace {
std::shared_ptr<rt::BitmapData> flatPicture(bool transparent, double width, double height) {
    auto dim = [](double v) { return std::isfinite(v) ? std::clamp(int(std::ceil(v)), 1, 4096) : 1; };
    return std::make_shared<rt::BitmapData>(dim(width), dim(height), transparent,
                                            transparent ? 0x00000000 : 0xFF000000);
}
} // namespace

std::shared_ptr<rt::Bitmap> MainSwf::convertToBitmap(const rt::DisplayObject& source, bool transparent,
                                                     double width, double height) {
    auto data = flatPicture(transparent, width, height);
    data->draw(source);
    return std::make_shared<rt::Bitmap>(data, true);
}

std::shared_ptr<rt::Bitmap> MainSwf::flattenRow(rt::DisplayObjectContainer& row, bool transparent, double width,
                                                double height, std::function<rt::DisplayObjectPtr()> rebuild) {
    auto data = flatPicture(transparent, width, height);
    data->drawRetained(std::move(rebuild), rt::dumpTree(row));
    row.removeChildren();
    auto bmp = std::make_shared<rt::Bitmap>(data, true);
    row.addChild(bmp);
    return bmp;
}

std::shared_ptr<rt::MovieClip> MainSwf::createBitmapMovieClip(const QString& className) {
    auto clip = std::make_shared<rt::MovieClip>();
    auto data = Library::instance().bitmap(className);
    if (!data) {
        rt::Platform::current().log().write(QStringLiteral("ERROR"));
        return clip;
    }
    clip->addChild(std::make_shared<rt::Bitmap>(data, true));
    return clip;
}

void MainSwf::openLink(const QString& url) { rt::Platform::current().browser().openUrl(url); }

} // namespace fenmark
