#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/time/Scheduler.h"

namespace rt {

// A timer object: "timer" every delay ms, "timerComplete" after repeatCount ticks (0: forever).
class Timer : public EventDispatcher {
public:
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    double delay() const { return delay_; }
    void setDelay(double ms);
    int repeatCount() const { return repeat_; }
    void setRepeatCount(int n) { repeat_ = n; }
    int currentCount() const { return count_; }
    bool running() const { return task_ != 0; }

    void start();
    void stop();
    void reset(); // stops and sets the count back to 0

private:
    void fire();
    double delay_;
    int repeat_;
    int count_ = 0;
    Scheduler::TaskId task_ = 0;
};

} // namespace rt
