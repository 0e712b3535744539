// The video manager's overlay on a stand-in document object: a portrait app of 480 by 762 usable
// pixels under the overlay, the real players on the fake media backend and a virtual clock.
#include "player/video/VideoManager.h"
#include "../view/ViewFixture.h"

#include "platform/display/Sprite.h"
#include "platform/media/CdnMediaComponent.h"
#include "player/ams/AMSControls.h"
#include "player/ams/AMSPlayer.h"
#include "toolkit/components/buttons/PTFButton.h"
#include "platform/text/TextField.h"
#include "toolkit/control/AppContext.h"

#include <QImage>

using fenmark::VideoManager;

namespace {

constexpr int W = 480, H = 762;

// The document object: the display list the overlay goes on, the screen size and the events sent.
class Document : public rt::Sprite, public fenmark::VideoDocument {
public:
    rt::DisplayObjectContainer& overlayParent() override { return *this; }
    int overlayScreenWidth() const override { return W; }
    int overlayScreenHeight() const override { return H; }
    void trackEvent(const QString& label) override { events << label; }
    QStringList events;
};

struct VideoManagerTest : playertest::ViewTest {
    fenmark::AppContext context{platform};
    std::shared_ptr<Document> doc = std::make_shared<Document>();
    std::shared_ptr<rt::Sprite> appLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<VideoManager> vm = VideoManager::getInstance();

    VideoManagerTest() {
        // The app below: a white page over the whole stage.
        appLayer->graphics().beginFill(0xFFFFFF);
        appLayer->graphics().drawRect(0, 0, W, 800);
        appLayer->graphics().endFill();
        doc->addChild(appLayer);
        platform.stage().addChild(doc);
        vm->setDocClass(doc);
    }
    ~VideoManagerTest() override { platform.stage().removeChild(doc.get()); }

    void wait(qint64 ms) { platform.scheduler().advance(ms); }
    std::shared_ptr<rt::DisplayObject> done() const {
        return vm->header ? vm->header->getChildByName(QStringLiteral("doneBtn")) : nullptr;
    }
    QString title() const {
        auto t = vm->header ? vm->header->child<rt::TextField>(QStringLiteral("titleText")) : nullptr;
        return t ? t->text() : QStringLiteral("<no title>");
    }
    QRectF onStage(const rt::DisplayObject& o) { return o.getBounds(&platform.stage()); }
    void tap(QPointF p) {
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    }
    void tapDone() {
        auto d = done();
        ASSERT_TRUE(d);
        tap(onStage(*d).center());
    }
    // What the document holds besides the app layer.
    int overlayNodes() const { return doc->numChildren() - 1; }
};

} // namespace

TEST_F(VideoManagerTest, OnlyGetInstanceMakesTheLauncher) {
    try {
        VideoManager refused;
        FAIL() << "constructed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[VideoManager] Singleton. Use getInstance()");
    }
    EXPECT_EQ(VideoManager::getInstance(), vm);
}

TEST_F(VideoManagerTest, TheHeaderLiesTurnedAlongTheRightEdgeWithDoneAtTheUsersRight) {
    ASSERT_TRUE(vm->launchVideo(QString(), QStringLiteral("Round 3 highlights"), QStringLiteral("kamp")));
    ASSERT_TRUE(vm->header);
    EXPECT_EQ(vm->header->rotation(), 90);
    EXPECT_EQ(platform.stage().scaleMode(), QStringLiteral("noScale"));
    EXPECT_EQ(platform.stage().align(), QStringLiteral("TL"));
    EXPECT_EQ(title(), QStringLiteral("Round 3 highlights"));

    const QRectF header = onStage(*vm->header);
    EXPECT_NEAR(header.left(), W - 43, 0.5);
    EXPECT_NEAR(header.right(), W, 0.5);
    EXPECT_NEAR(header.top(), 0, 0.5);
    EXPECT_NEAR(header.bottom(), H, 0.5);
    // The user holds the phone with its right edge up: the stage's bottom is the user's right.
    const QRectF d = onStage(*done());
    EXPECT_NEAR(d.bottom(), H - 10, 0.5);
    EXPECT_NEAR(d.center().x(), W - 43 / 2.0, 1);
    const QRectF t = onStage(*vm->header->getChildByName(QStringLiteral("titleText")));
    EXPECT_NEAR(t.center().y(), H / 2.0, 1);
    EXPECT_NEAR(t.center().x(), W - 43 / 2.0, 1);

    // On the stage's pixels: the header's green over the white app, the app still seen beside it.
    const QImage shot = platform.stage().render();
    const QColor strip = shot.pixelColor(W - 20, 40), page = shot.pixelColor(W - 60, 40);
    EXPECT_LT(strip.green(), 120) << "the strip is dark green";
    EXPECT_GT(strip.green(), strip.red());
    EXPECT_EQ(page, QColor(Qt::white)) << "no player: the page shows beside the header";
    const QColor button = shot.pixelColor(int(d.center().x()), int(d.top()) + 3);
    EXPECT_GT(button.red(), 150) << "the gold Done button";
}

