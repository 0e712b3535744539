#pragma once
#include "platform/device/OrientationSource.h"

namespace rt {

// The orientation where the phone has no sensor: turned by keys (arrows) and script commands.
class ScriptedOrientation final : public OrientationSource {
public:
    bool supported() const override { return true; }

    // One of the four orientations; false (and nothing reported) for anything else.
    bool setOrientation(const QString &orientation);
    // "DEFAULT", "ROTATED_LEFT", "ROTATED_RIGHT", "UPSIDE_DOWN".
    bool setFromScript(const QString &name);
    // Up: upright, Left/Right: turned that way, Down: upside down. False for other keys.
    bool handleKey(int qtKey);
    // A raw reading, as a sensor would give it.
    void feedReading(double x, double y) { deliver(x, y); }
};

} // namespace rt
