/*
 * Builds a row of tabs with a strip of sub-items under it, and turns presses into page requests
 * and a back history. A press reaches mouseHandler, which selects a tab or sub-item and records
 * it; lighting a sub-item is what asks ContentController for the page, a moment later. Selecting a
 * tab rebuilds the strip, so it opens a page too. Sub-screens add title bars that slide in over
 * the strip, and animateSubNav moves and removes them. constructNavbar must run first, since the
 * other steps work on the layers it creates.
 */
#include "app/navigation/TabController.h"
#include "app/navigation/SubNavItem.h"
#include "app/navigation/TabItem.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/MovieClip.h"
#include "platform/log/DebugLog.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/StringUtil.h"

#include <algorithm>

namespace fenmark::navigation {

namespace {

constexpr int PAGE_REQUEST_DELAY_MS = 2;
constexpr double TAB_HEIGHT = 80;

rt::TweenVars slide(std::vector<std::pair<rt::DisplayObject::Prop, double>> to) {
    rt::TweenVars v;
    v.to = std::move(to);
    v.ease = rt::Ease::InOutSine;
    return v;
}

} // namespace

// The texts double as identifiers: a tab's name picks its icon frame and a label becomes the page
// key. Each tab needs at least one label, because constructNavbar takes the first as the selected
// one. The layout sums divide by four tabs and three labels, so a change in either count must
// reach them too.
const QList<TabController::TabDef>& TabController::TABS() {
    static const QList<TabDef> tabs = {
        {QStringLiteral("News"), {QStringLiteral("Top Stories"), QStringLiteral("Bulletins"), QStringLiteral("Weather")}},
        {QStringLiteral("RiziDidu"),
         {QStringLiteral("Live Video"), QStringLiteral("Live Audio"), QStringLiteral("Videos")}},
        {QStringLiteral("Leaderboard"),
         {QStringLiteral("Leaderboard"), QStringLiteral("Following"), QStringLiteral("Tee Times")}},
        {QStringLiteral("Course"), {QStringLiteral("Course"), QStringLiteral("Holes"), QStringLiteral("The Dravell")}},
    };
    return tabs;
}

TabController::TabController(SingletonKey) {}
TabController::~TabController() = default;

// make_shared needs a public constructor; the protected key type keeps code outside this class and
// its subclasses from calling it.
std::shared_ptr<TabController> TabController::getInstance() {
    return AppContext::current().single<TabController>(
        [] { return std::make_shared<TabController>(SingletonKey{}); });
}

// Only a weak reference is cached, so the navigation does not keep the content controller alive;
// an expired one is fetched again.
std::shared_ptr<ContentController> TabController::contentController() {
    auto cc = _contentController.lock();
    if (!cc) {
        cc = ContentController::getInstance();
        _contentController = cc;
    }
    return cc;
}

QString TabController::pageKey(const QString& label) {
    return StringUtil::remove(label, QStringLiteral(" ")).toLower();
}

// Unlike pageKey this keeps the case: "News" and "Top Stories" give "News/TopStories".
QString TabController::pageViewName(const QString& section, const QString& label) {
    return section + QLatin1Char('/') + StringUtil::remove(label, QStringLiteral(" "));
}

std::shared_ptr<TabItem> TabController::tabNamed(const QString& name) const {
    for (const auto& tab : _tabArray)
        if (tab->name() == name)
            return tab;
    return nullptr;
}

// Matching the parent as well means that a bar taken off the current layer does not count.
// backButton relies on the null result to recognise a stale history entry.
std::shared_ptr<rt::MovieClip> TabController::titleBarNamed(const QString& name) const {
    // The newest of that name: sub-screens close newest first.
    for (auto it = _navBarArray.rbegin(); it != _navBarArray.rend(); ++it)
        if ((*it)->name() == name && _navLayer && (*it)->parentPtr() == _navLayer.get())
            return *it;
    return nullptr;
}

// ---- building ----

void TabController::_teardown() {
    if (_navLayer) {
        for (const auto& tab : _tabArray)
            _navLayer->removeChild(tab);
        if (_subNavBG)
            _navLayer->removeChild(_subNavBG);
        if (_subNavLayer)
            _navLayer->removeChild(_subNavLayer);
    }
    // An empty name clears every title bar, those still fading included.
    _removeSubNavTitleBar(QString(), QStringLiteral("fix"));
    clearSubNav(_subTabArray);
    _tabArray.clear();
    _navHistoryArray.clear();
}

void TabController::constructNavbar(const std::shared_ptr<rt::Sprite>& navLayer, int screenWidth, int screenHeight) {
    if (!navLayer)
        return;
    // A second build replaces the first rather than stacking another bar on it.
    if (built_)
        _teardown();
    // Stored only after the teardown, which has to remove the old parts from the old layer.
    _navLayer = navLayer;
    _stageWidth = screenWidth;
    _stageHeight = screenHeight;
    _currentSection = TABS().first().name;

    // One padding goes before each tab. On a stage 480 wide with padding 5, a tab is (480 - 20) /
    // 4 = 115 wide and the tabs start at 5, 125, 245 and 365. A stage narrower than the paddings
    // gives width 0, not a negative one.
    const int tabWidth = std::max(0, (_stageWidth - 4 * _padding) / 4);
    for (int i = 0; i < TABS().size(); ++i) {
        const TabDef& def = TABS()[i];
        auto tab = std::make_shared<TabItem>(def.name, QString(), _padding + i * (tabWidth + _padding), _padding);
        tab->setType(TYPE_TAB);
        tab->setAllowTint(true);
        tab->setSelectedColour(0xFFFFFF);
        tab->setUnselectedColour(0x001946);
        tab->setSubNavArray(def.labels);
        // The first label is what constructSubNavBar opens until another is chosen; later choices
        // are kept on the tab, so returning to it reopens the last one.
        tab->setSelectedItem(def.labels.first());
        if (auto bg = tab->bg()) {
            bg->setWidth(tabWidth);
            bg->setHeight(TAB_HEIGHT);
        }
        if (auto icon = tab->imgHolder()) {
            icon->gotoAndStop(def.name);
            // Centred after the frame is chosen, because the icon's width can differ from frame to
            // frame.
            icon->setX((tabWidth - icon->width()) / 2);
        }
        // A press on the icon or background then counts as a press on the tab itself.
        tab->setMouseChildren(false);
        tab->setButtonMode(true);
        tab->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TabController::mouseHandler);
        _navLayer->addChild(tab);
        _tabArray.append(tab);
    }

