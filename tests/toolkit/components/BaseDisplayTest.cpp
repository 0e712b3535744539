/*
 * Checks when display objects run their load and unload hooks and what cleanUp does to a tree of
 * them. Probe writes each hook call into a log owned by the fixture, so a test compares the order
 * of calls as a list of strings. The typed suite runs each test once for BaseSprite and once for
 * BaseMovieClip, which must behave alike.
 */
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "toolkit/components/BaseMovieClip.h"
#include "toolkit/components/BaseSprite.h"

#include <gtest/gtest.h>

using namespace fenmark;

namespace {

template <class Base> class Probe : public Base {
public:
    // Must be set before the object reaches the stage, because the hooks write through it without
    // a check; probe does this.
    std::vector<std::string>* log = nullptr;
    std::string tag;

protected:
    void runOnLoad() override { log->push_back(tag + ":load"); }
    void runOnUnload() override { log->push_back(tag + ":unload"); }
};

template <class Base> std::shared_ptr<Probe<Base>> probe(std::vector<std::string>& log, std::string tag) {
    auto p = std::make_shared<Probe<Base>>();
    p->log = &log;
    p->tag = std::move(tag);
    return p;
}

// Tests reach these members through this->, since the base class depends on the template
// parameter.
template <class T> class BaseDisplayTest : public ::testing::Test {
protected:
    std::vector<std::string> log; // outlives the platform, whose teardown still runs unload hooks
    rt::Platform platform{rt::Scheduler::Virtual};
    rt::Stage& stage = platform.stage();
};

using Bases = ::testing::Types<BaseSprite, BaseMovieClip>;
TYPED_TEST_SUITE(BaseDisplayTest, Bases);

TYPED_TEST(BaseDisplayTest, HooksAlternateOnEachArrivalAndDeparture) {
    auto o = probe<TypeParam>(this->log, "o");
    this->stage.addChild(o);
    this->stage.removeChild(o);
    this->stage.addChild(o);
    EXPECT_EQ(this->log, (std::vector<std::string>{"o:load", "o:unload", "o:load"}));
}

TYPED_TEST(BaseDisplayTest, OffStageContainerRunsNoHookUntilItJoins) {
    // The holder is not on the stage yet, so joining it is no arrival. The hook runs later, when
    // the holder brings its child along.
    auto holder = std::make_shared<rt::Sprite>();
    auto o = probe<TypeParam>(this->log, "o");
    holder->addChild(o);
    EXPECT_TRUE(this->log.empty());
    this->stage.addChild(holder);
    EXPECT_EQ(this->log, (std::vector<std::string>{"o:load"}));
    // Moving the object inside the stage is one departure and one arrival.
    auto other = std::make_shared<rt::Sprite>();
    this->stage.addChild(other);
    // Adding to a new parent takes the object out of the old one, hence unload before load.
    other->addChild(o);
    EXPECT_EQ(this->log, (std::vector<std::string>{"o:load", "o:unload", "o:load"}));
}

TYPED_TEST(BaseDisplayTest, CleanUpOfEmptyObjectDropsTheHooks) {
    auto o = probe<TypeParam>(this->log, "o");
    // Called before the first arrival, so neither hook has run yet and none may run afterwards.
    o->cleanUp();
    this->stage.addChild(o);
    this->stage.removeChild(o);
    EXPECT_TRUE(this->log.empty());
}

TYPED_TEST(BaseDisplayTest, CleanUpDescendsThroughBaseObjectsAndStopsClips) {
    auto outer = probe<TypeParam>(this->log, "outer");
    // Always a BaseSprite, whichever type the suite is running, so the descent also crosses from
    // one base class to the other.
    auto inner = probe<BaseSprite>(this->log, "inner");
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setTotalFrames(5);
    clip->play();
    inner->addChild(clip);
    // A plain container holding a playing clip is removed with the clip still playing.
    auto plain = std::make_shared<rt::Sprite>();
    auto playing = std::make_shared<rt::MovieClip>();
    playing->setTotalFrames(5);
    playing->play();
    plain->addChild(playing);
    outer->addChild(inner);
    outer->addChild(plain);
    this->stage.addChild(outer);
    // Drops the load entries, so anything found below was written during the clean-up.
    this->log.clear();

    outer->cleanUp();

    EXPECT_EQ(outer->numChildren(), 0);
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_FALSE(clip->isPlaying());
    // The clean-up goes into inner, a base object, and stops its clip. The plain sprite is only
    // detached, so its child stays attached and playing.
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_EQ(plain->numChildren(), 1);
    EXPECT_TRUE(this->log.empty()) << "the inner object's unload hook must not run after its clean-up";
    EXPECT_EQ(outer->parentPtr(), &this->stage) << "the object itself stays where it is";
}

} // namespace
