#pragma once
#include "platform/events/Event.h"

#include <limits>

namespace fenmark {

// A progress report with a percentage (0 to 100; not a number until set).
class PercProgressEvent : public rt::ProgressEvent {
public:
    explicit PercProgressEvent(QString type) : rt::ProgressEvent(std::move(type), 0, 0) {}

    double perc = std::numeric_limits<double>::quiet_NaN();
};

} // namespace fenmark
