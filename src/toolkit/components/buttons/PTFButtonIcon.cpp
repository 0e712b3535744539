/*
 * Parks the child clip "icon" on the frame for the state; without that child, setState() does
 * nothing.
 */
#include "toolkit/components/buttons/PTFButtonIcon.h"

namespace fenmark {

PTFButtonIcon::PTFButtonIcon(const QString& symbol) : PTFButton(symbol) { setState(false); }

void PTFButtonIcon::setState(bool on) {
    if (auto icon = child<rt::MovieClip>(QStringLiteral("icon")))
        icon->gotoAndStop(on ? 2 : 1);
}

int PTFButtonIcon::iconFrame() const {
    auto icon = child<rt::MovieClip>(QStringLiteral("icon"));
    return icon ? icon->currentFrame() : 0;
}

} // namespace fenmark
