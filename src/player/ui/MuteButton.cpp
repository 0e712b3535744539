#include "player/ui/MuteButton.h"
#include "platform/display/MovieClip.h"

namespace fenmark::player {

MuteButton::MuteButton() : PTFButton(QStringLiteral("MuteButton")) {
    setMuted(false);
}

void MuteButton::setMuted(bool muted) {
    if (auto icon = child<rt::MovieClip>(QStringLiteral("icon")))
        icon->gotoAndStop(muted ? 2 : 1);
}

bool MuteButton::muted() const {
    auto icon = child<rt::MovieClip>(QStringLiteral("icon"));
    return icon && icon->currentFrame() == 2;
}

} // namespace fenmark::player
