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
}

namespace fenmark::player {

// A model event that carries data: the connection or stream made (connection- and stream-created
// events) and the stream's notifications re-sent by the model (cue points, switches).
class ModelEvent : public rt::Event {
public:
    explicit ModelEvent(QString type) : rt::Event(std::move(type)) {}

    // Connection-created: the connection and the address connected to, then any further arguments.
    // Stream-created: the stream; the set description of a multi-bitrate stream; name, start, length.
    std::shared_ptr<rt::Object> object;
    QString address;
    QVariantList args;
    std::shared_ptr<const rt::StreamSet> item;
    QString name;
    double start = std::nan("");
    double length = std::nan("");
    // Cue point and switch details as the stream reported them.
    QVariantMap data;
};

} // namespace fenmark::player
