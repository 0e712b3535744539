#pragma once
#include "toolkit/data/loader/LoaderData.h"
#include "toolkit/events/loader/PercProgressEvent.h"

#include <vector>

namespace fenmark {

class MultiAssestsLoaderEvent : public PercProgressEvent {
public:
    static inline const QString START = QStringLiteral("onMultiAssetsLoaderStart");
    static inline const QString PARTIAL = QStringLiteral("onMultiAssetsLoaderPartial");
    static inline const QString END = QStringLiteral("onMultiAssetsLoaderEnd");
    static inline const QString ERROR = QStringLiteral("onMultiAssetsLoaderError");

    MultiAssestsLoaderEvent(QString type, std::vector<LoaderDataPtr> list)
        : PercProgressEvent(std::move(type)), loaderDataArray(std::move(list)) {}

    LoaderDataPtr loaderData;                    // the item concerned (partial and error events)
    std::vector<LoaderDataPtr> loaderDataArray;  // the run's records
    std::shared_ptr<PercProgressEvent> partialEvent; // the item loader's finishing event (partial events)
};

} // namespace fenmark
