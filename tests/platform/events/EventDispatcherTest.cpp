/*
 * Checks how a dispatcher picks, orders and calls its listeners, and what survives when objects go
 * away during a dispatch. Most handlers append a tag to a local log, and comparing that log with
 * an expected list checks both who ran and in what order. Each dispatch gets a fresh Event, so no
 * propagation state carries over from an earlier one. The phase cases send one event through a
 * stage, outer, target tree, and the last tests release an owner inside a handler and read flags
 * that live outside the dying object.
 */
#include "platform/events/EventDispatcher.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rt;
using Log = std::vector<std::string>;

namespace {

const QString PING = QStringLiteral("ping");

// Appends its tag plus the method name to a log it does not own, so the log must outlive the
// listener. Two methods and a per-instance tag let one log tell owner and method apart.
class Listener : public Object {
public:
    explicit Listener(Log *log, std::string tag = "L") : log_(log), tag_(std::move(tag)) {}
    void onA(Event &) { log_->push_back(tag_ + ".a"); }
    void onB(Event &) { log_->push_back(tag_ + ".b"); }

private:
    Log *log_;
    std::string tag_;
};

// Sets a flag from its destructor so a test can see exactly when it died.
class Doomed : public EventDispatcher {
public:
    // The flag is written from the destructor, so it has to be declared before the pointer that
    // owns this object.
    explicit Doomed(bool *destroyed) : destroyed_(destroyed) {}
    ~Doomed() override { *destroyed_ = true; }
    // Handlers increment this through a raw pointer, which makes them write into the object's own
    // memory after its owner has let go.
    int touched = 0;

private:
    bool *destroyed_;
};

class DoomedListener : public Object {
public:
    // self is the address of the test's own shared_ptr variable, not a copy of it. A copy would
    // hold another reference, and the reset in onPing would then release nothing.
    DoomedListener(bool *destroyed, bool *aliveInside, std::shared_ptr<DoomedListener> *self)
        : destroyed_(destroyed), aliveInside_(aliveInside), self_(self) {}
    ~DoomedListener() override { *destroyed_ = true; }
    void onPing(Event &) {
        self_->reset(); // the last owner lets go from inside the handler
        ++calls;        // touches a member after the release
        *aliveInside_ = !*destroyed_ && calls == 1;
    }
    int calls = 0;

private:
    bool *destroyed_;
    bool *aliveInside_;
    std::shared_ptr<DoomedListener> *self_;
};

} // namespace

TEST(EventDispatcher, SameOwnerAndMethodCountOnceOtherwiseSeparate) {
    Log log;
    Listener l(&log);
    EventDispatcher d;
    // The method pointer is part of the registration's identity along with the owner, which is why
    // onA and onB on the same listener both count.
    d.addEventListener(PING, &l, &Listener::onA);
    d.addEventListener(PING, &l, &Listener::onA); // same identity
    d.addEventListener(PING, &l, &Listener::onB); // other method
    Listener other(&log, "M");
    d.addEventListener(PING, &other, &Listener::onA); // other owner
    EXPECT_TRUE(d.hasListener(PING, &l, &Listener::onA));
    EXPECT_FALSE(d.hasListener(PING, &l, &Listener::onA, true)); // capture is a separate registration

    Event e(PING);
    d.dispatchEvent(e);
    // The repeated onA yields a single "L.a"; the other entries follow registration order.
    EXPECT_EQ(log, (Log{"L.a", "L.b", "M.a"}));

    log.clear();
    d.removeEventListener(PING, &l, &Listener::onA);
    Event e2(PING);
    d.dispatchEvent(e2);
    EXPECT_EQ(log, (Log{"L.b", "M.a"}));
    EXPECT_FALSE(d.hasListener(PING, &l, &Listener::onA));
}

TEST(EventDispatcher, KeyedAndFreeHandlers) {
    Log log;
    Listener owner(&log);
    EventDispatcher d;
    d.addEventListener(PING, &owner, "k", [&](Event &) { log.push_back("k1"); });
    d.addEventListener(PING, &owner, "k", [&](Event &) { log.push_back("k2"); }); // same key: ignored
    // A handler without an owner or key can't be named again later, so the returned id is what
    // removes it.
    auto id = d.addEventListener(PING, [&](Event &) { log.push_back("free"); });
    Event e(PING);
    d.dispatchEvent(e);
    EXPECT_EQ(log, (Log{"k1", "free"}));

    log.clear();
    d.removeEventListener(id);
    d.removeEventListener(PING, &owner, "k");
    // This holds only when both removals worked: one by id, the other by owner and key.
    EXPECT_FALSE(d.hasEventListener(PING));
    Event e2(PING);
    d.dispatchEvent(e2);
    EXPECT_TRUE(log.empty());
}

