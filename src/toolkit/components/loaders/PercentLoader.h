#pragma once
#include "toolkit/components/loaders/MultiAssetsPreloader.h"

namespace rt {
class TextField;
class MovieClip;
} // namespace rt

namespace fenmark {

// The queue that shows its percentage: as a number in percentTxt and on the 101-frame clip
// percentAni (frame n + 1 shows n per cent). Both children are optional.
class PercentLoader : public MultiAssetsPreloader {
public:
    static inline const QString SYMBOL = QStringLiteral("PercentLoader");

    // symbol: the library art to draw; empty for a loader without children.
    explicit PercentLoader(const QString& symbol = SYMBOL);
    QString className() const override { return QStringLiteral("PercentLoader"); }

    void resetDisplay();
    void closeLoader();

protected:
    void finish() override;
    virtual void updateDisplay();
    void progress(qint64 bytesLoaded, qint64 bytesTotal) override;
};

} // namespace fenmark