    _subNavBG = Library::instance().create(QStringLiteral("subNav_bg"));
    _subNavBG->setPosition(_padding, _subNavY);
    _subNavBG->setWidth(_stageWidth - 10.5);
    _subNavBG->setMouseEnabled(false);
    // The background sits on the navigation layer, outside _subNavLayer, so it stays in place
    // behind a title bar when the sub-items slide away.
    _navLayer->addChild(_subNavBG);

    _subNavLayer = std::make_shared<rt::Sprite>();
    _subNavLayer->setName(QStringLiteral("subNavLayer"));
    _navLayer->addChild(_subNavLayer);
    _subNavTint = Library::instance().create(QStringLiteral("sub_nav_bg_tint"));
    _subNavTint->setPosition(15, _subNavY + 7);
    _subNavTint->setWidth(_stageWidth - 32);
    _subNavTint->setMouseEnabled(false);
    // Added before any item, so that it lies beneath them.
    _subNavLayer->addChild(_subNavTint);

    built_ = true;
    // Needs the background, tint and layer made above, because it sizes them. It also lights the
    // first tab's selected label, so building the bar already requests the first page.
    constructSubNavBar(_tabArray.first());
    iconHandler(_tabArray.first()->name(), _tabArray);
    // The starting tab is recorded like a pressed one, so the history begins with one entry.
    _navHistoryArray.append({TAB_ARRAY, _tabArray.first()->name(), {}, {}, {}});
}

void TabController::clearSubNav(QList<std::shared_ptr<SubNavItem>>& items) {
    for (const auto& item : items) {
        // The handler is detached before the item is dropped, so an item still held elsewhere no
        // longer reports presses here.
        item->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TabController::mouseHandler);
        if (_subNavLayer)
            _subNavLayer->removeChild(item);
    }
    items.clear();
}

