/*
 * Supplies only a style and axis defaults; gestures, glide and bars run in ScrollerCore.
 */
#include "toolkit/components/scroller/ScrollerHorizontal.h"

namespace fenmark {

ScrollerHorizontal::ScrollerHorizontal(rt::DisplayObjectPtr content, double widthView, double heightView)
    : ScrollerCore(std::move(content), widthView, heightView, Style{10, 6, 0x000000}, true, true) {}

} // namespace fenmark
