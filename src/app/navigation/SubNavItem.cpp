/*
 * Builds a sub-navigation item from its library clip, puts the label in both text fields and uses
 * it as the item's name, by which TabController finds it.
 */
#include "app/navigation/SubNavItem.h"
#include "art/Library.h"
#include "platform/text/TextField.h"

namespace fenmark::navigation {

SubNavItem::SubNavItem(const QString& label, double x, double y) {
    Library::instance().build(QStringLiteral("SubNavItem"), *this);
    if (auto t = subNavText())
        t->setText(label);
    if (auto t = subNavTextShadow())
        t->setText(label);
    setPosition(x, y);
    setName(label);
    setType(_type);
}

void SubNavItem::setType(const QString& t) {
    _type = t;
    // Mirrored as a property because TabController::mouseHandler reads the type from there.
    setProp(QStringLiteral("type"), t);
}

std::shared_ptr<rt::TextField> SubNavItem::subNavText() const {
    return child<rt::TextField>(QStringLiteral("sub_nav_text"));
}

std::shared_ptr<rt::TextField> SubNavItem::subNavTextShadow() const {
    return child<rt::TextField>(QStringLiteral("sub_nav_text_shadow"));
}

} // namespace fenmark::navigation
