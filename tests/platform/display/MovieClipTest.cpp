/*
 * Drives a MovieClip through play, stop and goto calls and checks its playhead, frame scripts and
 * timeline children. Frame ticks come from the tests themselves: each FrameRegistry::broadcast()
 * is one tick, so no timer or event loop is involved. The fixture's scripts append their frame
 * number to a shared vector, which shows which frames were entered and in what order, while
 * frames() reports where the playhead stood after each tick. The last two tests build their own
 * clips, for the single-frame case and for destruction during play.
 */
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rt;

namespace {

// A 5-frame clip: labels "intro" (1), "on" (3), "off" (5); a child "badge" on frames 2-3, "tail" from 4.
class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        clip = std::make_shared<MovieClip>();
        clip->setTotalFrames(5);
        // Added as 3, 1, 5, so that currentLabels()[1] being "on" proves sorting by frame; in
        // insertion order it would be "intro".
        clip->addFrameLabel("on", 3);
        clip->addFrameLabel("intro", 1);
        clip->addFrameLabel("off", 5);
        badge = std::make_shared<Sprite>();
        badge->setName("badge");
        tail = std::make_shared<Sprite>();
        tail->setName("tail");
        clip->addTimelineChild(badge, 2, 3);
        // With no last frame given, the child stays to the end of the clip: frames 4 and 5 here.
        clip->addTimelineChild(tail, 4);
        // The playhead already stands on frame 1, and adding a script there does not run it: the
        // tests expect their first entry to come from the first frame entered later.
        for (int f = 1; f <= 5; ++f)
            clip->addFrameScript(f, [this, f] { scripts.push_back(f); });
    }
    // The playhead is read after each tick, so the starting frame is not in the result: two ticks
    // from frame 1 give {2, 3}.
    std::vector<int> frames(int ticks) {
        std::vector<int> seen;
        for (int i = 0; i < ticks; ++i) {
            FrameRegistry::broadcast();
            seen.push_back(clip->currentFrame());
        }
        return seen;
    }
    MovieClipPtr clip;
    SpritePtr badge, tail;
    std::vector<int> scripts;
};

} // namespace

TEST_F(ClipTest, FramesAreOneBasedAndLabelled) {
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->totalFrames(), 5);
    EXPECT_EQ(clip->currentFrameLabel(), "intro");
    EXPECT_EQ(clip->frameOfLabel("off"), 5);
    // 0 can stand for an unknown label because frame numbers start at 1.
    EXPECT_EQ(clip->frameOfLabel("nope"), 0);
    ASSERT_EQ(clip->currentLabels().size(), 3u);
    EXPECT_EQ(clip->currentLabels()[1].name, "on"); // in frame order
    clip->gotoAndStop(4);
    EXPECT_EQ(clip->currentFrameLabel(), "");
    EXPECT_EQ(clip->currentLabel(), "on"); // the last label at or before the playhead
}

TEST_F(ClipTest, GotoAndStopByNumberAndLabel) {
    struct Step {
        const char *label; // empty: use frame
        int frame;
        int expected;
    } steps[] = {
        {"", 3, 3},   {"off", 0, 5}, {"intro", 0, 1}, {"nope", 0, 1}, // unknown label: nothing happens
        {"", 99, 5},                                                  // past the end: the last frame
        {"", 0, 1},                                                   // before the start: the first
        {"on", 0, 3},
    };
    for (const auto &s : steps) {
        if (*s.label)
            clip->gotoAndStop(QString::fromLatin1(s.label));
        else
            clip->gotoAndStop(s.frame);
        EXPECT_EQ(clip->currentFrame(), s.expected) << s.label << s.frame;
        EXPECT_FALSE(clip->isPlaying());
    }
    // Seven steps leave six entries: the unknown label runs no script, and a clamped jump runs the
    // script of the frame it lands on (99 runs 5, 0 runs 1).
    EXPECT_EQ(scripts, (std::vector<int>{3, 5, 1, 5, 1, 3}));
}

