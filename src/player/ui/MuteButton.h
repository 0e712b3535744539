#pragma once
#include "toolkit/components/buttons/PTFButton.h"

namespace fenmark::player {

// The volume control's mute toggle: icon frame 1 not muted, frame 2 muted.
class MuteButton : public PTFButton {
public:
    MuteButton();
    QString className() const override { return QStringLiteral("MuteButton"); }

    void setMuted(bool muted = true);
    bool muted() const;
};

} // namespace fenmark::player
