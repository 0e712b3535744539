// The connection alert and the empty-state panel on a bare shell of 480 x 762.
#include "app/alert/AlertManager.h"
#include "app/components/DefaultContent.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/text/TextField.h"
#include "toolkit/components/loaders/SpinningLoader.h"
#include "toolkit/control/AppContext.h"

#include <gtest/gtest.h>

using namespace fenmark;

namespace {

// Stands in for the content controller so that a test can see which screen was asked for without
// building one. The two-argument addSubScreen is overridden to note the request and do nothing
// else; the using-declaration keeps the base class's other overloads callable, which the override
// would otherwise hide.
class OpenRecorder : public ContentController {
public:
    OpenRecorder() : ContentController(SingletonKey{}) {}
    void addSubScreen(const std::shared_ptr<rt::DisplayObject>& item, const QString& type) override {
        opened << type;
        // A raw pointer, kept only to compare identity. It does not keep the item alive, so it
        // must not be dereferenced after the item's owner lets go.
        lastItem = item.get();
    }
    using ContentController::addSubScreen;
    QStringList opened;
    const rt::DisplayObject* lastItem = nullptr;
};

class AlertPanelTest : public ::testing::Test {
protected:
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<OpenRecorder> controller;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<AlertManager> alert;
    std::shared_ptr<DefaultContent> panel;

    // The order matters: the context is built on the platform, the recording controller is
    // installed before a panel button can ask for it, and the shell has its size and its place on
    // the stage before the two singletons are given it.
    void SetUp() override {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, 480, 800);
        platform->setLog(std::make_shared<rt::DebugLog>(true));
        context = std::make_unique<AppContext>(*platform);
        controller = std::make_shared<OpenRecorder>();
        context->install<ContentController>(controller);
        shell = std::make_shared<MainSwf>();
        shell->_screenWidth = 480;
        shell->_screenHeight = 762;
        // Enters the expected y of the panels whose rule moves them by whole menu heights, so the
        // table test repeats the same 120.
        shell->menuHeightTop = 120;
        platform->stage().addChild(shell);
        alert = AlertManager::getInstance();
        alert->setDocClass(shell);
        panel = DefaultContent::getInstance();
        panel->setDocClass(shell);
    }
    // Releases in the reverse order of SetUp. The fixture drops its hold on the singletons first,
    // and the shell leaves the stage while platform and context still exist.
    void TearDown() override {
        panel.reset();
        alert.reset();
        platform->stage().removeChild(shell);
        shell.reset();
        controller.reset();
        context.reset();
        platform.reset();
    }
    // The scheduler is virtual, so this moves fades and timers forward without real waiting.
    void wait(qint64 ms) { platform->scheduler().advance(ms); }
    // Presses and releases at the centre of the object, converted from its own coordinates to the
    // stage's. The press goes to the stage and not to the object, so something lying on top at
    // that point would take it instead.
    void tap(const rt::DisplayObject& o) {
        const QPointF c = o.localToGlobal(o.contentBounds().center());
        platform->stage().pointerDown(c.x(), c.y());
        platform->stage().pointerUp(c.x(), c.y());
    }
    // The parent is dereferenced unchecked, so in nested calls such as at(at(screen, "popup"),
    // "okBtn") the outer name must be found before the inner one is looked up.
    std::shared_ptr<rt::DisplayObjectContainer> at(const std::shared_ptr<rt::DisplayObjectContainer>& p,
                                                   const char* name) {
        return p->child<rt::DisplayObjectContainer>(QString::fromLatin1(name));
    }
    void openConnectionAlert(std::function<void()> retry) {
        alert->openAlert("Connection Error", "Please try again.", "OK", std::move(retry));
    }
};

