#pragma once
#include "app/device/StageOrientationEvent.h"
#include "platform/display/Sprite.h"

#include <QString>
#include <memory>

namespace rt {
class OrientationSource;
}

namespace fenmark {

// Turns the phone's accelerometer readings into orientation changes. One per app, made on first
// use through instance(); it never joins the display tree. Listeners subscribe to
// StageOrientationEvent::ORIENTATION_CHANGE and hear only real changes.
class StageOrientationObserver : public rt::Sprite {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    static inline const QString DEFAULT = QStringLiteral("default");
    static inline const QString UPSIDE_DOWN = QStringLiteral("upsideDown");
    static inline const QString ROTATED_LEFT = QStringLiteral("rotatedLeft");
    static inline const QString ROTATED_RIGHT = QStringLiteral("rotatedRight");

    explicit StageOrientationObserver(SingletonKey);
    ~StageOrientationObserver() override;
    static std::shared_ptr<StageOrientationObserver> instance();

    QString className() const override { return QStringLiteral("StageOrientationObserver"); }

    // The orientation derived from the last reading (empty before any is known).
    const QString &orientation() const { return _orientation; }
    bool accelerometerSupported() const { return _acc != nullptr; }

    // Which way a reading (accelerations along x and y, in units of gravity) holds the phone.
    static QString orientationFor(double x, double y);

private:
    void onAccelerometer(double x, double y);

    QString _orientation;
    rt::OrientationSource *_acc = nullptr;
    quint64 readingHandler_ = 0;
    std::weak_ptr<const void> accLife_;
};

} // namespace fenmark
