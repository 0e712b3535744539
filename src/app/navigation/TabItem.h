#pragma once
#include "platform/display/MovieClip.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace fenmark::navigation {

// One tab of the tab bar: a library clip with its icon (`imgHolder`, a frame per tab name) and its
// background (`bg`, frames "on" and "off"). It remembers its sub-navigation labels and which of
// them was used last.
class TabItem : public rt::MovieClip {
public:
    // The second text is not used; it stays for the callers that pass one.
    TabItem(const QString& name, const QString& unused, double x, double y);
    QString className() const override { return QStringLiteral("TabItem"); }

    const QStringList& subNavArray() const { return _subNavArray; }
    void setSubNavArray(const QStringList& labels) { _subNavArray = labels; }
    const QString& type() const { return _type; }
    void setType(const QString& t);
    const QString& selectedItem() const { return _selectedItem; }
    void setSelectedItem(const QString& label) { _selectedItem = label; }
    bool allowTint() const { return _allowTint; }
    void setAllowTint(bool v) { _allowTint = v; }
    quint32 selectedColour() const { return _selectedColour; }
    void setSelectedColour(quint32 c) { _selectedColour = c; }
    quint32 unselectedColour() const { return _unselectedColour; }
    void setUnselectedColour(quint32 c) { _unselectedColour = c; }

    std::shared_ptr<rt::MovieClip> bg() const { return child<rt::MovieClip>(QStringLiteral("bg")); }
    std::shared_ptr<rt::MovieClip> imgHolder() const { return child<rt::MovieClip>(QStringLiteral("imgHolder")); }

private:
    QStringList _subNavArray;
    QString _type = QStringLiteral("tab");
    QString _selectedItem;
    bool _allowTint = true;
    quint32 _selectedColour = 0xFFFFFF;
    quint32 _unselectedColour = 0x001946;
};

} // namespace fenmark::navigation
