#pragma once
#include "platform/core/Object.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace rt {
class DisplayObject;
class MouseEvent;
class MovieClip;
class Sprite;
} // namespace rt

namespace fenmark {
class ContentController;
class MainSwf;
}

namespace fenmark::navigation {

class SubNavItem;
class TabItem;

// The tab bar with its sub-navigation, title bars and back history.
class TabController : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    // A tab with the labels of its sub-navigation, in the order they are shown.
    struct TabDef {
        QString name;
        QStringList labels;
    };
    static const QList<TabDef>& TABS();

    // One step of the back history, kept as values: a tab or sub-item by its tab name and label
    // (the items themselves are rebuilt on every tab switch), or a title bar by its name.
    struct NavHistoryEntry {
        QString list;  // "_tabArray", "_subTabArray", or empty for a title bar
        QString tab;   // the tab's name (tabs and sub-items)
        QString label; // the sub-item's label
        QString name;  // the title bar's name: the sub-screen type
        std::function<void()> action; // the back action given with the title bar
    };

    static inline const QString TAB_ARRAY = QStringLiteral("_tabArray");
    static inline const QString SUB_TAB_ARRAY = QStringLiteral("_subTabArray");
    static inline const QString TYPE_TAB = QStringLiteral("tab");
    static inline const QString TYPE_SUB_NAV = QStringLiteral("subNav");
    static inline const QString TYPE_BACK_BUTTON = QStringLiteral("backButton");
    static constexpr double SLIDE_SEC = 0.3;

    explicit TabController(SingletonKey);
    ~TabController() override;
    static std::shared_ptr<TabController> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    virtual void constructNavbar(const std::shared_ptr<rt::Sprite>& navLayer, int screenWidth, int screenHeight);
    // Lights the named item and dims the others; a lit sub-item also reports its page view and asks
    // for its page 2 ms later.
    void iconHandler(const QString& name, const QList<std::shared_ptr<TabItem>>& items);
    void iconHandler(const QString& name, const QList<std::shared_ptr<SubNavItem>>& items);
    virtual void animateSubNav(const QString& name, const QString& direction);
    virtual void addSubNavTitleBar(const QString& title, bool back, bool done, std::function<void()> backAction,
                                   const QString& name);
    // Unwinds the history by one step; false when there was nothing to unwind.
    virtual bool backButton();
    bool built() const { return built_; }

    // The page key of a sub-item label ("Top Stories" -> "topstories") and its page-view name.
    static QString pageKey(const QString& label);
    static QString pageViewName(const QString& section, const QString& label);

    std::shared_ptr<TabItem> tabNamed(const QString& name) const;
    // The title bar of that name still in place (not closing), or null.
    std::shared_ptr<rt::MovieClip> titleBarNamed(const QString& name) const;
    const std::shared_ptr<rt::Sprite>& navLayer() const { return _navLayer; }

    int _padding = 5;
    int _subNavPadding = 20;
    int _subNavY = 80;
    int _stageHeight = 0;
    int _stageWidth = 0;
    std::shared_ptr<rt::MovieClip> _subNavBG;
    std::shared_ptr<rt::MovieClip> _subNavTint;
    std::shared_ptr<rt::Sprite> _subNavLayer;
    QString _currentSection = QStringLiteral("News");
    QList<std::shared_ptr<TabItem>> _tabArray;
    QList<std::shared_ptr<SubNavItem>> _subTabArray;
    QList<NavHistoryEntry> _navHistoryArray;
    QList<std::shared_ptr<rt::MovieClip>> _navBarArray; // oldest first

protected:
    std::shared_ptr<ContentController> contentController();

    std::weak_ptr<MainSwf> _docClass;
    std::weak_ptr<ContentController> _contentController;
    bool built_ = false;

private:
    void constructSubNavBar(const std::shared_ptr<TabItem>& tab);
    void clearSubNav(QList<std::shared_ptr<SubNavItem>>& items);
    static void _tintMC(rt::DisplayObject& clip, quint32 colour);
    void _removeSubNavTitleBar(const QString& name, const QString& direction);
    void mouseHandler(rt::MouseEvent& e);

    void _selectTab(const std::shared_ptr<TabItem>& tab);
    void _selectSubItem(const std::shared_ptr<TabItem>& tab, const QString& label);
    void _requestPage(const QString& key);
    void _wireTitleBar(rt::MovieClip& bar, bool wire);
    void _slideBar(const std::shared_ptr<rt::MovieClip>& bar, double x);
    void _teardown();

    std::shared_ptr<rt::Sprite> _navLayer;
    // Bars fading out: out of _navBarArray already, still on the navigation layer.
    QList<std::shared_ptr<rt::MovieClip>> _closingBars;
};

} // namespace fenmark::navigation
