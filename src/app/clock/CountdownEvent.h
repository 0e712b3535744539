/*
 * Carries a countdown's announcements from CountdownTimer to the panels that listen; the base
 * event takes the type and the bubbling flag, while the cancelable flag is held here and copied by
 * clone.
 */
#pragma once
#include "platform/events/Event.h"

#include <QString>
#include <memory>

namespace fenmark {

// What a countdown announces: a second has passed, or the target is reached.
class CountdownEvent : public rt::Event {
public:
    static inline const QString COUNTDOWN_UPDATE = QStringLiteral("countdownUpdate");
    static inline const QString COUNTDOWN_COMPLETE = QStringLiteral("countdownComplete");

    explicit CountdownEvent(QString type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles), _cancelable(cancelable) {}

    bool cancelable() const { return _cancelable; }
    std::unique_ptr<CountdownEvent> clone() const {
        return std::make_unique<CountdownEvent>(type(), bubbles(), _cancelable);
    }
    QString toString() const {
        auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
        // One call fills %1 to %3 together, and the next puts the phase number into %4, the lowest
        // placeholder left.
        return QStringLiteral("[CountdownEvent type=\"%1\" bubbles=%2 cancelable=%3 eventPhase=%4]")
            .arg(type(), flag(bubbles()), flag(_cancelable))
            .arg(int(eventPhase()));
    }

private:
    bool _cancelable;
};

} // namespace fenmark
