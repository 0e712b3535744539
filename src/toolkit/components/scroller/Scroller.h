#pragma once
#include "toolkit/components/scroller/ScrollerCore.h"

#include <optional>

namespace fenmark {

// The vertical touch scroller of every list screen (the horizontal axis can be switched on too).
// It also carries the tap test of list rows: the owner stores the content's y at a row's press in
// oldY and asks checkClick at its release.
//
// Use: build the content at (0, 0), make the scroller with the viewport size, place it, add it to
// a parent on the stage (set-up happens then); when the page is cleared call remove() and drop it.
class Scroller : public ScrollerCore {
public:
    // Pixels the content may travel under a tap.
    static constexpr double TAP_SLOP = 5;

    Scroller(rt::DisplayObjectPtr content, double widthView, double heightView);
    QString className() const override { return QStringLiteral("Scroller"); }

    // NaN until an owner wrote it.
    double oldY() const;
    void setOldY(double y) { _oldY = y; }
    bool hasOldY() const { return _oldY.has_value(); }
    // True when the content moved less than 5 pixels since oldY was stored: the release is a tap.
    bool checkClick() const;

    // Toggles the per-frame step (glide, spring back, bar fading, finger sampling); dragging by
    // finger goes on. A glide under way resumes with the speed it had.
    void pauseScroller() { _paused = !_paused; }
    bool paused() const { return _paused; }

    // Takes the bar layers out; as every removal inside the scroller does, this stops it.
    void checkRemove() { removeBars(); }
    // Stops the scroller for good, including a gesture in progress.
    void remove() { stop(); }

private:
    std::optional<double> _oldY;
};

} // namespace fenmark
