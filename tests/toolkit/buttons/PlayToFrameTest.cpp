/*
 * Drives a frame-by-frame clip player, and the buttons built on it, by stepping the fixture's
 * frames one at a time. Reports counts the player's events, while the button tests also count
 * COMPLETE events from the button itself. Pointer moves on the stage or direct calls start a
 * playback, and the frame number after a known count of steps shows where it went. Arrival takes
 * one frame more than the steps themselves, which is why many waits are one longer than the
 * distance.
 */
#include "toolkit/loader/LoaderTestSupport.h"

#include "art/Library.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "toolkit/components/buttons/PTFButtonIcon.h"
#include "toolkit/components/buttons/PlayToFrameEvent.h"

#include <limits>

using namespace fenmark;
using fenmark::testing::LoaderFixture;

namespace {

// Counts what a player reports.
struct Reports {
    // The listeners keep the address of this object, so it must stay in place while the dispatcher
    // can still report.
    int start = 0, change = 0, finish = 0, cancel = 0;
    void attach(rt::EventDispatcher& d) {
        d.addEventListener(PlayToFrameEvent::START, [this](rt::Event&) { ++start; });
        d.addEventListener(PlayToFrameEvent::CHANGE, [this](rt::Event&) { ++change; });
        d.addEventListener(PlayToFrameEvent::FINISH, [this](rt::Event&) { ++finish; });
        d.addEventListener(PlayToFrameEvent::CANCEL, [this](rt::Event&) { ++cancel; });
    }
};

// Stops the clip on its starting frame, so later movement comes from the player under test and not
// from the clip's own playback.
std::shared_ptr<rt::MovieClip> clip(int frames, int at = 1) {
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(frames);
    c->gotoAndStop(at);
    return c;
}

class PlayToFrameTest : public LoaderFixture {};

TEST_F(PlayToFrameTest, ForwardsArrivalIsReportedOneFrameAfterTheLastStep) {
    auto c = clip(10);
    PlayToFrame ptf(c.get());
    Reports r;
    r.attach(ptf);
    ptf.run(10);
    EXPECT_EQ(r.start, 1);
    EXPECT_EQ(ptf.direction(), 1);
    // Nine steps lead from frame 1 to frame 10, each with one CHANGE. FINISH needs a tenth frame,
    // which brings no further CHANGE.
    frames(9);
    EXPECT_EQ(c->currentFrame(), 10);
    EXPECT_EQ(r.change, 9);
    EXPECT_EQ(r.finish, 0);
    frame();
    EXPECT_EQ(r.finish, 1);
    EXPECT_EQ(r.change, 9);
    frames(5); // idle again: nothing moves, nothing is reported
    EXPECT_EQ(c->currentFrame(), 10);
    EXPECT_EQ(r.change, 9);
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(PlayToFrameTest, BackwardsWrapsFromFirstToLastFrame) {
    auto c = clip(10, 3);
    PlayToFrame ptf(c.get());
    Reports r;
    r.attach(ptf);
    std::vector<int> seen;
    ptf.addEventListener(PlayToFrameEvent::CHANGE, [&](rt::Event&) { seen.push_back(c->currentFrame()); });
    // The sign gives the direction and the size gives the frame, so this runs backwards from 3 to
    // 8. Five steps pass through 2, 1, 10, 9 and 8, the sixth frame reports the finish and the
    // seventh is idle.
    ptf.run(-8);
    EXPECT_EQ(ptf.direction(), -1);
    frames(7);
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 10, 9, 8}));
    EXPECT_EQ(r.finish, 1);
}

TEST_F(PlayToFrameTest, UnreachableDestinationsCycleUntilHold) {
    // Frame 0 does not exist and 15 lies beyond the last of 10 frames, so neither is ever reached.
    for (double d : {0.0, 15.0}) {
        SCOPED_TRACE(d);
        auto c = clip(10);
        PlayToFrame ptf(c.get());
        Reports r;
        r.attach(ptf);
        ptf.run(d);
        frames(25);
        // 25 steps from frame 1 are two full rounds of 10 and 5 more, which ends on frame 6.
        EXPECT_EQ(c->currentFrame(), 6);
        EXPECT_EQ(r.change, 25);
        EXPECT_EQ(r.finish, 0);
        ptf.hold();
        EXPECT_EQ(r.cancel, 1);
        frames(3);
        EXPECT_EQ(c->currentFrame(), 6);
    }
}

