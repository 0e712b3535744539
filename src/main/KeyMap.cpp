/*
 * Translates Qt key values into the runtime's numeric key codes and, separately, arrow keys into
 * phone positions. Both lookups are stateless and depend on nothing but the key passed in, so the
 * caller must check modifiers such as Ctrl itself.
 */
#include "main/KeyMap.h"

#include <Qt>

namespace fenmark {

int KeyMap::keyCode(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same codes as upper-case ASCII
    // Qt numbers the function keys consecutively, so an offset is enough: F1 gives 112, F5 gives
    // 116 and F15 gives 126. Higher function keys fall through to 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F15)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    // The main Return key and the keypad Enter are separate keys in Qt but share one code here.
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Punctuation is matched by the unshifted character; a key Qt reports as its shifted symbol,
    // such as a colon, ends in the default case.
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

std::optional<rt::OrientationSource::Position> KeyMap::positionFor(int qtKey) {
    using P = rt::OrientationSource::Position;
    switch (qtKey) {
    case Qt::Key_Up: return P::Upright;
    case Qt::Key_Left: return P::LeftSide;
    case Qt::Key_Right: return P::RightSide;
    case Qt::Key_Down: return P::UpsideDown;
    default: return std::nullopt;
    }
}

} // namespace fenmark
