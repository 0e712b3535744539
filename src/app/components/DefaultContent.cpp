/*
 * Puts a panel for an empty or special situation into a parent, stopped at the frame named by the
 * key, and tracks whether one counts as shown. setContent records the panel, its key and its
 * parent, and refuses another while contentAdded is true. That state ends through removeContent,
 * or through the removal listener calling destroy when the panel leaves the tree some other way.
 * The "players" panel gives up this tracking as soon as it is placed, and the "following" panel
 * leads on to the content controller through its button.
 */
#include "app/components/DefaultContent.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark {

namespace {
const QString PANEL_NAME = QStringLiteral("defaultContent");
const QString FOLLOW_BUTTON = QStringLiteral("following_mc");
} // namespace

DefaultContent::DefaultContent(SingletonKey) {}
DefaultContent::DefaultContent() { throw std::logic_error("[DefaultContent] Singleton. Use getInstance()"); }
DefaultContent::~DefaultContent() = default;

std::shared_ptr<DefaultContent> DefaultContent::getInstance() {
    return AppContext::current().single<DefaultContent>(
        [] { return std::make_shared<DefaultContent>(SingletonKey{}); });
}

bool DefaultContent::hasKey(const QString& key) {
    // These keys double as frame labels, since setContent passes an accepted key straight to
    // gotoAndStop. A new situation needs both an entry here and a frame in the art.
    static const QStringList keys = {"news",     "bulletins", "weather", "videos",    "holes",
                                     "leaderboard", "teetimes", "playoff", "followingPlayerError",
                                     "following", "players"};
    return keys.contains(key);
}

void DefaultContent::setContent(const QString& key, double width, double height,
                                const std::shared_ptr<rt::DisplayObjectContainer>& parent, bool replace) {
    // Clearing first matters because the call below returns early while a panel counts as shown.
    if (replace)
        removeContent();
    setContent(key, width, height, parent);
}

// The width argument takes no part in the layout: horizontal centring uses the screen width,
// vertical centring the height passed in.
void DefaultContent::setContent(const QString& key, double, double height,
                                const std::shared_ptr<rt::DisplayObjectContainer>& parent) {
    SpinningLoader::getInstance()->removeLoader();
    if (contentAdded || !parent)
        return;
    if (!hasKey(key)) {
        // The panel has no frame for it: showing another situation's words would mislead.
        rt::Platform::current().log().write(QStringLiteral("[DefaultContent] no panel for ") + key);
        return;
    }
    auto doc = _docClass.lock();
    // Without a shell the library's screen width is used and the menu offset is 0.
    const double W = doc ? doc->_screenWidth : Library::screenWidth();
    const double menuTop = doc ? doc->menuHeightTop : 0;

    auto panel = Library::instance().create(QStringLiteral("DefaultContentMC"));
    // An empty clip stands in when the library has no such art, so the steps below need no null
    // checks.
    if (!panel)
        panel = std::make_shared<rt::MovieClip>();
    panel->setName(PANEL_NAME);
    // Recorded before addChild, so code that runs while the panel is being added already sees it
    // as shown.
    contentAdded = true;
    shownKey = key;
    _defaultContentMC = panel;
    _contentParent = parent;
    parent->addChild(panel);
    // Comes before the removal listener is added, so parts that leave with the frame change do not
    // end the panel's counting as shown. The size read further down depends on this frame too.
    panel->gotoAndStop(key);

    // From here on, any removal of the panel or of anything inside it ends its counting as shown.
    const rt::MovieClip* raw = panel.get();
    // The name "destroy" lets the lambda be unregistered later. It captures a raw pointer because
    // a shared one would make the panel keep itself alive through its own listener.
    panel->addEventListener(rt::Event::REMOVED, this, QByteArrayLiteral("destroy"),
                            [this, raw](rt::Event&) { destroy(raw); });

    const double w = panel->width();
    const double hp = panel->height();
    if (key == u"teetimes") {
        // On a screen 1280 wide with height 700 and menuTop 50, a 400 by 300 panel lands at x 440
        // - 5 = 435 and y 200 + 50 = 250.
        panel->setPosition((W - w) / 2 - 5, (height - hp) / 2 + menuTop);
    } else if (key == u"players") {
        // The menu offset is subtracted here, not added: the same numbers give x 430 and y 200 -
        // 50 = 150.
        panel->setPosition((W - w) / 2 - 10, (height - hp) / 2 - menuTop);
        // It goes with the profile screen: it neither blocks a later panel nor is removed by removeContent.
        panel->removeEventListener(rt::Event::REMOVED, this, QByteArrayLiteral("destroy"));
        contentAdded = false;
        shownKey.clear();
        _defaultContentMC.reset();
        _contentParent.reset();
    } else if (key == u"following") {
        // The panel stays at the parent's origin and the button is centred instead, within the
        // screen width and the given height.
        panel->setPosition(0, 0);
        if (auto button = panel->child<rt::Sprite>(FOLLOW_BUTTON)) {
            button->setPosition((W - button->width()) / 2, (height - button->height()) / 2);
            // Clicks on the button's inner parts count as clicks on the button itself.
            button->setMouseChildren(false);
            button->addEventListener(rt::MouseEvent::CLICK, this, &DefaultContent::_onFollowClick);
        }
    } else {
        panel->setPosition((W - w) / 2, (height - hp) / 2);
    }
}

void DefaultContent::_onFollowClick(rt::MouseEvent& e) {
    // The event gives a raw pointer while addSubScreen is passed a shared one; if the target is no
    // display object, an empty pointer is passed on.
    auto* target = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    std::shared_ptr<rt::DisplayObject> button = target ? target->sharedDisplay() : nullptr;
    auto controller = ContentController::getInstance();
    // The controller gets the shell before it is asked for the sub-screen; if the shell is gone,
    // its own setting is left alone.
    if (auto doc = _docClass.lock())
        controller->setDocClass(doc);
    controller->addSubScreen(button, QStringLiteral("addFollowingPlayer"));
}

void DefaultContent::destroy(const rt::MovieClip* panel) {
    // Only the panel that counts as shown; an older one leaving the tree changes nothing.
    if (panel != _defaultContentMC.get())
        return;
    // The panel pointer is left in place, but with contentAdded false removeContent does nothing
    // and the next setContent may replace it.
    contentAdded = false;
    shownKey.clear();
}

void DefaultContent::removeContent() {
    if (!contentAdded)
        return;
    contentAdded = false;
    shownKey.clear();
    // The local pointer keeps the panel alive through the steps below once the member is empty.
    auto panel = std::move(_defaultContentMC);
    _defaultContentMC.reset();
    auto parent = _contentParent.lock();
    _contentParent.reset();
    // Unregistered first, so that removeChild does not call back into destroy.
    if (panel)
        panel->removeEventListener(rt::Event::REMOVED, this, QByteArrayLiteral("destroy"));
    // The panel is taken out only if it is still a direct child of the parent it was given to; one
    // moved elsewhere stays where it is.
    if (parent && panel && parent->getChildByName(PANEL_NAME) && panel->parentPtr() == parent.get())
        parent->removeChild(panel);
}

} // namespace fenmark
