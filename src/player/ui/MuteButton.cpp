/*
 * Names the button's art; setMuted() and muted() work through the icon frame.
 */
#include "player/ui/MuteButton.h"

namespace fenmark::player {

MuteButton::MuteButton() : PTFButtonIcon(QStringLiteral("MuteButton")) {}

} // namespace fenmark::player
