/*
 * Picks one phone sensor at construction and feeds its readings to the base class through deliver,
 * which derives the orientation and calls the handlers. The orientation sensor is tried first and
 * the accelerometer only if that one is absent or does not start. After that no further calls are
 * needed: the sensor's own signal drives everything.
 */
#include "platform/device/AccelerometerOrientation.h"

#include <QAccelerometer>
#include <QOrientationSensor>
#include <QSensor>

namespace rt {

AccelerometerOrientation::AccelerometerOrientation() {
    if (!QSensor::sensorsForType(QOrientationSensor::sensorType).isEmpty()) {
        orientation_ = std::make_unique<QOrientationSensor>();
        if (orientation_->connectToBackend() && orientation_->start()) {
            // The sensor is also the receiver, so the connection, and with it the use of the
            // captured this, ends when the member is destroyed.
            QObject::connect(orientation_.get(), &QOrientationSensor::readingChanged, orientation_.get(),
                             [this] {
                                 QOrientationReading *r = orientation_->reading();
                                 if (!r)
                                     return;
                                 Position at;
                                 switch (r->orientation()) {
                                 case QOrientationReading::TopUp:
                                     at = Position::Upright;
                                     break;
                                 case QOrientationReading::TopDown:
                                     at = Position::UpsideDown;
                                     break;
                                 case QOrientationReading::LeftUp: // lying on its right side
                                     at = Position::RightSide;
                                     break;
                                 case QOrientationReading::RightUp: // lying on its left side
                                     at = Position::LeftSide;
                                     break;
                                 default:
                                     return; // face up or down says nothing about the turn
                                 }
                                 // The position is turned into a made-up reading so that both
                                 // sensors go through the same rule: LeftUp becomes RightSide,
                                 // which reads (-1, 0) and comes out as DEFAULT.
                                 double x, y;
                                 readingFor(at, x, y);
                                 deliver(x, y);
                             });
            supported_ = true;
            return;
        }
        // A listed sensor may still fail to connect or start; it is dropped here and the
        // accelerometer gets its turn.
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
                                 // Qt's axes are the phone's own (x to its right side, y to its top)
                                 // and a phone at rest reads +g upward, as OrientationSource wants.
                                 constexpr double g = 9.80665;
                                 // Converts m/s² to units of gravity, so 4.9 becomes about 0.5.
                                 deliver(r->x() / g, r->y() / g);
                             });
            supported_ = true;
            return;
        }
        accelerometer_.reset();
    }
}

// Defined here, where both sensor types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete.
AccelerometerOrientation::~AccelerometerOrientation() = default;

} // namespace rt