TEST_F(AlertPanelTest, TheAlertLaysItselfOutOverEverythingAndFadesIn) {
    // Without this extra child the alert could land on top merely by being added after the shell's
    // own layers.
    shell->addChild(std::make_shared<rt::Sprite>()); // something above the layers already
    openConnectionAlert([] {});
    auto screen = shell->child<rt::DisplayObjectContainer>("alertScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shell->getChildIndex(screen.get()), shell->numChildren() - 1) << "on top of the shell";

    auto backdrop = screen->getChildByName("alpha_layer");
    auto popup = at(screen, "popup");
    ASSERT_TRUE(backdrop && popup);
    EXPECT_DOUBLE_EQ(backdrop->width(), 480);
    // The backdrop covers the shell's 762, not the 800 of the platform's stage.
    EXPECT_DOUBLE_EQ(backdrop->height(), 762);
    EXPECT_DOUBLE_EQ(backdrop->alpha(), 0);
    // Centred on the shell's screen size: a popup 400 wide would stand at (480 - 400) / 2 = 40.
    EXPECT_DOUBLE_EQ(popup->x(), (480 - popup->width()) / 2);
    EXPECT_DOUBLE_EQ(popup->y(), (762 - popup->height()) / 2);

    auto footer = popup->getChildByName("footer");
    auto button = at(popup, "okBtn");
    auto title = popup->child<rt::TextField>("titleText");
    ASSERT_TRUE(footer && button && title);
    EXPECT_EQ(title->text(), "Connection Error");
    EXPECT_EQ(popup->child<rt::TextField>("messageText")->text(), "Please try again.");
    EXPECT_NEAR(title->x() + title->width() / 2, footer->width() / 2, 0.01) << "title centred over the footer";
    EXPECT_DOUBLE_EQ(button->x(), 10);
    auto bg = button->getChildByName("bg");
    auto label = button->child<rt::TextField>("button_text");
    // A margin of 10 on both sides: the button starts at x 10 and its background is 20 narrower
    // than the footer.
    EXPECT_DOUBLE_EQ(bg->width(), footer->width() - 20);
    EXPECT_EQ(label->text(), "OK");
    EXPECT_NEAR(label->x() + label->width() / 2, bg->width() / 2, 0.01);
    // With its children out of mouse handling, a tap on the label or the background counts as a
    // tap on the button itself.
    EXPECT_FALSE(button->mouseChildren());

    // The two fades differ in length. After 300 ms the popup is opaque while the backdrop is still
    // on its way to 0.6, which it must have reached at 1000 ms.
    wait(300);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    EXPECT_LT(backdrop->alpha(), 0.6);
    wait(700);
    EXPECT_DOUBLE_EQ(backdrop->alpha(), 0.6);

    // The backdrop takes every tap outside the popup.
    EXPECT_EQ(platform->stage().hitTest({5, 5}), backdrop.get());
}

TEST_F(AlertPanelTest, OneAlertAtATimeAndItsButtonClosesBeforeTheRetryRuns) {
    QStringList ran;
    openConnectionAlert([&] { ran << "first"; });
    openConnectionAlert([&] { ran << "second"; });
    // The second request is dropped while the first alert is open; had it been added, the count
    // would be 4.
    EXPECT_EQ(shell->numChildren(), 3) << "appBG, debugText and one alert";

    // The retry fails again and asks for the alert: it shows, because the first one has closed.
    bool sawOpen = true;
    // Closing by call discards the stored retry without running it, which the final count of
    // "first" confirms.
    alert->closePopup();
    openConnectionAlert([&] {
        sawOpen = alert->alertAdded;
        ran << "retry";
        openConnectionAlert([&] { ran << "again"; });
    });
    // This shared pointer keeps the first alert alive after it leaves the shell, so the new alert
    // cannot reuse its address and the comparison below is meaningful.
    auto screen = shell->child<rt::DisplayObjectContainer>("alertScreen");
    tap(*at(at(screen, "popup"), "okBtn"));
    EXPECT_EQ(ran, QStringList{"retry"});
    EXPECT_FALSE(sawOpen) << "closed before the retry ran";
    EXPECT_TRUE(alert->alertAdded) << "the retry's own alert is on screen";
    auto again = shell->child<rt::DisplayObjectContainer>("alertScreen");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, screen);
    EXPECT_EQ(screen->parentPtr(), nullptr);

    tap(*at(at(again, "popup"), "okBtn"));
    EXPECT_EQ(ran, (QStringList{"retry", "again"}));
    EXPECT_FALSE(alert->alertAdded);
    EXPECT_EQ(shell->getChildByName("alertScreen"), nullptr);
    EXPECT_EQ(ran.count("first") + ran.count("second"), 0) << "the closed alert's retry never runs";
}

TEST_F(AlertPanelTest, EveryKeyShowsItsFrameWhereItsRulePlacesIt) {
    // h is 762 - 130 = 632, the height that other tests pass as a literal.
    const double W = 480, h = 762 - (120 + 10), top = 120;
    struct Case {
        const char* key;
        double dx, dy; // offset from the centred place
        double dyTop;  // multiples of menuHeightTop added
    };
    const Case cases[] = {
        {"news", 0, 0, 0},     {"bulletins", 0, 0, 0}, {"weather", 0, 0, 0},
        {"videos", 0, 0, 0},   {"holes", 0, 0, 0},     {"leaderboard", 0, 0, 0},
        {"playoff", 0, 0, 0},  {"followingPlayerError", 0, 0, 0},
        {"teetimes", -5, 0, 1}, {"players", -10, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The width passed is 470, yet the expected x is centred over the full 480.
        panel->setContent(c.key, W - 10, h, shell);
        auto shown = shell->child<rt::MovieClip>("defaultContent");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->currentFrameLabel(), c.key);
        EXPECT_EQ(shell->getChildIndex(shown.get()), shell->numChildren() - 1);
        EXPECT_DOUBLE_EQ(shown->x(), (W - shown->width()) / 2 + c.dx);
        // For a frame 200 high the centred y is (632 - 200) / 2 = 216. "teetimes" then stands one
        // menu height lower at 336, and "players" one higher at 96.
        EXPECT_DOUBLE_EQ(shown->y(), (h - shown->height()) / 2 + c.dyTop * top);
        if (QString(c.key) == u"players") {
            EXPECT_FALSE(panel->contentAdded) << "goes with the profile screen";
            panel->removeContent();
            EXPECT_NE(shown->parentPtr(), nullptr) << "removeContent leaves it";
            // Taken out by hand because removeContent does not touch it; otherwise the unknown-key
            // check after the loop would find this panel.
            shell->removeChild(shown);
        } else {
            EXPECT_TRUE(panel->contentAdded);
            panel->removeContent();
            EXPECT_EQ(shell->getChildByName("defaultContent"), nullptr);
        }
    }
    // An unknown key adds nothing and leaves the state as it was after the last removal.
    panel->setContent("no-such-key", W - 10, h, shell);
    EXPECT_EQ(shell->getChildByName("defaultContent"), nullptr);
    EXPECT_FALSE(panel->contentAdded);
}

