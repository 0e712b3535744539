#include "app/components/BouncyBar.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace fenmark {

BouncyBar::BouncyBar() {
    Library::instance().adopt(QStringLiteral("BouncyBar"), *this);
    bg_ = child<rt::MovieClip>(QStringLiteral("bg"));
    statBarInner_ = child<rt::MovieClip>(QStringLiteral("statBarInner"));
}

BouncyBar::~BouncyBar() = default;

void BouncyBar::setRatio(double ratio, double delay) {
    // A ratio of nothing to nothing (0 / 0) shows the empty bar.
    if (std::isnan(ratio))
        ratio = 0;
    ratio = std::clamp(ratio, 0.0, 1.0);
    tweenTo(_MIN_WIDTH + (_MAX_WIDTH - _MIN_WIDTH) * ratio, delay);
}

void BouncyBar::setWidth(double width, double delay) {
    if (std::isnan(width))
        width = 0;
    tweenTo(std::clamp(width + _MIN_WIDTH, _MIN_WIDTH, _MAX_WIDTH), delay);
}

void BouncyBar::setWidth(double width) {
    rt::Platform::current().tweens().killValueTweens(this, TWEEN_KEY);
    setDisplayWidth(width);
}

void BouncyBar::setColor(quint32 colour) {
    if (!statBarInner_)
        return;
    rt::ColorTransform c = statBarInner_->colorTransform();
    c.setColor(colour & 0xFFFFFF);
    statBarInner_->setColorTransform(c);
}

void BouncyBar::tweenTo(double target, double delay) {
    if (!std::isfinite(delay) || delay < 0)
        delay = 0;
    auto& tweens = rt::Platform::current().tweens();
    tweens.killValueTweens(this, TWEEN_KEY);
    rt::ValueTweenVars vars;
    vars.to = target;
    vars.key = TWEEN_KEY;
    vars.delaySec = delay + WAIT_SEC;
    vars.ease = rt::Ease::OutElastic;
    // A value tween, because the width setter of the bar is the springing one.
    tweens.tweenValue(
        this, [this] { return width(); }, [this](double w) { setDisplayWidth(w); }, DURATION_SEC,
        std::move(vars));
}

void BouncyBar::runOnLoad() {
    BaseSprite::runOnLoad();
    // Like any direct set, this stops a movement under way; one still waiting starts from here.
    auto& tweens = rt::Platform::current().tweens();
    if (tweens.isTweeningValue(this, TWEEN_KEY))
        tweens.killValueTweens(this, TWEEN_KEY);
    setDisplayWidth(_MIN_WIDTH + (_MAX_WIDTH - _MIN_WIDTH) / 2);
}

void BouncyBar::runOnUnload() { BaseSprite::runOnUnload(); }

} // namespace fenmark
