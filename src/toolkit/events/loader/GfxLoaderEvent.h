/*
 * Tells listeners how far a picture load has got: the event type string names the stage, and the
 * inherited perc holds the percentage.
 */
#pragma once
#include "toolkit/data/loader/GfxLoaderData.h"
#include "toolkit/events/loader/PercProgressEvent.h"

namespace fenmark {

class GfxLoaderEvent : public PercProgressEvent {
public:
    static inline const QString START = QStringLiteral("onGfxLoaderStart");
    static inline const QString END = QStringLiteral("onGfxLoaderEnd");
    static inline const QString ERROR = QStringLiteral("onGfxLoaderError");

    GfxLoaderEvent(QString type, GfxLoaderDataPtr data)
        : PercProgressEvent(std::move(type)), loaderData(std::move(data)) {}

    // Shared with the request's holder, so content set on it later shows here too.
    GfxLoaderDataPtr loaderData;
};

} // namespace fenmark
