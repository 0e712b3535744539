/*
 * Tests the shared spinner that is shown over a screen while something loads. A test shows it with
 * addLoader, moves the virtual clock forward and reads the rotation of its two named children. The
 * turn is 25 degrees a frame, so the angle tells both whether it runs and whether it is driven
 * more than once per frame.
 */
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/control/AppContext.h"

#include <gtest/gtest.h>

using namespace fenmark;

namespace {

class SpinningLoaderTest : public ::testing::Test {
protected:
    // Members are initialised in this order, so the platform and the context exist before the
    // spinner is asked for.
    rt::Platform platform{rt::Scheduler::Virtual};
    AppContext context{platform};
    std::shared_ptr<rt::Sprite> doc = std::make_shared<rt::Sprite>();
    std::shared_ptr<SpinningLoader> loader = SpinningLoader::getInstance();

    void SetUp() override {
        platform.stage().addChild(doc);
        loader->setDocClass(doc);
    }
    // The name must belong to a child of the loader, since the result is dereferenced directly.
    double angle(const char* name) { return loader->getChildByName(QString::fromLatin1(name))->rotation(); }
};

TEST_F(SpinningLoaderTest, OneInstanceShownOnceAtTheFirstPlace) {
    EXPECT_EQ(SpinningLoader::getInstance(), loader);
    auto other = std::make_shared<rt::Sprite>();
    doc->addChild(other);
    loader->addLoader(doc, 240, 381);
    // Already shown, so this call changes neither parent nor position: x stays 240, not 10.
    loader->addLoader(other, 10, 20);
    EXPECT_EQ(loader->parentPtr(), doc.get());
    EXPECT_EQ(loader->x(), 240);
    EXPECT_EQ(loader->y(), 381);
    // The last index puts the spinner above its siblings, including the sprite added before it.
    EXPECT_EQ(doc->getChildIndex(loader.get()), doc->numChildren() - 1);
    loader->removeLoader();
    EXPECT_EQ(loader->parentPtr(), nullptr);
    EXPECT_FALSE(loader->shown());
    loader->removeLoader(); // hidden: nothing happens
    EXPECT_FALSE(loader->shown());
}

TEST_F(SpinningLoaderTest, TurnsWhileShownAndKeepsItsAngleWhenHidden) {
    ASSERT_NE(loader->getChildByName(QStringLiteral("blackSpinner")), nullptr);
    ASSERT_NE(loader->getChildByName(QStringLiteral("whiteSpinner")), nullptr);
    double black0 = angle("blackSpinner");
    loader->addLoader(doc, 0, 0);
    platform.scheduler().advance(100); // three frames at 30 fps
    // Three frames of 25 degrees each.
    EXPECT_DOUBLE_EQ(angle("blackSpinner"), black0 + 75);
    loader->removeLoader();
    double kept = angle("blackSpinner");
    // About thirty frames pass while hidden, and none of them may turn it.
    platform.scheduler().advance(1000);
    EXPECT_DOUBLE_EQ(angle("blackSpinner"), kept);
    loader->addLoader(doc, 0, 0);
    // Just over the 33.3 ms of one frame, so exactly one turn is due.
    platform.scheduler().advance(34);
    EXPECT_DOUBLE_EQ(angle("blackSpinner"), kept + 25);
}

TEST_F(SpinningLoaderTest, TakenOffItsParentBySomeoneElseItCanBeShownAgain) {
    loader->addLoader(doc, 5, 5);
    doc->removeChild(loader.get()); // e.g. a screen cleared its holder
    // The shown state must follow a removal that bypassed removeLoader; otherwise the next
    // addLoader would be ignored as a repeat.
    EXPECT_FALSE(loader->shown());
    loader->addLoader(doc, 7, 8);
    EXPECT_EQ(loader->parentPtr(), doc.get());
    EXPECT_EQ(loader->x(), 7);
    double a = angle("whiteSpinner");
    platform.scheduler().advance(34);
    // A frame listener left over from the first showing would add a second turn and give 50
    // degrees.
    EXPECT_DOUBLE_EQ(angle("whiteSpinner"), a + 25) << "turning once per frame, not twice";
}

} // namespace
