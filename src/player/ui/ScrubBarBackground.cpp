/*
 * Takes the track's art from the library; margins start at 0.
 */
#include "player/ui/ScrubBarBackground.h"
#include "art/Library.h"

namespace fenmark::player {

ScrubBarBackground::ScrubBarBackground() {
    Library::instance().adopt(QStringLiteral("ScrubBarBackground"), *this);
}

} // namespace fenmark::player
