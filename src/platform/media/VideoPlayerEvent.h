#pragma once
#include "platform/core/Object.h"
#include "platform/events/Event.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <memory>

namespace rt {

struct StreamSet;

// An event of the video player framework: a player's notices to its listeners and plug-ins, and
// a plug-in's diagnostic lines sent on the player.
class VideoPlayerEvent : public Event {
public:
    static inline const QString STATE_CHANGE = QStringLiteral("statechange");
    static inline const QString VOLUME_CHANGE = QStringLiteral("volumechange");
    // Sent on a player by a plug-in: `value` holds the text for the player's log.
    static inline const QString DEBUG = QStringLiteral("debug");

    explicit VideoPlayerEvent(QString type, QVariant value = {}) : Event(std::move(type)), value(std::move(value)) {}

    // The state, the volume or the debug text.
    QVariant value;
    // Cue point and switch details.
    QVariantMap data;
    // Connection or stream made, as the player's model reported it.
    std::shared_ptr<Object> object;
    QString address;
    QVariantList args;
    std::shared_ptr<const StreamSet> item;
    QString name;
    double start = std::nan("");
    double length = std::nan("");
};

} // namespace rt
