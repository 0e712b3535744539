#include "main/WindowOrientation.h"

#include "platform/device/AccelerometerOrientation.h"
#include "platform/device/ScriptedOrientation.h"

namespace fenmark {

WindowOrientation::WindowOrientation(bool useSensor)
    : phone_(std::make_shared<rt::ScriptedOrientation>(Position::Upright)) {
    if (!useSensor)
        return;
    auto sensor = std::make_shared<rt::AccelerometerOrientation>();
    if (!sensor->supported())
        return;
    sensor_ = sensor;
    // A sensor's change comes only after a reading that differs from the one before it.
    sensor_->onChange(this, [this](const QString&, const QString& now) { phone_->setOrientation(now); });
}

WindowOrientation::~WindowOrientation() = default;

std::shared_ptr<rt::OrientationSource> WindowOrientation::source() const { return phone_; }

void WindowOrientation::turn(Position p) { phone_->setPosition(p); }

} // namespace fenmark
