/*
 * Draws the queue's percentage in its optional children after each progress report. The base class
 * computes the value and dispatches its event first; the display follows.
 */
#include "toolkit/components/loaders/PercentLoader.h"

#include "art/Library.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

namespace fenmark {

PercentLoader::PercentLoader(const QString& symbol) {
    if (!symbol.isEmpty()) {
        Library::instance().adopt(symbol, *this);
    }
    resetDisplay();
}

void PercentLoader::resetDisplay() {
    _perc = 0;
    updateDisplay();
}

void PercentLoader::closeLoader() { close(); }

void PercentLoader::finish() {
    // The base finish() sets the percentage back to 0 without redrawing, so 100 stays visible
    // until the next redraw.
    _perc = 100;
    updateDisplay();
    MultiAssetsPreloader::finish();
}

void PercentLoader::updateDisplay() {
    // Not a number, from an unknown total, is shown as 0.
    if (std::isnan(_perc))
        _perc = 0;
    const int shown = int(std::clamp(std::floor(_perc), 0.0, 100.0));
    if (auto text = child<rt::TextField>(QStringLiteral("percentTxt")))
        text->setText(QString::number(shown));
    if (auto ani = child<rt::MovieClip>(QStringLiteral("percentAni")))
        ani->gotoAndStop(shown + 1);
}

void PercentLoader::progress(qint64 bytesLoaded, qint64 bytesTotal) {
    MultiAssetsPreloader::progress(bytesLoaded, bytesTotal);
    updateDisplay();
}

} // namespace fenmark
