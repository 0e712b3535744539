#include "toolkit/tab/TabController.h"
#include "toolkit/tab/TabManager.h"

#include "platform/Platform.h"
#include "platform/display/Sprite.h"
#include "support/QtPrinters.h"
#include "toolkit/control/AppContext.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace fenmark;

namespace {

struct RecordingController : tab::TabController {
    struct Call {
        rt::InteractiveObject* object;
        double index;
        QString id;
    };
    std::vector<Call> calls;
    void register_(rt::InteractiveObject& object, double index, const QString& id) override {
        calls.push_back({&object, index, id});
    }
};

class TabManagerTest : public ::testing::Test {
protected:
    rt::Platform platform{rt::Scheduler::Virtual};
    AppContext context{platform};
    std::shared_ptr<rt::Sprite> button = std::make_shared<rt::Sprite>();
};

TEST_F(TabManagerTest, IsStaticOnly) {
    try {
        TabManager manager;
        ADD_FAILURE() << "an instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Error: Instantiation failed: Use static functions.");
    }
}

TEST_F(TabManagerTest, DefaultControllerSetsWholeTabIndexesAndIgnoresTheIdentifier) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double index;
        int expected;
    } cases[] = {
        {3, 3}, {7.9, 7}, {-2.5, -2}, {0, 0}, {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()}, {nan, 5}, // not a number keeps the index it had
    };
    for (const auto& c : cases) {
        button->setTabIndex(5);
        TabManager::register_(*button, c.index, "playButton");
        EXPECT_EQ(button->tabIndex(), c.expected) << "index " << c.index;
    }
}

TEST_F(TabManagerTest, ReplacedControllerGetsEveryArgumentAndNoControllerDoesNothing) {
    auto recorder = std::make_shared<RecordingController>();
    TabManager::setTabController(recorder);
    EXPECT_EQ(TabManager::tabController(), recorder);
    TabManager::register_(*button, 4, "muteButton");
    TabManager::register_(*button, 6);
    ASSERT_EQ(recorder->calls.size(), 2u);
    EXPECT_EQ(recorder->calls[0].object, button.get());
    EXPECT_EQ(recorder->calls[0].index, 4);
    EXPECT_EQ(recorder->calls[0].id, "muteButton");
    EXPECT_EQ(recorder->calls[1].id, "");
    EXPECT_EQ(button->tabIndex(), -1); // the recorder does not set it

    TabManager::setTabController(nullptr);
    TabManager::register_(*button, 2, "closeButton");
    EXPECT_EQ(button->tabIndex(), -1);
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(TabManagerTest, EachAppStartsWithTheDefaultController) {
    TabManager::setTabController(nullptr);
    {
        AppContext fresh(platform);
        ASSERT_NE(TabManager::tabController(), nullptr);
        TabManager::register_(*button, 1);
        EXPECT_EQ(button->tabIndex(), 1);
    }
    EXPECT_EQ(TabManager::tabController(), nullptr); // the outer app kept its own setting
}

} // namespace
