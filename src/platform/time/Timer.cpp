/*
 * Turns a repeating scheduler task into timer events, where a nonzero task_ marks the timer as
 * running and count_ survives stop() but not reset().
 */
#include "platform/time/Timer.h"
#include "platform/Platform.h"

#include <cmath>

namespace rt {

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeat_(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::setDelay(double ms) {
    delay_ = ms;
    if (running()) {
        stop();
        start();
    }
}

void Timer::start() {
    if (running())
        return;
    // Truncated to whole milliseconds, at least 1: 16.7 gives 16, while 0.4, NaN and infinity give
    // 1.
    qint64 ms = std::isfinite(delay_) ? std::max<qint64>(1, qint64(delay_)) : 1;
    task_ = Platform::current().scheduler().callEvery(ms, [this] { fire(); }, this);
}

void Timer::stop() {
    if (!task_)
        return;
    if (auto* p = Platform::currentOrNull())
        p->scheduler().cancel(task_);
    task_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::fire() {
    ++count_;
    bool done = repeat_ > 0 && count_ >= repeat_;
    // Stopped before dispatching, so listeners of the last tick already see running() false.
    if (done)
        stop();
    const LifeWatch life = watchLife();
    TimerEvent e(TimerEvent::TIMER);
    dispatchEvent(e);
    if (done && !life.gone()) {
        TimerEvent c(TimerEvent::TIMER_COMPLETE);
        dispatchEvent(c);
    }
}

} // namespace rt