TEST(EventDispatcher, ListenersDieWithTheirOwner) {
    Log log;
    EventDispatcher d;
    {
        auto shared = std::make_shared<Listener>(&log, "S");
        // Registering through the raw pointer must not extend the owner's life: the listener is
        // expected to be gone once this block ends, although the dispatcher lives on.
        d.addEventListener(PING, shared.get(), &Listener::onA);
        Listener onStack(&log, "T");
        d.addEventListener(PING, &onStack, &Listener::onB);
        d.addEventListener(PING, &onStack, "lambda", [&](Event &) { log.push_back("T.lambda"); });
        EXPECT_TRUE(d.hasEventListener(PING));
    } // both owners gone
    EXPECT_FALSE(d.hasEventListener(PING));
    Event e(PING);
    d.dispatchEvent(e); // no call reaches a destroyed owner (ASan would catch a use after free)
    EXPECT_TRUE(log.empty());

    // A new owner that may reuse the address registers afresh.
    auto again = std::make_shared<Listener>(&log, "N");
    d.addEventListener(PING, again.get(), &Listener::onA);
    Event e2(PING);
    d.dispatchEvent(e2);
    EXPECT_EQ(log, (Log{"N.a"}));
}

TEST(EventDispatcher, ChangesToListenersDuringDispatch) {
    Log log;
    EventDispatcher d;
    // Declared ahead of the first handler because that lambda captures it by reference. The real
    // id is assigned below, before anything is dispatched.
    EventDispatcher::ListenerId second = 0;
    bool addedLate = false;
    d.addEventListener(PING, [&](Event &) {
        log.push_back("first");
        d.removeEventListener(second); // removed before its turn: skipped now
        // The first handler runs in both dispatches, so without this guard a second "late"
        // listener would be registered.
        if (!addedLate) {
            addedLate = true;
            d.addEventListener(PING, [&](Event &) { log.push_back("late"); }); // waits for the next event
        }
    });
    second = d.addEventListener(PING, [&](Event &) { log.push_back("second"); });
    d.addEventListener(PING, [&](Event &) { log.push_back("third"); });

    Event e(PING);
    d.dispatchEvent(e);
    EXPECT_EQ(log, (Log{"first", "third"}));
    log.clear();
    Event e2(PING);
    d.dispatchEvent(e2);
    // In this dispatch the first handler removes an id that is already gone, which must be
    // harmless, and "late" now runs after "third" because it was registered last.
    EXPECT_EQ(log, (Log{"first", "third", "late"}));
}

TEST(EventDispatcher, HandlerRemovingItselfAndOthersOfItsOwner) {
    Log log;
    Listener owner(&log);
    EventDispatcher d;
    // Removing by owner drops the running handler and the pending "next" together. Hence "next" is
    // skipped in the first dispatch and the second finds nothing to call, leaving one "self".
    d.addEventListener(PING, &owner, "self", [&](Event &) {
        log.push_back("self");
        d.removeListenersOf(&owner);
    });
    d.addEventListener(PING, &owner, "next", [&](Event &) { log.push_back("next"); });
    Event e(PING);
    d.dispatchEvent(e);
    Event e2(PING);
    d.dispatchEvent(e2);
    EXPECT_EQ(log, (Log{"self"}));
}

TEST(EventDispatcher, PriorityFirstThenRegistrationOrder) {
    Log log;
    EventDispatcher d;
    d.addEventListener(PING, [&](Event &) { log.push_back("p0-a"); });
    // The trailing arguments are the capture flag and the priority. With priority 5 this listener
    // runs first although it was registered second.
    d.addEventListener(
        PING, [&](Event &) { log.push_back("p5"); }, false, 5);
    d.addEventListener(PING, [&](Event &) { log.push_back("p0-b"); });
    Event e(PING);
    d.dispatchEvent(e);
    EXPECT_EQ(log, (Log{"p5", "p0-a", "p0-b"}));
}

// ---- phases through the display tree ----

namespace {

// One row of the phase table. stopAt is compared with a listener's tag plus its number, such as
// "outer1", and immediate picks which stop call that listener makes.
struct PhaseCase {
    const char *name;
    std::string stopAt; // a tag from the log below, or empty
    bool immediate;
    bool bubbles;
    Log expected;
};

class PhaseTest : public ::testing::TestWithParam<PhaseCase> {};

} // namespace

TEST_P(PhaseTest, CaptureTargetBubble) {
    const PhaseCase &c = GetParam();
    auto stage = std::make_shared<Stage>(100, 100);
    auto outer = std::make_shared<Sprite>();
    auto target = std::make_shared<Sprite>();
    stage->addChild(outer);
    outer->addChild(target);

    Log log;
    // Registers two listeners per node and phase, since one alone could not show the difference
    // between the two stop calls: a plain stop at "outer1" still lets "outer2" run, an immediate
    // one does not. The tag and phase are captured by value because they end before the dispatch;
    // the dispatcher, log and target outlive it.
    auto listen = [&](EventDispatcher &d, const std::string &tag, bool capture, Event::Phase phase) {
        for (int n = 1; n <= 2; ++n) {
            std::string t = tag + std::to_string(n);
            d.addEventListener(
                PING,
                [&, t, phase](Event &e) {
                    EXPECT_EQ(e.eventPhase(), phase) << t;
                    EXPECT_EQ(e.currentTarget(), &d) << t;
                    EXPECT_EQ(e.target(), target.get()) << t;
                    log.push_back(t);
                    if (t == c.stopAt)
                        c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
                },
                capture);
        }
    };
    listen(*stage, "stageCap", true, Event::CAPTURING_PHASE);
    listen(*outer, "outerCap", true, Event::CAPTURING_PHASE);
    // If these did run, "targetCap1" would land in the log and fail the comparison, as no expected
    // list contains it.
    listen(*target, "targetCap", true, Event::AT_TARGET); // capture listeners do not run on the target
    listen(*target, "target", false, Event::AT_TARGET);
    listen(*outer, "outer", false, Event::BUBBLING_PHASE);
    listen(*stage, "stage", false, Event::BUBBLING_PHASE);

    Event e(PING, c.bubbles);
    target->dispatchEvent(e);
    EXPECT_EQ(log, c.expected);
    // The phase is back to NONE after the dispatch, including in the cases where propagation was
    // stopped early.
    EXPECT_EQ(e.eventPhase(), Event::NONE);
}

