/*
 * Carries the state of one XML load to listeners, with the stage named by the event type string.
 * The constructor fills in only the type and the request; the sender sets the other fields.
 */
#pragma once
#include "toolkit/data/loader/XmlLoaderData.h"
#include "toolkit/events/loader/PercProgressEvent.h"

#include "platform/xml/XmlDocument.h"

namespace fenmark {

class XmlLoaderEvent : public PercProgressEvent {
public:
    static inline const QString START = QStringLiteral("onXmlLoaderStart");
    static inline const QString DATA = QStringLiteral("onXmlLoaderData");
    static inline const QString END = QStringLiteral("onXmlLoaderEnd");
    static inline const QString ERROR = QStringLiteral("onXmlLoaderError");

    XmlLoaderEvent(QString type, XmlLoaderDataPtr data)
        : PercProgressEvent(std::move(type)), loaderData(std::move(data)) {}

    QString toString() const;

    XmlLoaderDataPtr loaderData;
    QString rawData;
    // Null until set; const, so holders share one document read-only.
    std::shared_ptr<const rt::XmlDocument> result;
    QString error;
};

} // namespace fenmark