TEST_F(PlayToFrameTest, RunWithoutDestinationOrTargetFinishesAtOnce) {
    auto c = clip(10, 4);
    PlayToFrame ptf(c.get());
    Reports r;
    r.attach(ptf);
    EXPECT_EQ(ptf.direction(), 0);
    // NaN stands for no destination: FINISH comes inside the call, without START, and the clip
    // stays on frame 4.
    ptf.run(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(r.finish, 1);
    EXPECT_EQ(r.start, 0);
    EXPECT_TRUE(p.log().contains("PlayToFrame exception. Destonation frame is not set."));
    frames(3);
    EXPECT_EQ(c->currentFrame(), 4);
    EXPECT_EQ(r.change, 0);

    PlayToFrame lone;
    Reports lr;
    lr.attach(lone);
    lone.run(5);
    EXPECT_EQ(lr.finish, 1);
}

TEST_F(PlayToFrameTest, ReplacingTheTargetDetachesTheOldClip) {
    auto a = clip(10);
    auto b = clip(10);
    PlayToFrame ptf(a.get());
    // Destination 0 keeps the run going for good, so only the change of target can stop the clip
    // at frame 3.
    ptf.run(0);
    frames(2);
    ptf.setTarget(b.get());
    frames(3);
    EXPECT_EQ(a->currentFrame(), 3);
    // The new clip does not take over the run; it would need a run of its own.
    EXPECT_EQ(b->currentFrame(), 1);
    // A target that dies ends the playback instead of reaching freed memory.
    auto d = clip(10);
    PlayToFrame ptf2(d.get());
    ptf2.run(0);
    d.reset();
    frames(2);
    EXPECT_EQ(ptf2.target(), nullptr);
}

// A 10-frame button with a 40x40 hit area.
std::shared_ptr<PTFButton> button() {
    auto b = std::make_shared<PTFButton>();
    b->setTotalFrames(10);
    // The filled square is what the pointer hits: (20, 20) lies inside it and (200, 200) outside.
    b->graphics().beginFill(0x000000);
    b->graphics().drawRect(0, 0, 40, 40);
    b->graphics().endFill();
    return b;
}

class PTFButtonTest : public LoaderFixture {
protected:
    rt::Stage& stage = p.stage();
    int completes = 0;
    void count(rt::EventDispatcher& d) {
        d.addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { ++completes; });
    }
};

TEST_F(PTFButtonTest, RollOverPlaysInAndRollOutPlaysBack) {
    auto b = button();
    stage.addChild(b);
    count(*b);
    Reports r;
    r.attach(b->player());
    stage.pointerMove(20, 20);
    frames(9);
    EXPECT_EQ(b->currentFrame(), 10);
    EXPECT_EQ(r.change, 9);
    EXPECT_EQ(completes, 0);
    frame();
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(b->isIn());

    stage.pointerMove(200, 200);
    // Four steps back from frame 10 give frame 6, still short of the first frame, so no completion
    // is counted for this interrupted way out.
    frames(4);
    EXPECT_EQ(b->currentFrame(), 6);
    // Back over it mid-way: the animation restarts from the first frame.
    stage.pointerMove(20, 20);
    // The jump to frame 1 happens within the pointer move, before another frame passes. The next
    // ten frames are nine steps and the arrival.
    EXPECT_EQ(b->currentFrame(), 1);
    frames(10);
    EXPECT_EQ(completes, 2);
    stage.pointerMove(200, 200);
    frames(10);
    EXPECT_TRUE(b->isOut());
    EXPECT_EQ(completes, 3);
}