// Stopping lets the current node finish, stopping immediately ends at the current listener. For
// "outerCap1" that means four entries against three, and in both cases the target is never
// reached.
INSTANTIATE_TEST_SUITE_P(
    Phases, PhaseTest,
    ::testing::Values(
        PhaseCase{"Full",
                  "",
                  false,
                  true,
                  {"stageCap1", "stageCap2", "outerCap1", "outerCap2", "target1", "target2", "outer1",
                   "outer2", "stage1", "stage2"}},
        PhaseCase{"NoBubbles",
                  "",
                  false,
                  false,
                  {"stageCap1", "stageCap2", "outerCap1", "outerCap2", "target1", "target2"}},
        PhaseCase{
            "StopInCapture", "outerCap1", false, true, {"stageCap1", "stageCap2", "outerCap1", "outerCap2"}},
        PhaseCase{"StopImmediateInCapture", "outerCap1", true, true, {"stageCap1", "stageCap2", "outerCap1"}},
        PhaseCase{"StopAtTarget",
                  "target1",
                  false,
                  true,
                  {"stageCap1", "stageCap2", "outerCap1", "outerCap2", "target1", "target2"}},
        PhaseCase{
            "StopInBubble",
            "outer1",
            false,
            true,
            {"stageCap1", "stageCap2", "outerCap1", "outerCap2", "target1", "target2", "outer1", "outer2"}},
        PhaseCase{"StopImmediateInBubble",
                  "outer1",
                  true,
                  true,
                  {"stageCap1", "stageCap2", "outerCap1", "outerCap2", "target1", "target2", "outer1"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- destruction from inside a handler ----

TEST(EventDispatcher, DispatcherReleasedInsideItsOwnHandlerDiesAfterIt) {
    bool destroyed = false;
    auto d = std::make_shared<Doomed>(&destroyed);
    // The dispatch and the handlers go through this pointer because d is already null once the
    // first handler has run.
    Doomed *raw = d.get();
    bool aliveInside = false;
    d->addEventListener(PING, [&](Event &e) {
        d.reset();
        aliveInside = !destroyed;
        ++raw->touched; // safe only if destruction waits
        EXPECT_EQ(e.currentTarget(), raw);
    });
    d->addEventListener(PING, [&](Event &) { ++raw->touched; }); // later listeners still run
    Event e(PING);
    raw->dispatchEvent(e);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
}

TEST(EventDispatcher, ListenerOwnerReleasedInsideItsHandlerDiesAfterIt) {
    bool destroyed = false, aliveInside = false;
    std::shared_ptr<DoomedListener> owner;
    // The pointer is declared empty first so that its address can be handed to the constructor of
    // the object it will own.
    owner = std::make_shared<DoomedListener>(&destroyed, &aliveInside, &owner);
    EventDispatcher d;
    d.addEventListener(PING, owner.get(), &DoomedListener::onPing);
    Event e(PING);
    d.dispatchEvent(e);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(d.hasEventListener(PING));
}

TEST(EventDispatcher, DisplayObjectRemovedAndReleasedFromItsHandler) {
    struct Node : Sprite {
        bool *destroyed;
        explicit Node(bool *d) : destroyed(d) {}
        ~Node() override { *destroyed = true; }
    };
    bool destroyed = false;
    auto stage = std::make_shared<Stage>(100, 100);
    auto node = std::make_shared<Node>(&destroyed);
    Node *raw = node.get();
    stage->addChild(node);
    Log log;
    raw->addEventListener(PING, [&](Event &) {
        // Both the stage's hold and the test's pointer have to go, otherwise the node would still
        // have an owner and the check inside the handler would prove nothing.
        stage->removeChild(raw);
        node.reset();
        log.push_back(destroyed ? "dead inside" : "alive inside");
        log.push_back(raw->stage() ? "on stage" : "off stage");
    });
    // The bubbling phase still reaches the old parent chain captured at dispatch.
    stage->addEventListener(PING, [&](Event &) { log.push_back("stage heard"); });
    // The event must bubble, or the stage's non-capture listener would not hear it.
    Event e(PING, true);
    raw->dispatchEvent(e);
    EXPECT_EQ(log, (Log{"alive inside", "off stage", "stage heard"}));
    EXPECT_TRUE(destroyed);
}
