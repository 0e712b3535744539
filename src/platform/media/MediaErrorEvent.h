#pragma once
#include "platform/events/Event.h"

#include <QString>

namespace rt {

// An error of a CDN connection or media component, carrying one of the numbers the player maps to
// its messages. Only these numbers are ever sent; every other failure is a log line.
class MediaErrorEvent : public Event {
public:
    static inline const QString MEDIA_ERROR = QStringLiteral("mediaError");

    // Sent by CdnMediaComponent for an address it cannot play at all.
    static constexpr int INVALID_PROTOCOL = 1;     // a scheme no engine here speaks (https among them)
    static constexpr int UNKNOWN_SOURCE_TYPE = 2;  // no stream kind this runtime plays (HTTP dynamic streaming among them)
    static constexpr int TIME_OUT_CONNECTING = 6;  // every port and protocol tried; the connection gave up
    static constexpr int FILE_NOT_FOUND = 7;       // progressive file missing (HTTP 404/410)
    static constexpr int LIVE_STREAM_TIMEOUT = 9;  // a live stream sent nothing in time
    static constexpr int CONNECTION_REJECTED = 13; // the server refused the connect command
    static constexpr int NETSTREAM_FAILED = 22;    // the stream could not be read or decoded
    static constexpr int CONNECTION_FAILED = 23;   // an established connection broke

    MediaErrorEvent(int number, QString description) : Event(MEDIA_ERROR), number(number), description(std::move(description)) {}

    int number;
    QString description; // for the debug log only
};

} // namespace rt
