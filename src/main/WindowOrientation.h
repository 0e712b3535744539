#pragma once
#include "platform/core/Object.h"
#include "platform/device/OrientationSource.h"

#include <memory>

namespace rt {
class ScriptedOrientation;
}

namespace fenmark {

// The phone's orientation in the window. The keys always turn it. A sensor of the machine turns it
// too, but only from the first reading that differs from its first: a stand-in sensor that reports
// one reading for ever (Qt's dummy and generic plugins on a desktop) never holds the phone still.
class WindowOrientation : public rt::Object {
public:
    using Position = rt::OrientationSource::Position;

    // The phone starts upright; useSensor false leaves the machine's sensors alone.
    explicit WindowOrientation(bool useSensor = true);
    ~WindowOrientation() override;

    // What the app reads: give it to the platform.
    std::shared_ptr<rt::OrientationSource> source() const;
    // The keys turned the phone.
    void turn(Position p);
    // Whether a sensor of the machine is listened to.
    bool listensToSensor() const { return sensor_ != nullptr; }

private:
    std::shared_ptr<rt::ScriptedOrientation> phone_;
    std::shared_ptr<rt::OrientationSource> sensor_;
};

} // namespace fenmark
