#pragma once
#include "platform/events/Event.h"

#include <QString>
#include <QVariantMap>

namespace rt {

// The data-carrying notifications of a CDN stream or connection. Which fields are filled depends on
// the type: metadata (data: "width", "height", "duration", ...), streamLength (value: seconds),
// cuePoint and the three switch events (data), debug (text); end and subscribeAttempt carry nothing.
class StreamDataEvent : public Event {
public:
    static inline const QString METADATA = QStringLiteral("metadata");
    static inline const QString END = QStringLiteral("end");
    static inline const QString STREAM_LENGTH = QStringLiteral("streamLength");
    static inline const QString CUE_POINT = QStringLiteral("cuePoint");
    static inline const QString SUBSCRIBE_ATTEMPT = QStringLiteral("subscribeAttempt");
    static inline const QString SWITCH_REQUESTED = QStringLiteral("switchRequested");
    static inline const QString SWITCH_ACKNOWLEDGED = QStringLiteral("switchAcknowledged");
    static inline const QString SWITCH_COMPLETE = QStringLiteral("switchComplete");
    static inline const QString DEBUG = QStringLiteral("debug");

    explicit StreamDataEvent(QString type, QVariantMap data = {}) : Event(std::move(type)), data(std::move(data)) {}

    double width() const { return data.value(QStringLiteral("width")).toDouble(); }
    double height() const { return data.value(QStringLiteral("height")).toDouble(); }

    QVariantMap data;
    double value = 0;
    QString text;
};

} // namespace rt
