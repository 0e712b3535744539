#pragma once
#include "platform/display/MovieClip.h"

#include <QString>
#include <memory>

namespace rt {
class TextField;
}

namespace fenmark::navigation {

class TabItem;

// One item of the sub-navigation under the tabs: a library clip with its label twice (`sub_nav_text`
// over `sub_nav_text_shadow`) and a background `bg` with frames "on" and "off".
class SubNavItem : public rt::MovieClip {
public:
    SubNavItem(const QString& label, double x, double y);
    QString className() const override { return QStringLiteral("SubNavItem"); }

    const QString& type() const { return _type; }
    void setType(const QString& t);
    // The tab that owns the item; tabs live as long as the tab bar.
    std::shared_ptr<TabItem> tabParent() const { return _tabParent.lock(); }
    void setTabParent(const std::shared_ptr<TabItem>& tab) { _tabParent = tab; }
    bool allowTint() const { return _allowTint; }
    void setAllowTint(bool v) { _allowTint = v; }

    std::shared_ptr<rt::MovieClip> bg() const { return child<rt::MovieClip>(QStringLiteral("bg")); }
    std::shared_ptr<rt::TextField> subNavText() const;
    std::shared_ptr<rt::TextField> subNavTextShadow() const;

private:
    QString _type = QStringLiteral("subNav");
    std::weak_ptr<TabItem> _tabParent;
    bool _allowTint = false;
};

} // namespace fenmark::navigation
