#pragma once
#include "toolkit/components/BaseSprite.h"

namespace fenmark {

// A horizontal bar whose width springs to each new value: every change cancels the movement in
// progress, waits, then moves the whole bar's width to the target with an elastic ease-out.
// Through these operations its width stays within _MIN_WIDTH and _MAX_WIDTH.
class BouncyBar : public BaseSprite {
public:
    static constexpr double _MIN_WIDTH = 4;
    static constexpr double _MAX_WIDTH = 220;
    static constexpr double WAIT_SEC = 1.0;     // before every movement, on top of the caller's delay
    static constexpr double DURATION_SEC = 1.2;

    BouncyBar();
    ~BouncyBar() override;
    QString className() const override { return QStringLiteral("BouncyBar"); }

    // ratio in [0, 1] (held there; not a number counts as 0); delay in seconds.
    void setRatio(double ratio, double delay = 0);
    // Springs to width + _MIN_WIDTH, held within the bounds; delay in seconds.
    void setWidth(double width, double delay);
    // The display width itself, at once, as for any display object: a bar that is to spring from
    // nothing is first set to 0 this way. Stops a movement under way.
    void setWidth(double width) override;
    // Tints the whole fill with 0xRRGGBB.
    void setColor(quint32 colour);

    const std::shared_ptr<rt::MovieClip>& bg() const { return bg_; }
    const std::shared_ptr<rt::MovieClip>& statBarInner() const { return statBarInner_; }

protected:
    void runOnLoad() override;
    void runOnUnload() override;

private:
    static inline const QString TWEEN_KEY = QStringLiteral("width");
    void tweenTo(double target, double delay);
    // Writes the display width itself, past the springing setter.
    void setDisplayWidth(double w) { BaseSprite::setWidth(w); }

    std::shared_ptr<rt::MovieClip> bg_;
    std::shared_ptr<rt::MovieClip> statBarInner_;
};

} // namespace fenmark
