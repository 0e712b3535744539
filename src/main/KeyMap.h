#pragma once

namespace fenmark {

// The phone runtime's key codes (8 backspace, 13 enter, 27 escape, 37-40 arrows, 65-90 letters, ...)
// for Qt's keys.
class KeyMap {
public:
    // 0 for a key the runtime has no code for.
    static int keyCode(int qtKey);
    // The orientation that Ctrl plus an arrow key turns the phone to; nullptr for other keys.
    static const char* orientationFor(int qtKey);
};

} // namespace fenmark
