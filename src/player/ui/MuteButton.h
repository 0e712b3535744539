#pragma once
#include "toolkit/components/buttons/PTFButtonIcon.h"

namespace fenmark::player {

// The volume control's mute toggle: icon frame 1 not muted, frame 2 muted.
class MuteButton : public PTFButtonIcon {
public:
    MuteButton();
    QString className() const override { return QStringLiteral("MuteButton"); }

    void setMuted(bool muted = true) { setState(muted); }
    bool muted() const { return iconFrame() == 2; }
};

} // namespace fenmark::player
