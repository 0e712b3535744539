#pragma once
#include "platform/events/Event.h"

namespace fenmark {

// The phone was turned: the orientation before and after, as StageOrientationObserver names them.
class StageOrientationEvent : public rt::Event {
public:
    static inline const QString ORIENTATION_CHANGE = QStringLiteral("orientationChange");

    StageOrientationEvent(QString beforeOrientation, QString afterOrientation)
        : rt::Event(ORIENTATION_CHANGE, false), beforeOrientation(std::move(beforeOrientation)),
          afterOrientation(std::move(afterOrientation)) {}

    QString beforeOrientation;
    QString afterOrientation;
};

} // namespace fenmark
