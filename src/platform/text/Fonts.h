#pragma once
#include "platform/text/TextFormat.h"

#include <QFont>

namespace rt {

// The bundled DejaVu faces, so that text measures the same on every machine.
class Fonts {
public:
    // Registers the bundled fonts once (needs the GUI application). Safe to call often.
    static void ensureLoaded();
    static QString family();
    // The font a (fully set) format draws with: every face maps to the bundled family, sizes are pixels.
    static QFont font(const TextFormat& f);
    // Where the bundled fonts were found (empty when none were).
    static QString directory();
};

} // namespace rt
