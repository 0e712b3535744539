/*
 * Names the four moments of a frame run; the event type alone tells a listener which one occurred,
 * as no other data is carried.
 */
#pragma once
#include "platform/events/Event.h"

namespace fenmark {

class PlayToFrameEvent : public rt::Event {
public:
    static inline const QString START = QStringLiteral("playToFrameStart");
    static inline const QString FINISH = QStringLiteral("playToFrameFinish");
    static inline const QString CHANGE = QStringLiteral("playToFrameChange");
    static inline const QString CANCEL = QStringLiteral("playToFrameCancel");

    explicit PlayToFrameEvent(QString type) : rt::Event(std::move(type), false) {}
};

} // namespace fenmark