TEST_F(ClipTest, UnknownLabelDoesNotStopAPlayingClip) {
    clip->play();
    clip->gotoAndStop("nope");
    clip->gotoAndPlay("nope");
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(ClipTest, PlayAdvancesOneFramePerTickAndLoops) {
    clip->play();
    EXPECT_EQ(frames(7), (std::vector<int>{2, 3, 4, 5, 1, 2, 3}));
    EXPECT_EQ(scripts, (std::vector<int>{2, 3, 4, 5, 1, 2, 3}));
    clip->stop();
    EXPECT_EQ(frames(2), (std::vector<int>{3, 3}));
    // "off" is the last frame, so the first tick after the jump already wraps to 1.
    clip->gotoAndPlay("off");
    EXPECT_EQ(frames(2), (std::vector<int>{1, 2}));
}

TEST_F(ClipTest, FrameScriptCanStopTheClip) {
    clip->addFrameScript(3, [this] { clip->stop(); });
    clip->play();
    // The stop takes effect before the next tick, so the playhead stays on 3 instead of reaching
    // 4.
    EXPECT_EQ(frames(4), (std::vector<int>{2, 3, 3, 3}));
}

// The clip needs the tick both for its listener and for its playhead; losing the listener must not
// take a playing clip off the tick.
TEST_F(ClipTest, PlayingClipKeepsPlayingWhenItsEnterFrameListenerGoes) {
    int heard = 0;
    auto id = clip->addEventListener(Event::ENTER_FRAME, [&](Event &) { ++heard; });
    clip->play();
    EXPECT_EQ(frames(1), (std::vector<int>{2}));
    clip->removeEventListener(id);
    EXPECT_EQ(frames(2), (std::vector<int>{3, 4}));
    EXPECT_EQ(heard, 1);
}

TEST_F(ClipTest, TimelineChildrenArePresentOnlyOnTheirFrames) {
    auto code = std::make_shared<Sprite>();
    code->setName("code");
    clip->addChild(code); // added by code: stays on every frame
    // Joins the names in child order, so the cases check stacking as well as presence: timeline
    // children come before the one added by code, although that one joined first.
    auto childNames = [this] {
        std::string s;
        for (const auto &k : clip->children())
            s += (s.empty() ? "" : ",") + k->name().toStdString();
        return s;
    };
    struct Case {
        int frame;
        const char *children;
        bool badge;
    } cases[] = {{1, "code", false},      {2, "badge,code", true}, {3, "badge,code", true},
                 {4, "tail,code", false}, {5, "tail,code", false}, {2, "badge,code", true}};
    for (const auto &c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_EQ(childNames(), c.children) << "frame " << c.frame;
        EXPECT_EQ(clip->getChildByName("badge") != nullptr, c.badge) << "frame " << c.frame;
        EXPECT_EQ(badge->parent() != nullptr, c.badge);
    }
    // Off its frames the child is held by the timeline, not destroyed; the same object comes back.
    clip->gotoAndStop(1);
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->getChildByName("badge"), badge);
}

TEST_F(ClipTest, TimelineChildrenJoinAndLeaveTheStageWithTheirFrames) {
    auto stage = std::make_shared<Stage>(100, 100);
    stage->addChild(clip);
    std::vector<std::string> log;
    badge->addEventListener(Event::ADDED_TO_STAGE, [&](Event &) { log.push_back("badge+"); });
    badge->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event &) { log.push_back("badge-"); });
    clip->gotoAndStop(2);
    clip->gotoAndStop(3);
    clip->gotoAndStop(4);
    // Going from 2 to 3 stays within badge's range, so it must neither leave nor rejoin; a clip
    // that rebuilt its children on each jump would log extra pairs.
    EXPECT_EQ(log, (std::vector<std::string>{"badge+", "badge-"}));
}

TEST(MovieClip, SingleFrameClipDoesNotPlay) {
    auto c = std::make_shared<MovieClip>();
    c->play();
    EXPECT_FALSE(c->isPlaying());
    FrameRegistry::broadcast();
    EXPECT_EQ(c->currentFrame(), 1);
}

// The inner scope drops the one shared pointer the test holds, so an expired weak pointer shows
// that playing does not keep a clip alive.
TEST(MovieClip, DestroyedWhilePlayingLeavesTheFrameTick) {
    std::weak_ptr<MovieClip> weak;
    {
        auto c = std::make_shared<MovieClip>();
        c->setTotalFrames(3);
        c->play();
        weak = c;
    }
    EXPECT_TRUE(weak.expired());
    FrameRegistry::broadcast(); // nothing left to advance (ASan would catch a stale entry)
}
