#include "platform/device/AccelerometerOrientation.h"

#include <QAccelerometer>
#include <QOrientationSensor>
#include <QSensor>

namespace rt {

AccelerometerOrientation::AccelerometerOrientation() {
    if (!QSensor::sensorsForType(QOrientationSensor::sensorType).isEmpty()) {
        orientation_ = std::make_unique<QOrientationSensor>();
        if (orientation_->connectToBackend() && orientation_->start()) {
            QObject::connect(orientation_.get(), &QOrientationSensor::readingChanged, orientation_.get(),
                             [this] {
                                 QOrientationReading *r = orientation_->reading();
                                 if (!r)
                                     return;
                                 QString o;
                                 switch (r->orientation()) {
                                 case QOrientationReading::TopUp:
                                     o = DEFAULT;
                                     break;
                                 case QOrientationReading::TopDown:
                                     o = UPSIDE_DOWN;
                                     break;
                                 case QOrientationReading::LeftUp:
                                     o = ROTATED_RIGHT;
                                     break;
                                 case QOrientationReading::RightUp:
                                     o = ROTATED_LEFT;
                                     break;
                                 default:
                                     return; // face up or down says nothing about the turn
                                 }
                                 double x, y;
                                 readingFor(o, x, y);
                                 deliver(x, y);
                             });
            supported_ = true;
            return;
        }
        orientation_.reset();
    }
    if (!QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty()) {
        accelerometer_ = std::make_unique<QAccelerometer>();
        if (accelerometer_->connectToBackend() && accelerometer_->start()) {
            QObject::connect(accelerometer_.get(), &QAccelerometer::readingChanged, accelerometer_.get(),
                             [this] {
                                 QAccelerometerReading *r = accelerometer_->reading();
                                 if (!r)
                                     return;
                                 // The device's y points to its top, x to its right side; gravity reads
                                 // positive upward.
                                 constexpr double g = 9.80665;
                                 deliver(-r->y() / g, r->x() / g);
                             });
            supported_ = true;
            return;
        }
        accelerometer_.reset();
    }
}

AccelerometerOrientation::~AccelerometerOrientation() = default;

} // namespace rt
