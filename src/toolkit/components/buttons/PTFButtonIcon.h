#pragma once
#include "toolkit/components/buttons/PTFButton.h"

namespace fenmark {

// A frame-play button with a two-state icon: the child "icon" shows frame 1 off, frame 2 on.
class PTFButtonIcon : public PTFButton {
public:
    explicit PTFButtonIcon(const QString& symbol = {});
    QString className() const override { return QStringLiteral("PTFButtonIcon"); }

    void setState(bool on = true);
    // The icon's frame now shown: 1 off, 2 on (0 without an icon).
    int iconFrame() const;
};

} // namespace fenmark