void TabController::constructSubNavBar(const std::shared_ptr<TabItem>& tab) {
    if (!tab || !_subNavLayer)
        return;
    clearSubNav(_subTabArray);
    // On a stage 480 wide with padding 20, an item gets (480 - 40) / 3 = 146, and the items start
    // at 20, 167 and 314.
    const int itemWidth = std::max(0, (_stageWidth - 2 * _subNavPadding) / 3);
    double itemHeight = 0;
    const QStringList& labels = tab->subNavArray();
    for (int i = 0; i < labels.size(); ++i) {
        auto item = std::make_shared<SubNavItem>(labels[i], _subNavPadding + i * (itemWidth + 1), _subNavY + 10);
        item->setType(TYPE_SUB_NAV);
        item->setTabParent(tab);
        item->setAllowTint(false);
        if (auto bg = item->bg()) {
            bg->setWidth(itemWidth - 2);
            // Taken from the clip's own height, so it must be applied once per item; that holds
            // because items are built anew on each call.
            bg->setHeight(bg->height() - 10);
            bg->setMouseEnabled(false);
            // Measures the background, so it may run only after the resizing above. The shadow
            // gets -2 and ends up two units higher than the label.
            auto centre = [&bg](rt::DisplayObject& t, double dy) {
                t.setPosition(bg->x() + (bg->width() - t.width()) / 2, bg->y() + (bg->height() - t.height()) / 2 + dy);
            };
            if (auto t = item->subNavText())
                centre(*t, 0);
            if (auto t = item->subNavTextShadow())
                centre(*t, -2);
        }
        item->setMouseChildren(false);
        item->setButtonMode(true);
        item->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TabController::mouseHandler);
        _subNavLayer->addChild(item);
        _subTabArray.append(item);
        itemHeight = item->height();
    }
    // The strip follows the height of the last item built. With an item 30 high and the strip at y
    // 80, the background becomes 50, the tint 37 and the shell's menuHeightTop 130.
    _subNavBG->setHeight(20 + itemHeight);
    _subNavTint->setHeight(itemHeight + 7);
    if (MainSwf* shell = docClass())
        shell->menuHeightTop = int(_subNavBG->y() + _subNavBG->height());
    // Last, because lighting the selected item also reports and requests its page. _currentSection
    // must already name this tab, or the page view is filed under the previous one.
    iconHandler(tab->selectedItem(), _subTabArray);
}

// ---- selection ----

void TabController::_tintMC(rt::DisplayObject& clip, quint32 colour) {
    rt::ColorTransform ct;
    ct.setColor(colour);
    clip.setColorTransform(ct);
}

void TabController::iconHandler(const QString& name, const QList<std::shared_ptr<TabItem>>& items) {
    const auto tabs = items; // the caller may pass a list this call changes
    for (const auto& tab : tabs) {
        const bool lit = tab->name() == name;
        if (auto bg = tab->bg())
            bg->gotoAndStop(lit ? QStringLiteral("on") : QStringLiteral("off"));
        if (tab->allowTint())
            if (auto icon = tab->imgHolder())
                _tintMC(*icon, lit ? tab->selectedColour() : tab->unselectedColour());
    }
}

// A name that matches no item turns them all off and requests nothing.
void TabController::iconHandler(const QString& name, const QList<std::shared_ptr<SubNavItem>>& items) {
    // The copy keeps the list and its items alive through the loop, even if the shell call below
    // leads to a rebuild of the strip.
    const auto subItems = items;
    for (const auto& item : subItems) {
        if (item->name() != name) {
            if (auto bg = item->bg())
                bg->gotoAndStop(QStringLiteral("off"));
            continue;
        }
        if (auto bg = item->bg())
            bg->gotoAndStop(QStringLiteral("on"));
        if (MainSwf* shell = docClass())
            shell->trackPageView(pageViewName(_currentSection, item->name()));
        _requestPage(pageKey(item->name()));
    }
}

void TabController::_requestPage(const QString& key) {
    // The key is captured by value, since the item it came from may have been replaced by the time
    // this runs.
    rt::Platform::current().scheduler().callLater(
        PAGE_REQUEST_DELAY_MS,
        [this, key] {
            if (auto cc = contentController())
                cc->clearContent(key);
        },
        this);
}

// Sets the section first, because rebuilding the strip reports a page view under it. It adds no
// history entry; mouseHandler does that, so backButton can call this without making the history
// grow.
void TabController::_selectTab(const std::shared_ptr<TabItem>& tab) {
    _currentSection = tab->name();
    iconHandler(tab->name(), _tabArray);
    constructSubNavBar(tab);
}

void TabController::_selectSubItem(const std::shared_ptr<TabItem>& tab, const QString& label) {
    // Stored before the branch: when the tab has to be brought back, _selectTab opens whatever
    // label is stored here.
    tab->setSelectedItem(label);
    // The strip holds the items of one tab at a time, so the first item's owner answers for them
    // all.
    const bool shown = !_subTabArray.isEmpty() && _subTabArray.first()->tabParent() == tab;
    if (shown && _currentSection == tab->name()) {
        iconHandler(label, _subTabArray);
        return;
    }
    // The item belongs to a tab that is not shown: bring its tab back, which opens the item.
    _selectTab(tab);
}

