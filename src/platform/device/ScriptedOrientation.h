#pragma once
#include "platform/device/OrientationSource.h"

namespace rt {

// The orientation where the phone has no sensor: turned by the window's keys and by script commands.
// It reports its starting orientation as its first reading, so the first turn is a change.
class ScriptedOrientation final : public OrientationSource {
public:
    explicit ScriptedOrientation(const QString &start = DEFAULT);
    explicit ScriptedOrientation(Position start);

    bool supported() const override { return true; }

    // One of the four orientations; false (and nothing reported) for anything else.
    bool setOrientation(const QString &orientation);
    // "DEFAULT", "ROTATED_LEFT", "ROTATED_RIGHT", "UPSIDE_DOWN".
    bool setFromScript(const QString &name);
    // The phone turned to stand in a position.
    void setPosition(Position position);
    // A raw reading, as a sensor would give it.
    void feedReading(double x, double y) { deliver(x, y); }
};

} // namespace rt
