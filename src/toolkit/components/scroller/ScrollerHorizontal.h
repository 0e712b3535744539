#pragma once
#include "toolkit/components/scroller/ScrollerCore.h"

namespace fenmark {

// The leaner twin for wide grids: both axes on by default and a 10-pixel drag threshold, so a
// tap on a cell does not nudge the grid. It stops only when it or something inside it is removed.
class ScrollerHorizontal : public ScrollerCore {
public:
    ScrollerHorizontal(rt::DisplayObjectPtr content, double widthView, double heightView);
    QString className() const override { return QStringLiteral("ScrollerHorizontal"); }
};

} // namespace fenmark
