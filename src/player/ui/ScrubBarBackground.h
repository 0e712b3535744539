#pragma once
#include "platform/display/Sprite.h"

namespace fenmark::player {

// The scrub bar's track art; its margins inset the track inside it.
class ScrubBarBackground : public rt::Sprite {
public:
    ScrubBarBackground();
    QString className() const override { return QStringLiteral("ScrubBarBackground"); }

    double leftMargin() const { return _leftMargin; }
    void setLeftMargin(double v) { _leftMargin = v; }
    double rightMargin() const { return _rightMargin; }
    void setRightMargin(double v) { _rightMargin = v; }

private:
    double _leftMargin = 0;
    double _rightMargin = 0;
};

} // namespace fenmark::player
