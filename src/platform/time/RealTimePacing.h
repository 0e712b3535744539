#pragma once
#include "platform/Platform.h"

namespace rt {

// One holder's request that the app's clock keep to real time (Scheduler::beginRealTimePacing):
// set on and off as often as the holder likes, it is counted once, and let go of when it is.
class RealTimePacing {
public:
    RealTimePacing() = default;
    ~RealTimePacing() { set(false); }
    RealTimePacing(const RealTimePacing&) = delete;
    RealTimePacing& operator=(const RealTimePacing&) = delete;

    void set(bool on) {
        if (on == on_)
            return;
        on_ = on;
        if (auto* p = Platform::currentOrNull())
            on ? p->scheduler().beginRealTimePacing() : p->scheduler().endRealTimePacing();
    }
    bool on() const { return on_; }

private:
    bool on_ = false;
};

} // namespace rt