TEST_F(AlertPanelTest, AShownPanelStaysUntilRemovedOrReplaced) {
    auto loader = SpinningLoader::getInstance();
    // The loader is put up again before the next call too, so that both the accepted and the
    // refused setContent have something to hide.
    loader->addLoader(shell, 240, 381);
    panel->setContent("news", 470, 632, shell);
    EXPECT_FALSE(loader->shown());
    loader->addLoader(shell, 240, 381);
    panel->setContent("weather", 470, 632, shell);
    EXPECT_FALSE(loader->shown()) << "hidden also when no panel is added";
    EXPECT_EQ(panel->shownKey, "news");
    EXPECT_EQ(shell->child<rt::MovieClip>("defaultContent")->currentFrameLabel(), "news");

    // The last argument asks for replacement; without it the same call was refused above.
    panel->setContent("weather", 470, 632, shell, true);
    EXPECT_EQ(shell->child<rt::MovieClip>("defaultContent")->currentFrameLabel(), "weather");

    // Someone empties the parent: the panel no longer counts, and the next one shows.
    auto holder = std::make_shared<rt::Sprite>();
    shell->addChild(holder);
    panel->removeContent();
    panel->setContent("holes", 470, 632, holder);
    // This bypasses removeContent, so contentAdded has to notice that the panel has lost its
    // parent.
    holder->removeChildren();
    EXPECT_FALSE(panel->contentAdded);
    panel->setContent("leaderboard", 470, 632, shell);
    EXPECT_EQ(panel->shownKey, "leaderboard");

    // Two profile panels in two profile screens.
    panel->removeContent();
    auto a = std::make_shared<rt::Sprite>(), b = std::make_shared<rt::Sprite>();
    panel->setContent("players", 470, 500, a);
    // "players" panels are not counted as the shown one, so the second is not refused and both
    // stay in their parents.
    panel->setContent("players", 470, 500, b);
    EXPECT_NE(a->getChildByName("defaultContent"), nullptr);
    EXPECT_NE(b->getChildByName("defaultContent"), nullptr);
    // The first profile closing does not end a panel shown since.
    panel->setContent("news", 470, 632, shell);
    a->removeChildren();
    EXPECT_TRUE(panel->contentAdded);
}

TEST_F(AlertPanelTest, TheFollowingPanelsButtonOpensTheFollowPicker) {
    auto rows = std::make_shared<rt::Sprite>();
    shell->addChild(rows);
    panel->setContent("following", 470, 500, rows);
    auto shown = rows->child<rt::MovieClip>("defaultContent");
    ASSERT_NE(shown, nullptr);
    // Here the panel itself stays at the origin and the button inside it is centred, over 480 by
    // the passed height of 500.
    EXPECT_DOUBLE_EQ(shown->x(), 0);
    EXPECT_DOUBLE_EQ(shown->y(), 0);
    auto button = shown->child<rt::Sprite>("following_mc");
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->x(), (480 - button->width()) / 2);
    EXPECT_DOUBLE_EQ(button->y(), (500 - button->height()) / 2);
    EXPECT_FALSE(button->mouseChildren());
    tap(*button);
    EXPECT_EQ(controller->opened, QStringList{"addFollowingPlayer"});
    // The controller receives the tapped button itself as the item, not the panel around it.
    EXPECT_EQ(controller->lastItem, button.get());
}

TEST_F(AlertPanelTest, TheSingletonsRefuseConstructionWithoutTheirKey) {
    EXPECT_THROW(AlertManager{}, std::logic_error);
    try {
        DefaultContent d;
        // Reached only if the constructor did not throw; FAIL then ends the test.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[DefaultContent] Singleton. Use getInstance()");
    }
}

} // namespace
