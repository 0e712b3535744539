// Objects destroyed from inside their own dispatch or timer callback: the runtime stops touching
// them at once. Run under the sanitizer build, these also catch any read of the freed object.
#include "platform/Platform.h"
#include "platform/events/EventDispatcher.h"
#include "platform/time/Timer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace rt;
using Log = std::vector<std::string>;

namespace {

// A page that owns its timer by value, as the countdown panels do.
class Page : public Object {
public:
    explicit Page(Log& log) : log_(log), timer(1000, 1) {
        timer.addEventListener(TimerEvent::TIMER, this, "tick", [this](Event&) { onTick(); });
        timer.addEventListener(TimerEvent::TIMER_COMPLETE, this, "done", [this](Event&) { log_.push_back("complete"); });
    }
    ~Page() override { log_.push_back("page gone"); }
    std::function<void()> onTickDrop;
    Log& log_;
    Timer timer;

private:
    void onTick() {
        log_.push_back("tick");
        if (onTickDrop)
            onTickDrop(); // the page is cleared from its own timer's tick
    }
};

} // namespace

TEST(DestroyedInCallback, PageClearedFromItsOwnTimerTick) {
    Platform platform{Scheduler::Virtual};
    Log log;
    auto page = std::make_shared<Page>(log);
    std::weak_ptr<Page> watch = page;
    page->onTickDrop = [&page] { page.reset(); };
    page->timer.start();
    platform.scheduler().advance(5000);
    EXPECT_TRUE(watch.expired());
    // Nothing of the page or its timer runs after it went: no completion from a freed timer.
    EXPECT_EQ(log, (Log{"tick", "page gone"}));
}

TEST(DestroyedInCallback, DispatcherDestroyedByItsFirstListenerRunsNoOther) {
    Platform platform{Scheduler::Virtual};
    Log log;
    struct Holder {
        std::unique_ptr<EventDispatcher> d = std::make_unique<EventDispatcher>();
    } h;
    h.d->addEventListener("change", [&](Event&) {
        log.push_back("first");
        h.d.reset();
    });
    h.d->addEventListener("change", [&](Event&) { log.push_back("second"); });
    Event e("change");
    h.d->dispatchEvent(e);
    EXPECT_EQ(h.d, nullptr);
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_EQ(e.currentTarget(), nullptr);
}

TEST(DestroyedInCallback, TimerDeletedInItsOwnHandlerIsNotRescheduled) {
    Platform platform{Scheduler::Virtual};
    Log log;
    auto timer = std::make_unique<Timer>(100);
    timer->addEventListener(TimerEvent::TIMER, [&](Event&) {
        log.push_back("tick@" + std::to_string(platform.scheduler().now()));
        timer.reset();
    });
    timer->start();
    platform.scheduler().advance(1000);
    EXPECT_EQ(log, (Log{"tick@100"}));
}