// One handler serves tabs, sub-items and title bar buttons, told apart by their "type" property.
// An object without a known type is ignored.
void TabController::mouseHandler(rt::MouseEvent& e) {
    auto* target = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    if (!target)
        return;
    // Handling the press may remove the pressed object, for example a button on a bar being
    // closed, so it is held until the handler returns.
    auto hold = target->keepAlive();
    const QString type = target->prop(QStringLiteral("type")).toString();
    if (type == TYPE_TAB) {
        auto tab = tabNamed(target->name());
        if (!tab)
            return;
        _selectTab(tab);
        _navHistoryArray.append({TAB_ARRAY, tab->name(), {}, {}, {}});
    } else if (type == TYPE_SUB_NAV) {
        auto* item = dynamic_cast<SubNavItem*>(target);
        auto tab = item ? item->tabParent() : nullptr;
        if (!tab)
            return;
        const QString label = item->name();
        iconHandler(label, _subTabArray);
        tab->setSelectedItem(label);
        _navHistoryArray.append({SUB_TAB_ARRAY, tab->name(), label, {}, {}});
    } else if (type == TYPE_BACK_BUTTON) {
        backButton();
    }
}

// ---- title bars ----

void TabController::_slideBar(const std::shared_ptr<rt::MovieClip>& bar, double x) {
    rt::Platform::current().tweens().to(bar, SLIDE_SEC, slide({{rt::DisplayObject::X, x}, {rt::DisplayObject::ALPHA, 1}}));
}

// Only visible buttons are wired, so visibility must be set before this is called.
void TabController::_wireTitleBar(rt::MovieClip& bar, bool wire) {
    for (const QString& name : {QStringLiteral("backBtn"), QStringLiteral("doneBtn")}) {
        auto btn = bar.getChildByName(name);
        if (!btn)
            continue;
        if (wire && btn->visible())
            btn->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TabController::mouseHandler);
        else
            btn->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TabController::mouseHandler);
    }
    // An unwired bar lets presses through to the bar sliding back in under it.
    bar.setMouseEnabled(wire);
    bar.setMouseChildren(wire);
}

void TabController::addSubNavTitleBar(const QString& title, bool back, bool done, std::function<void()> backAction,
                                      const QString& name) {
    if (!_navLayer)
        return;
    auto bar = Library::instance().create(QStringLiteral("titleBar"));
    bar->setName(name);
    if (auto text = bar->child<rt::TextField>(QStringLiteral("titleText")))
        text->setText(title);

    // Bars are placed by depth rather than by where a running slide has got them to.
    const int depth = int(_navBarArray.size()) + 1;
    for (int i = 0; i < _navBarArray.size(); ++i)
        _slideBar(_navBarArray[i], -double(depth - 1 - i) * _stageWidth);

    _navBarArray.append(bar);
    // The empty list field is what marks this entry as a title bar for backButton.
    _navHistoryArray.append({QString(), QString(), QString(), name, std::move(backAction)});

    // Back and done share one type, so mouseHandler treats them alike; they differ only in place
    // and visibility.
    auto setUp = [this](const std::shared_ptr<rt::DisplayObject>& btn, bool shown) {
        if (!btn)
            return;
        btn->setVisible(shown);
        btn->setProp(QStringLiteral("type"), TYPE_BACK_BUTTON);
        if (auto* box = dynamic_cast<rt::DisplayObjectContainer*>(btn.get()))
            box->setMouseChildren(false);
    };
    auto backBtn = bar->getChildByName(QStringLiteral("backBtn"));
    auto doneBtn = bar->getChildByName(QStringLiteral("doneBtn"));
    setUp(backBtn, back);
    setUp(doneBtn, done);
    if (backBtn)
        backBtn->setX(_subNavPadding);
    if (doneBtn)
        doneBtn->setX(_stageWidth - _subNavPadding - doneBtn->width());
    _wireTitleBar(*bar, true);

    // Centred on the strip: a background at y 80 and 50 high puts a bar 40 high at y 85.
    const double navY = _subNavBG ? _subNavBG->y() : _subNavY;
    const double navH = _subNavBG ? _subNavBG->height() : 0;
    bar->setY(navY + (navH - bar->height()) / 2);
    // The bar is already counted here, so the first one starts one stage width to the right and
    // the third starts three.
    bar->setX(double(_navBarArray.size()) * _stageWidth);
    _navLayer->addChild(bar);
    rt::Platform::current().tweens().to(bar, SLIDE_SEC, slide({{rt::DisplayObject::X, 0}}));
}

