#pragma once
#include <QString>

namespace fenmark {

// Decides, before any GUI object exists, whether a window can open, so a machine without a display
// gets one clear line instead of Qt's abort.
class DisplayCheck {
public:
    static inline const char* HEADLESS_HINT = "fenmark --headless --script FILE";

    // A display server is named, or a platform plugin was chosen on purpose.
    static bool displayAvailable();
    // The one line printed when there is no display.
    static QString noDisplayMessage();
    // Calls `construct` (which builds the QGuiApplication); if the platform plugin fails, prints
    // the no-display line and ends the process with `exitCode` instead of letting Qt abort.
    template <class F>
    static auto guardPlatformStart(F&& construct, int exitCode) {
        begin(exitCode);
        auto result = construct();
        end();
        return result;
    }

private:
    static void begin(int exitCode);
    static void end();
};

} // namespace fenmark
