#include "app/navigation/TabItem.h"
#include "art/Library.h"

namespace fenmark::navigation {

TabItem::TabItem(const QString& name, const QString&, double x, double y) {
    Library::instance().build(QStringLiteral("TabItem"), *this);
    setName(name);
    setPosition(x, y);
    setType(_type);
}

void TabItem::setType(const QString& t) {
    _type = t;
    // The tap handler dispatches on the display object's own "type".
    setProp(QStringLiteral("type"), t);
}

} // namespace fenmark::navigation
