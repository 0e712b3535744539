#pragma once
#include "platform/device/OrientationSource.h"

#include <memory>

class QAccelerometer;
class QOrientationSensor;

namespace rt {

// The phone's sensors through Qt Sensors: the orientation sensor where there is one, else the
// accelerometer. Without either it stays unsupported and silent.
class AccelerometerOrientation final : public OrientationSource {
public:
    AccelerometerOrientation();
    ~AccelerometerOrientation() override;

    bool supported() const override { return supported_; }

private:
    std::unique_ptr<QOrientationSensor> orientation_;
    std::unique_ptr<QAccelerometer> accelerometer_;
    bool supported_ = false;
};

} // namespace rt
