/*
 * Shows one alert at a time over the shell and keeps the retry that its button runs. Opening
 * records the state first and builds the screen only if a shell is set, so the alert counts as
 * open even with nothing to show. The button's click leads to pressButton(), which closes the
 * alert and then runs the retry. Closing resets the state and takes the clip off the shell by its
 * name.
 */
#include "app/alert/AlertManager.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark {

namespace {
const QString ALERT_NAME = QStringLiteral("alertScreen");

// Gives null for a missing parent, a missing child or a child that is no container, so lookups can
// be chained with one check at the end.
std::shared_ptr<rt::DisplayObjectContainer> containerPtr(const rt::DisplayObjectContainer* parent, const char* name) {
    if (!parent)
        return nullptr;
    return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(parent->getChildByName(QString::fromLatin1(name)));
}
} // namespace

AlertManager::AlertManager(SingletonKey) {}
AlertManager::AlertManager() { throw std::logic_error("[AlertManager] Singleton. Use getInstance()"); }
AlertManager::~AlertManager() = default;

std::shared_ptr<AlertManager> AlertManager::getInstance() {
    return AppContext::current().single<AlertManager>([] { return std::make_shared<AlertManager>(SingletonKey{}); });
}

void AlertManager::openAlert(const QString& title, const QString& message, const QString& label,
                             std::function<void()> retry) {
    // A call while an alert is open is dropped whole: its texts and its retry are not kept, and
    // the number does not move.
    if (alertAdded)
        return;
    alertAdded = true;
    ++_alertNumber;
    lastAlert = {title, message, label};
    clickFunction = std::move(retry);

    auto doc = _docClass.lock();
    if (!doc)
        return; // no shell to show it on (yet): the state alone stands
    // If the library has no such clip, an empty one stands in: the lookups below then find nothing
    // and are skipped, and the rest works as before.
    _alert = Library::instance().create(QStringLiteral("Alert_screen"));
    if (!_alert)
        _alert = std::make_shared<rt::MovieClip>();
    _alert->setName(ALERT_NAME);
    _alert->setPosition(0, 0);

    const double W = doc->_screenWidth;
    const double H = doc->_screenHeight;
    auto& tweens = rt::Platform::current().tweens();

    if (auto backdrop = _alert->getChildByName(QStringLiteral("alpha_layer"))) {
        backdrop->setWidth(W);
        backdrop->setHeight(H);
        backdrop->setAlpha(0);
        rt::TweenVars v;
        v.to = {{rt::DisplayObject::ALPHA, 0.6}};
        v.ease = rt::Ease::InOutSine;
        tweens.to(backdrop, 1.0, std::move(v));
    }

    auto popup = containerPtr(_alert.get(), "popup");
    if (popup) {
        auto footer = popup->getChildByName(QStringLiteral("footer"));
        // The button keeps a margin of 10 on both sides: a footer 300 wide gives a button
        // background of 280 at x 10, and a label 100 wide then starts at 90 inside it.
        const double footerWidth = footer ? footer->width() : popup->width();
        if (auto button = containerPtr(popup.get(), "okBtn")) {
            button->setX(10);
            if (auto bg = button->getChildByName(QStringLiteral("bg")))
                bg->setWidth(footerWidth - 20);
            if (auto text = button->child<rt::TextField>(QStringLiteral("button_text"))) {
                // Auto-size comes before the text, so that the width read for centring is that of
                // the text itself.
                text->setAutoSize(rt::TextFieldAutoSize::LEFT);
                text->setText(label);
                const double bgWidth = button->getChildByName(QStringLiteral("bg"))
                                           ? button->getChildByName(QStringLiteral("bg"))->width()
                                           : footerWidth - 20;
                text->setX((bgWidth - text->width()) / 2);
            }
            // A tap on the label or the background then counts as a tap on the button.
            button->setMouseChildren(false);
            button->addEventListener(rt::MouseEvent::CLICK, this, &AlertManager::_onButtonClick);
        }
        if (auto t = popup->child<rt::TextField>(QStringLiteral("titleText"))) {
            t->setAutoSize(rt::TextFieldAutoSize::LEFT);
            t->setText(title);
            t->setX((footerWidth - t->width()) / 2);
        }
        if (auto m = popup->child<rt::TextField>(QStringLiteral("messageText")))
            m->setText(message);
        // Placed after the texts are filled in, since they can change the measured size. On a
        // 480x800 screen a 300x200 popup lands at 90, 300.
        popup->setPosition((W - popup->width()) / 2, (H - popup->height()) / 2);
        popup->setAlpha(0);
        rt::TweenVars v;
        v.to = {{rt::DisplayObject::ALPHA, 1}};
        v.ease = rt::Ease::InOutSine;
        tweens.to(popup, 0.3, std::move(v));
    }
    doc->addChild(_alert);
}

void AlertManager::_onButtonClick(rt::MouseEvent&) { pressButton(); }

void AlertManager::pressButton() {
    if (!alertAdded)
        return;
    // The retry is moved to a local because it may call openAlert(), which assigns clickFunction
    // anew while the old one is still running. A moved-from function has no defined content, hence
    // the explicit null.
    auto retry = std::move(clickFunction);
    clickFunction = nullptr;
    closePopup();
    if (retry)
        retry();
}

void AlertManager::closePopup() {
    alertAdded = false;
    // The local keeps the clip alive until its listener is off and it has left the shell, while
    // alertScreen() already returns null.
    auto alert = std::move(_alert);
    _alert.reset();
    auto doc = _docClass.lock();
    if (!doc)
        return;
    if (alert)
        if (auto popup = containerPtr(alert.get(), "popup"))
            if (auto button = containerPtr(popup.get(), "okBtn"))
                button->removeEventListener(rt::MouseEvent::CLICK, this, &AlertManager::_onButtonClick);
    if (auto child = doc->getChildByName(ALERT_NAME))
        doc->removeChild(child);
}

} // namespace fenmark
