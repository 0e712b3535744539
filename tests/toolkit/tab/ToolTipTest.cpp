#include "toolkit/components/tooltip/ToolTip.h"

#include "platform/Platform.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "toolkit/control/AppContext.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace fenmark;

namespace {

// Counts the hooks and lets the test end the delay, which nothing in the app starts.
class CountingToolTip : public BaseToolTip {
public:
    int overs = 0, labels = 0, positions = 0;
    rt::DisplayObject* labelled = nullptr;
    void endDelay() {
        rt::TimerEvent e(rt::TimerEvent::TIMER_COMPLETE);
        manageTimercomplete(e);
    }

protected:
    void manageMouseOver(rt::MouseEvent& e) override {
        ++overs;
        BaseToolTip::manageMouseOver(e);
    }
    void updateLabel(rt::DisplayObject* o) override {
        ++labels;
        labelled = o;
    }
    void updatePosition() override { ++positions; }
};

void send(rt::DisplayObject& o, const QString& type) {
    rt::MouseEvent e(type, true, 0, 0);
    o.dispatchEvent(e);
}

class ToolTipTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual};
    AppContext context{platform};
};

TEST_F(ToolTipTest, OneInstanceThatCannotBeMadeDirectly) {
    auto tip = ToolTip::getInstance(&platform.stage());
    EXPECT_EQ(ToolTip::getInstance(), tip);
    EXPECT_EQ(ToolTip::getInstance(&platform.stage()), tip);
    EXPECT_EQ(tip->parentPtr(), nullptr); // never on the display
    try {
        ToolTip direct;
        ADD_FAILURE() << "a second tooltip was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Error: Instantiation failed: Use getInstance() instead of new.");
    }
}

TEST_F(ToolTipTest, RegisteringTwiceWatchesOnceAndRemembersTheRegisteredObject) {
    auto tip = std::make_shared<CountingToolTip>();
    auto button = std::make_shared<rt::Sprite>();
    auto icon = std::make_shared<rt::Sprite>();
    button->addChild(icon);
    tip->register_(*button, "Play");
    tip->register_(*button, "Play");
    send(*icon, rt::MouseEvent::MOUSE_OVER); // crossing the icon reaches the button
    EXPECT_EQ(tip->overs, 1);
    EXPECT_EQ(tip->currentTarget(), button);
}

TEST_F(ToolTipTest, DelayEndShowsAndFollowsThePointerUntilItLeaves) {
    auto tip = std::make_shared<CountingToolTip>();
    auto button = std::make_shared<rt::Sprite>();
    tip->register_(*button, "Mute");
    tip->setVisible(false);
    send(*button, rt::MouseEvent::MOUSE_OVER);
    send(*button, rt::MouseEvent::MOUSE_MOVE);
    EXPECT_EQ(tip->positions, 0); // no tracking before the delay ends

    tip->endDelay();
    EXPECT_TRUE(tip->visible());
    EXPECT_EQ(tip->labels, 1);
    EXPECT_EQ(tip->labelled, button.get());
    EXPECT_EQ(tip->positions, 1);
    send(*button, rt::MouseEvent::MOUSE_MOVE);
    send(*button, rt::MouseEvent::MOUSE_MOVE);
    EXPECT_EQ(tip->positions, 3);

    send(*button, rt::MouseEvent::MOUSE_OUT);
    EXPECT_FALSE(tip->visible());
    send(*button, rt::MouseEvent::MOUSE_MOVE);
    EXPECT_EQ(tip->positions, 3);
}

TEST_F(ToolTipTest, WatchedObjectsAreNotKeptAlive) {
    auto tip = std::make_shared<CountingToolTip>();
    auto button = std::make_shared<rt::Sprite>();
    std::weak_ptr<rt::Sprite> watch = button;
    tip->register_(*button, "Close");
    send(*button, rt::MouseEvent::MOUSE_OVER);
    tip->endDelay();
    button.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(tip->currentTarget(), nullptr);
    tip->endDelay(); // a delay ending after the object went is harmless
    EXPECT_EQ(tip->labelled, nullptr);

    // And a tooltip that goes away leaves no listener that could reach it.
    auto other = std::make_shared<rt::Sprite>();
    tip->register_(*other, "Stop");
    tip.reset();
    send(*other, rt::MouseEvent::MOUSE_OVER);
    EXPECT_FALSE(other->hasEventListener(rt::MouseEvent::MOUSE_OVER));
}

} // namespace