// "left" slides the sub-items out, "right" closes a title bar and moves those below it back, and
// "fix" resets everything without a slide. Any other direction does nothing.
void TabController::animateSubNav(const QString& name, const QString& direction) {
    if (!_subNavLayer)
        return;
    auto& tweens = rt::Platform::current().tweens();
    if (direction == QLatin1String("left")) {
        tweens.to(_subNavLayer, SLIDE_SEC,
                  slide({{rt::DisplayObject::X, _subNavLayer->x() - _stageWidth}, {rt::DisplayObject::ALPHA, 0}}));
    } else if (direction == QLatin1String("right")) {
        // The count still includes the bar that is closing, so the slides must be worked out
        // before it is removed. With two bars on a stage 480 wide, the older goes from -480 to 0
        // and the newer from 0 to 480.
        const int n = int(_navBarArray.size());
        for (int i = 0; i < n; ++i)
            _slideBar(_navBarArray[i], -double(n - 1 - i) * _stageWidth + _stageWidth);
        // The last bar going (or none left at all) brings the sub-navigation back.
        if (n <= 1)
            tweens.to(_subNavLayer, SLIDE_SEC, slide({{rt::DisplayObject::X, 0}, {rt::DisplayObject::ALPHA, 1}}));
        _removeSubNavTitleBar(name, direction);
    } else if (direction == QLatin1String("fix")) {
        _subNavLayer->setX(0);
        _subNavLayer->setAlpha(1);
        _removeSubNavTitleBar(QString(), direction);
    }
}

void TabController::_removeSubNavTitleBar(const QString& name, const QString& direction) {
    auto& tweens = rt::Platform::current().tweens();
    // A name without an open bar is handled like an empty one: it falls through to the removal of
    // every bar below.
    auto bar = name.isEmpty() ? nullptr : titleBarNamed(name);
    if (bar) {
        // It stops taking presses the moment it starts to go, not when the fade ends.
        _wireTitleBar(*bar, false);
        // Leaving the list at once means that titleBarNamed no longer finds the bar, although it
        // stays visible until the fade ends.
        _navBarArray.removeOne(bar);
        if (direction == QLatin1String("right")) {
            // This list owns the bar during the fade; the callback holds it only weakly and does
            // nothing if the bar is already gone.
            _closingBars.append(bar);
            rt::TweenVars fade = slide({{rt::DisplayObject::ALPHA, 0}});
            std::weak_ptr<rt::MovieClip> weak = bar;
            fade.onComplete = [this, weak] {
                auto b = weak.lock();
                if (!b)
                    return;
                _closingBars.removeOne(b);
                if (_navLayer)
                    _navLayer->removeChild(b);
            };
            fade.completeOwner = this;
            tweens.to(bar, SLIDE_SEC, std::move(fade));
        } else {
            tweens.killTweensOf(bar.get());
            if (_navLayer)
                _navLayer->removeChild(bar);
        }
        return;
    }
    // Every bar goes at once, newest first, the ones still fading out included.
    QList<std::shared_ptr<rt::MovieClip>> all = _closingBars + _navBarArray;
    // Both lists are emptied before the loop, and the local copy keeps the bars alive until they
    // are off the layer.
    _navBarArray.clear();
    _closingBars.clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        _wireTitleBar(**it, false);
        tweens.killTweensOf(it->get());
        if (_navLayer)
            _navLayer->removeChild(*it);
    }
}

// ---- history ----

bool TabController::backButton() {
    if (_navHistoryArray.isEmpty())
        return false;
    // Taken off before acting on it, so each recursive call below has one entry fewer and the
    // recursion ends at an empty history.
    const NavHistoryEntry entry = _navHistoryArray.takeLast();
    if (entry.list.isEmpty()) {
        // A bar closed another way (the scorecard's own Done) leaves a stale entry: skip it, so one
        // press still closes what is shown.
        if (!titleBarNamed(entry.name))
            return backButton();
        // Only the content is asked to close here; the bar itself goes when animateSubNav is
        // called for it.
        if (auto cc = contentController())
            cc->clearContent(entry.name);
        return true;
    }
    auto tab = tabNamed(entry.tab);
    // An entry whose tab no longer exists is skipped in the same way as a stale title bar.
    if (!tab)
        return backButton();
    if (entry.list == TAB_ARRAY)
        _selectTab(tab);
    else
        _selectSubItem(tab, entry.label);
    return true;
}

} // namespace fenmark::navigation