TEST_F(PTFButtonTest, PlayOutOnFirstFrameCompletesNextFrameWithoutMoving) {
    auto b = button();
    count(*b);
    Reports r;
    r.attach(b->player());
    // The button already rests on its first frame, yet completion still waits for the next frame
    // instead of coming inside the call.
    b->playOut();
    EXPECT_EQ(completes, 0);
    frame();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(r.change, 0);
    // Skipping jumps and completes at once.
    b->playIn(true);
    EXPECT_TRUE(b->isIn());
    EXPECT_EQ(completes, 2);
    b->playOut(true);
    EXPECT_TRUE(b->isOut());
    EXPECT_EQ(completes, 3);
}

TEST_F(PTFButtonTest, AnimatesOnlyWhileOnStage) {
    auto b = button();
    stage.addChild(b);
    // Joining and leaving first shows that the departure really ends the reaction to the pointer,
    // not just that it had never begun.
    stage.removeChild(b);
    rt::MouseEvent over(rt::MouseEvent::ROLL_OVER, false, 5, 5);
    b->dispatchEvent(over);
    frames(3);
    EXPECT_EQ(b->currentFrame(), 1);
    stage.addChild(b);
    b->dispatchEvent(over);
    frames(3);
    EXPECT_EQ(b->currentFrame(), 4);
}

TEST_F(PTFButtonTest, DisabledButtonIsDimmedAndIgnoresThePointer) {
    auto b = button();
    stage.addChild(b);
    EXPECT_TRUE(b->getEnabled());
    EXPECT_EQ(b->alpha(), 1.0);
    b->setEnabled(false);
    EXPECT_FALSE(b->getEnabled());
    EXPECT_FALSE(b->tabEnabled());
    EXPECT_DOUBLE_EQ(b->alpha(), 0.4);
    stage.pointerMove(20, 20);
    frames(3);
    EXPECT_EQ(b->currentFrame(), 1);
    // Turning the option off does not undo dimming already applied. It is turned on again before
    // enabling, and enabling then restores full alpha.
    b->setAlphaOnDisabled(false);
    EXPECT_DOUBLE_EQ(b->alpha(), 0.4);
    b->setAlphaOnDisabled(true);
    b->setEnabled(true);
    EXPECT_EQ(b->alpha(), 1.0);
    EXPECT_TRUE(b->tabEnabled());
    EXPECT_FALSE(b->mouseChildren());
    EXPECT_TRUE(b->useHandCursor());
}

TEST_F(PTFButtonTest, ClickPlaysOutWhenAsked) {
    auto b = button();
    stage.addChild(b);
    stage.pointerMove(20, 20);
    // Nine steps, the arrival and two idle frames, so the button is fully in before the click.
    frames(12);
    ASSERT_TRUE(b->isIn());
    stage.pointerDown(20, 20);
    stage.pointerUp(20, 20);
    frames(3);
    EXPECT_TRUE(b->isIn()); // off by default
    b->setRollOutOnClick(true);
    stage.pointerDown(20, 20);
    stage.pointerUp(20, 20);
    frames(3);
    // Three steps back from frame 10.
    EXPECT_EQ(b->currentFrame(), 7);
}

TEST_F(PTFButtonTest, CleanUpEndsCompletionReports) {
    auto b = button();
    count(*b);
    b->playIn();
    b->cleanUp();
    // Longer than the ten frames a full way in would need, so a completion still on its way would
    // show up here.
    frames(12);
    EXPECT_EQ(completes, 0);
}

TEST_F(PTFButtonTest, IconShowsOffThenOnPicture) {
    Library::instance().registerSymbol("TestPTFButtonIcon", [](rt::MovieClip& into) {
        into.setTotalFrames(5);
        auto icon = std::make_shared<rt::MovieClip>();
        icon->setName("icon");
        icon->setTotalFrames(2);
        // Left on frame 2 on purpose: the later check for frame 1 can pass only if the button sets
        // the off picture itself.
        icon->gotoAndStop(2);
        into.addChild(icon);
    });
    PTFButtonIcon b("TestPTFButtonIcon");
    auto icon = b.child<rt::MovieClip>("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(b.totalFrames(), 5);
    EXPECT_EQ(icon->currentFrame(), 1);
    b.setState(true);
    EXPECT_EQ(icon->currentFrame(), 2);
    b.setState(false);
    EXPECT_EQ(icon->currentFrame(), 1);
}

} // namespace
