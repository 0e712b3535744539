#pragma once
#include "platform/core/Object.h"

#include <QString>
#include <functional>
#include <vector>

namespace rt {

// How the phone is held. Readings are accelerations along the phone's own x (to its right side) and
// y (to its top) in units of gravity, as the accelerometer reports them: upright reads y = 1, lying on
// its left side x = 1. The orientation names are those the accelerometer rule gives such readings
// (upright is ROTATED_LEFT, on its left side UPSIDE_DOWN). Handlers run on the app thread and die
// with their owner.
class OrientationSource : public Object {
public:
    static inline const QString DEFAULT = QStringLiteral("default");
    static inline const QString ROTATED_LEFT = QStringLiteral("rotatedLeft");
    static inline const QString ROTATED_RIGHT = QStringLiteral("rotatedRight");
    static inline const QString UPSIDE_DOWN = QStringLiteral("upsideDown");

    // The four ways a phone can stand, as a user turns it.
    enum class Position { Upright, LeftSide, RightSide, UpsideDown };

    using HandlerId = quint64;
    using ChangeHandler = std::function<void(const QString &previous, const QString &current)>;
    using ReadingHandler = std::function<void(double x, double y)>;

    ~OrientationSource() override = default;

    // False where the phone has no sensor: then nothing is ever reported.
    virtual bool supported() const = 0;
    // The last known orientation; DEFAULT until a reading arrived.
    QString orientation() const { return current_.isEmpty() ? DEFAULT : current_; }
    bool known() const { return !current_.isEmpty(); }

    HandlerId onChange(const Object *owner, ChangeHandler h);
    HandlerId onReading(const Object *owner, ReadingHandler h);
    void removeHandler(HandlerId id);

    static bool isOrientation(const QString &o);
    static QString fromReading(double x, double y);
    // A reading that the rule maps back to the orientation.
    static void readingFor(const QString &orientation, double &x, double &y);
    // The reading of a phone standing in a position.
    static void readingFor(Position position, double &x, double &y);
    // "DEFAULT", "ROTATED_LEFT", ... as script commands write them; empty when unknown.
    static QString fromScriptName(const QString &name);

protected:
    // Delivers a reading, then a change when the derived orientation differs from the last one.
    void deliver(double x, double y);

private:
    struct Entry {
        HandlerId id;
        OwnerRef owner;
        ChangeHandler change;
        ReadingHandler reading;
    };
    std::vector<Entry> handlers_;
    HandlerId nextId_ = 1;
    QString current_;
};

} // namespace rt
