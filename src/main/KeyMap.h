#pragma once
#include "platform/device/OrientationSource.h"

#include <optional>

namespace fenmark {

// The phone runtime's key codes (8 backspace, 13 enter, 27 escape, 37-40 arrows, 65-90 letters, ...)
// for Qt's keys.
class KeyMap {
public:
    // 0 for a key the runtime has no code for.
    static int keyCode(int qtKey);
    // How Ctrl plus an arrow key stands the phone: Up upright, Left on its left side, Right on its
    // right side, Down upside down. Nothing for other keys.
    static std::optional<rt::OrientationSource::Position> positionFor(int qtKey);
};

} // namespace fenmark