TEST_F(VideoManagerTest, WithoutAPlayerTheHeaderAloneShowsAndDoneTakesItAway) {
    // No address, or a keyword that names no player: the header alone, closed by Done.
    struct Case {
        const char *url, *type, *close;
    };
    const Case cases[] = {
        {"", "kamp", "RiziDidu/Video/CloseVideo"},     {"undefined", "ams", "RiziDidu/Video/CloseVideo"},
        {"", "radio", "RiziDidu/Radio/CloseVideo"},    {"rtmp://live.test/app/s", "tv", "RiziDidu/Video/CloseVideo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        doc->events.clear();
        ASSERT_TRUE(vm->launchVideo(QString::fromLatin1(c.url), QStringLiteral("Title"), QString::fromLatin1(c.type)));
        EXPECT_EQ(overlayNodes(), 1) << "the header only";
        tapDone();
        tapDone(); // a second tap before the teardown is the same close
        wait(40);
        EXPECT_EQ(overlayNodes(), 0);
        EXPECT_FALSE(vm->videoAdded);
        EXPECT_FALSE(vm->header);
        EXPECT_EQ(doc->events, QStringList{QString::fromLatin1(c.close)});
    }
    // The next launch works, with the default title.
    ASSERT_TRUE(vm->launchVideo(QString()));
    EXPECT_EQ(title(), QStringLiteral("Live Video"));
}

TEST_F(VideoManagerTest, ASecondLaunchWhileShownChangesNothing) {
    ASSERT_TRUE(vm->launchVideo(QString(), QStringLiteral("first")));
    const auto header = vm->header;
    for (const char* type : {"kamp", "ams", "radio", "tv"}) {
        EXPECT_FALSE(vm->launchVideo(QStringLiteral("rtmp://live.test/app/s"), QStringLiteral("second"),
                                     QString::fromLatin1(type)));
        EXPECT_EQ(vm->header, header);
        EXPECT_EQ(title(), QStringLiteral("first"));
        EXPECT_EQ(overlayNodes(), 1);
    }
    EXPECT_EQ(vm->launches().size(), 1u);
}

TEST_F(VideoManagerTest, ALaunchRightAfterDoneOpensAtOnce) {
    ASSERT_TRUE(vm->launchVideo(QString(), QStringLiteral("first")));
    tapDone();
    ASSERT_TRUE(vm->closing());
    ASSERT_TRUE(vm->launchVideo(QString(), QStringLiteral("second"))) << "the pending close completes first";
    EXPECT_EQ(title(), QStringLiteral("second"));
    EXPECT_EQ(overlayNodes(), 1);
    wait(40);
    EXPECT_TRUE(vm->videoAdded) << "the earlier close takes nothing of the new overlay";
    EXPECT_EQ(overlayNodes(), 1);
    EXPECT_EQ(doc->events, QStringList{QStringLiteral("RiziDidu/Video/CloseVideo")});
}

TEST_F(VideoManagerTest, LiveStreamAndRadioGetTheLivePlayerBesideTheHeader) {
    struct Case {
        const char* type;
        bool picture;
    };
    for (const Case& c : {Case{"ams", true}, Case{"radio", false}}) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(vm->launchVideo(QStringLiteral("rtmp://live.test/live/stream"), QStringLiteral("Live Radio"),
                                    QString::fromLatin1(c.type)));
        const auto& player = vm->ams();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->bgVisible(), c.picture);
        EXPECT_EQ(player->width(), H);
        EXPECT_EQ(player->height(), W - 43);
        EXPECT_EQ(player->x(), W - 43);
        EXPECT_EQ(player->y(), 0);
        EXPECT_EQ(player->rotation(), 90);
        EXPECT_TRUE(player->title().isEmpty()) << "the header carries the title";
        EXPECT_EQ(title(), QStringLiteral("Live Radio"));
        EXPECT_EQ(player->name(), VideoManager::PLAYER_NAME);
        EXPECT_TRUE(player->ams()->autoStart());
        EXPECT_EQ(player->ams()->source(), QStringLiteral("rtmp://live.test/live/stream"));
        // Above the app, under the header.
        EXPECT_LT(doc->getChildIndex(appLayer.get()), doc->getChildIndex(player.get()));
        EXPECT_LT(doc->getChildIndex(player.get()), doc->getChildIndex(vm->header.get()));
        tapDone();
        wait(40);
        EXPECT_FALSE(vm->ams());
        EXPECT_EQ(overlayNodes(), 0);
    }
}

TEST_F(VideoManagerTest, TheLivePlayersOwnCloseButtonEndsTheOverlayOnlyAfterItsHandler) {
    ASSERT_TRUE(vm->launchVideo(QStringLiteral("rtmp://live.test/live/radio"), QStringLiteral("Live Radio"),
                                QStringLiteral("radio")));
    auto player = vm->ams();
    ASSERT_TRUE(player && conn());
    conn()->succeed();
    ASSERT_TRUE(stream());
    const auto connection = conn();
    const auto liveStream = stream();

    // Heard after the manager's own handler, inside the same dispatch.
    bool inPlaceDuringHandler = false;
    auto probe = std::make_shared<rt::Object>();
    player->addEventListener(fenmark::player::AMSPlayer::EVENT_CLOSE, probe.get(), "probe", [&](rt::Event&) {
        inPlaceDuringHandler = player->parent() && vm->ams() == player && !connection->closed() && vm->header;
    });
    auto button = player->controls()->closeButton();
    ASSERT_TRUE(button);
    // The click the stage sends the button (its place on the bar is the player's own layout).
    rt::MouseEvent click(rt::MouseEvent::CLICK, true, 0, 0);
    button->dispatchEvent(click);
    EXPECT_TRUE(inPlaceDuringHandler) << "the player and its overlay outlive the player's own handler";
    EXPECT_TRUE(vm->closing());

    wait(40);
    EXPECT_FALSE(vm->videoAdded);
    EXPECT_FALSE(vm->ams());
    EXPECT_FALSE(player->parent());
    EXPECT_EQ(overlayNodes(), 0);
    EXPECT_TRUE(connection->closed()) << "nothing keeps running after the close";
    EXPECT_TRUE(liveStream->closed());
    EXPECT_EQ(doc->events, QStringList{QStringLiteral("RiziDidu/Radio/CloseVideo")});
}
