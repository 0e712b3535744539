// The RiziDidu tab's screen manager on a launched shell with the real content controller: the
// Videos list grouped by date, row taps handed to the video manager, and the live panels by
// broadcast status on the virtual wall clock.
#include "../feeds/FeedsTestSupport.h"

#include "app/clock/DigitalClockView.h"
#include "app/components/video/LiveVideoScreen.h"
#include "app/components/video/VideoLiveScreen.h"
#include "app/components/video/VideoSegment.h"
#include "app/views/VideoView.h"
#include "platform/display/Stage.h"
#include "platform/store/MemoryStore.h"
#include "platform/text/TextField.h"
#include "player/video/VideoManager.h"
#include "toolkit/components/scroller/Scroller.h"

using namespace fenmark;
using namespace fenmark::testing_support;
using views::VideoView;

namespace {

// Handed to answerLaunch in setUpAt, so the address has its answer before the shell starts.
const QString PROBE = QStringLiteral("http://probe.test/ping");
const QString VIDEOS_URL = QStringLiteral("http://feeds.test/videos.xml");

// A row as the reader stores it.
FeedRow video(const QString& title, const QString& date, const QString& url = {}) {
    return FeedRow{0, url.isEmpty() ? QStringLiteral("http://v.test/%1.mp4").arg(title) : url, date, title,
                   QStringLiteral("about ") + title, QString()};
}

// Rows given in feed order, handed over reversed, as the reader stores them.
FeedRows stored(FeedRows feedOrder) {
    // The argument is taken by value, so the reversal works on this function's own list. Since the
    // tests expect the first row given here at the top, addVideos has to turn the order round
    // again.
    std::reverse(feedOrder.begin(), feedOrder.end());
    return feedOrder;
}

// Launches a whole shell for each test and leaves the view empty, so a test builds just the page
// it wants. Time is virtual: timers move on only through wait(), while at() sets the date and hour
// that the broadcast status is worked out from.
class VideoViewTest : public ::testing::Test {
protected:
    std::unique_ptr<rt::Platform> platform;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<rt::FakeNetwork> net;
    std::shared_ptr<MainSwf> shell;
    std::shared_ptr<VideoView> view;

    // The work sits in setUpAt so that a derived fixture can launch the same shell on another
    // stage size.
    void SetUp() override { setUpAt(480, 800); }
    void setUpAt(int width, int height) {
        platform = std::make_unique<rt::Platform>(rt::Scheduler::Virtual, width, height);
        // The launch answers have to be in place before start(). The wall clock is also set first,
        // to noon on 14 July 2011, a moment at which the hole coverage and the radio are on air.
        net = answerLaunch(*platform, PROBE);
        platform->scheduler().setWallTime(uk(2011, 7, 14, 12));
        context = std::make_unique<AppContext>(*platform);
        shell = std::make_shared<MainSwf>();
        platform->stage().addChild(shell);
        shell->start();
        // Virtual milliseconds, long enough for the launch to finish, which the next line checks.
        // If that check fails, googletest skips the test body but still runs TearDown.
        wait(4600);
        ASSERT_TRUE(shell->launched());
        view = VideoView::getInstance();
        view->setDocClass(shell);
        // The start page's feed is not served here: its empty-state panel goes, as a page switch takes it.
        DefaultContent::getInstance()->removeContent();
        // Starts each test with an empty view, so that segments() and page() find only what the
        // test itself adds.
        view->removeContent();
    }
    void TearDown() override {
        // Taken down in the reverse order of setUpAt. The context was built on the platform and
        // the shell hangs on the platform's stage, so the platform has to be the last to go.
        view.reset();
        if (shell)
            platform->stage().removeChild(shell);
        shell.reset();
        context.reset();
        platform.reset();
    }

    void wait(qint64 ms) { platform->scheduler().advance(ms); }
    void at(const QDateTime& t) { platform->scheduler().setWallTime(t); }
    // The list grows through a whole test, so the tests compare its size before and after a tap.
    // It is returned by reference: keep the size, not the reference, when a later tap is to be
    // measured against it.
    const std::vector<VideoManager::Launch>& launches() const { return VideoManager::getInstance()->launches(); }

    // Looks at the direct children of the content holder only and keeps their order, which the
    // tests match with the rows from top to bottom. With no holder the result is empty.
    std::vector<std::shared_ptr<VideoSegment>> segments() const {
        std::vector<std::shared_ptr<VideoSegment>> out;
        if (view->contentHolder())
            for (const auto& c : view->contentHolder()->children())
                if (auto s = std::dynamic_pointer_cast<VideoSegment>(c))
                    out.push_back(s);
        return out;
    }
    // Gives the first direct child of the wanted type, or null when there is none or no holder. A
    // test that builds a page twice must therefore clear the view in between, or it could get the
    // earlier page.
    template <class T>
    std::shared_ptr<T> page() const {
        if (view->contentHolder())
            for (const auto& c : view->contentHolder()->children())
                if (auto p = std::dynamic_pointer_cast<T>(c))
                    return p;
        return nullptr;
    }
    // The bounds are taken in stage coordinates, so the point can go straight to the stage's
    // pointer calls even for a deeply nested or scrolled object.
    QPointF centre(const rt::DisplayObject& o) const {
        const QRectF b = o.getBounds(&platform->stage());
        return b.center();
    }
    // Press and release fall on the same point with no time between them, so this can't count as a
    // drag.
    void tap(QPointF p) {
        platform->stage().pointerDown(p.x(), p.y());
        platform->stage().pointerUp(p.x(), p.y());
    }
    // A missing text field gives an empty string, so a check for some wording fails with a message
    // instead of dereferencing null.
    static QString plain(const rt::MovieClip& panel) {
        auto t = panel.child<rt::TextField>(QStringLiteral("watchText"));
        return t ? t->text() : QString();
    }
    // A missing button counts as not shown, the same as a hidden one.
    static bool playShown(const rt::MovieClip& panel) {
        auto p = panel.getChildByName(QStringLiteral("play_button"));
        return p && p->visible();
    }
};

} // namespace

TEST_F(VideoViewTest, RowsAreGroupedByExactDateInFeedOrderAndTheListStaysAsGiven) {
    // A2 differs from A only by a second space. Dates are compared as exact strings, so the row
    // "odd" must form its own group although it names the same day.
    const QString A = "Thu, 14 Jul", B = "Wed, 13 Jul", C = "Tue, 12 Jul", A2 = "Thu,  14 Jul";
    // a1 and a2 have b1 between them, yet they are expected in one group: rows of a date are
    // gathered from the whole list, and the groups keep the order in which their dates first
    // appear.
    const FeedRows rows = stored({video("a1", A), video("b1", B), video("a2", A), video("c1", C), video("c2", C),
                                  video("c3", C), video("odd", A2)});
    const FeedRows before = rows;
    view->addVideos(rows);
    EXPECT_EQ(rows, before) << "the handed list is the reader's cache";

    struct Expect {
        const char* title;
        const char* frame;
        bool dateLabel;
        double y;
    };
    // 115 per row, 40 between groups, from 20.
    const Expect expected[] = {
        {"a1", "top", true, 20},      {"a2", "bottom", false, 135}, {"b1", "single", true, 290},
        {"c1", "top", true, 445},     {"c2", "middle", false, 560}, {"c3", "bottom", false, 675},
        {"odd", "single", true, 830},
    };
    const auto segs = segments();
    // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(segs.size(), std::size(expected));
    for (size_t i = 0; i < segs.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        const auto& s = *segs[i];
        EXPECT_EQ(s.title(), QString::fromLatin1(expected[i].title));
        EXPECT_EQ(s.bg()->currentLabel(), QString::fromLatin1(expected[i].frame));
        // The label object exists on each row, but only the first row of a group has it attached
        // to a parent.
        EXPECT_EQ(s.dateText()->parent() != nullptr, expected[i].dateLabel);
        EXPECT_DOUBLE_EQ(s.y(), expected[i].y);
        EXPECT_EQ(s.prop("type").toString(), QStringLiteral("videoBtn"));
        EXPECT_EQ(s.videoStreamUrl(), QStringLiteral("http://v.test/%1.mp4").arg(expected[i].title));
        EXPECT_DOUBLE_EQ(s.bg()->width(), 460);
        EXPECT_DOUBLE_EQ(s.bg()->height(), 115);
        if (expected[i].dateLabel) {
            // Works out the expected date from the title: "odd" has A2, b1 has B, titles starting
            // with c have C, and the rest have A. Only the first rows of groups get here.
            EXPECT_TRUE(s.dateText()->text().contains(s.title() == u"odd" ? A2 : s.title() == u"b1" ? B : s.title()[0] == u'c' ? C : A));
            EXPECT_LE(s.dateText()->y() + s.dateText()->height(), s.bg()->y() + 0.5) << "label sits on the card";
        }
    }
    // Feed text is shown as text, never taken as markup.
    view->removeContent();
    view->addVideos(stored({video("<b>bold</b> & co", A)}));
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_TRUE(segments()[0]->descriptionText()->text().contains("<b>bold</b> & co"));
}

TEST_F(VideoViewTest, ShortListTapsPlayAndALongListPlaysOnlyWhenNotDragged) {
    view->addVideos(stored({video("first", "Thu, 14 Jul"), video("bad", "Thu, 14 Jul", "javascript:alert(1)")}));
    // Two rows end at 20 + 2 * 115 = 250, well within the 800 high stage, so no scroller is made
    // and taps go to the rows directly.
    ASSERT_FALSE(view->scroller()) << "two rows fit the screen";
    ASSERT_EQ(segments().size(), 2u);
    tap(centre(*segments()[0]));
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_EQ(launches()[0].url, QStringLiteral("http://v.test/first.mp4"));
    EXPECT_EQ(launches()[0].title, QStringLiteral("first"));
    EXPECT_EQ(launches()[0].type, QStringLiteral("kamp"));
    // The started clip's overlay has to go first. If it caught the next tap, the unchanged launch
    // count would say nothing about the bad address.
    closeVideoOverlay(*platform);
    tap(centre(*segments()[1]));
    EXPECT_EQ(launches().size(), 1u) << "an address that is no stream is not handed on";

    view->removeContent();
    FeedRows many;
    // Twelve rows of one date need 20 + 12 * 115 = 1400, more than the stage height, so this list
    // must get a scroller.
    for (int i = 0; i < 12; ++i)
        many << video(QStringLiteral("v%1").arg(i), "Thu, 14 Jul");
    view->addVideos(stored(many));
    ASSERT_TRUE(view->scroller());
    const QPointF p = centre(*segments()[1]);
    platform->stage().pointerDown(p.x(), p.y());
    // Ten steps of 3 pixels, 34 ms apart, move the pointer 30 pixels up. It is then released where
    // the last move left it, on a list that may have moved with it.
    for (int i = 1; i <= 10; ++i) {
        platform->stage().pointerMove(p.x(), p.y() - 3 * i);
        wait(34);
    }
    platform->stage().pointerUp(p.x(), p.y() - 30);
    // The one launch is still the clip "first" from the short list.
    EXPECT_EQ(launches().size(), 1u) << "a drag plays nothing";
    // Gives the list time to come to rest. The row's centre is then measured again, since the
    // point used for the drag may no longer lie on it.
    wait(3000);
    tap(centre(*segments()[1]));
    ASSERT_EQ(launches().size(), 2u);
    EXPECT_EQ(launches()[1].title, QStringLiteral("v1"));
}

TEST_F(VideoViewTest, LivePanelsFollowTheBroadcastStatusOfTheMoment) {
    struct Case {
        QDateTime when;
        // Copied to the shell's live_ropes. With false the second stream is plain "OFF AIR" even
        // at noon, while the first stream stays on air.
        bool ropesOn;
        const char *video, *ropes; // status expected from the shell
        const char *videoText, *ropesText;
    };
    // The first two cases share the hour and differ by a day: at 9:30 on the 14th the second
    // stream has not begun at all, at 9:30 on the 15th it is merely waiting for that day's window.
    // The panel words the two differently.
    const Case cases[] = {
        // Before the second stream's first window it is "PRE", with the start date.
        {uk(2011, 7, 14, 9, 30), true, "ON AIR", "PRE", "Holes 14,15,16", "The Tournament Starts Thursday 14th July"},
        {uk(2011, 7, 15, 9, 30), true, "ON AIR", "OFF AIR START", "Holes 14,15,16", "Coverage Will Start Shortly"},
        {uk(2011, 7, 14, 18, 30), true, "ON AIR", "OFF AIR END", "Holes 14,15,16", "Coverage Has Finished For The Day"},
        {uk(2011, 7, 15, 20, 0), true, "OFF AIR END", "OFF AIR END", "Coverage Has Finished For The Day",
         "Coverage Has Finished For The Day"},
        {uk(2011, 7, 16, 12, 0), false, "ON AIR", "OFF AIR", "Holes 14,15,16", "Please try again later"},
        {uk(2011, 7, 18, 12, 0), true, "POST", "POST", "The Tournament Has Finished", "The Tournament Has Finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when.toString(Qt::ISODate).toStdString());
        at(c.when);
        shell->live_ropes = c.ropesOn;
        // The shell's status is checked before the page is built, so a wrong schedule shows up
        // here and not as a wrong text on a panel.
        ASSERT_EQ(shell->checkVideoStatusLive("video"), QString::fromLatin1(c.video));
        ASSERT_EQ(shell->checkVideoStatusLive("ropes"), QString::fromLatin1(c.ropes));
        // The previous case's page must go first, since page() returns the first match it finds.
        view->removeContent();
        view->addLiveVideo();
        auto screen = page<LiveVideoScreen>();
        ASSERT_TRUE(screen);
        // All the cases lie after the start of the tournament, so no countdown appears, not even
        // while the second stream is still "PRE".
        EXPECT_FALSE(view->newClockAdded);
        EXPECT_FALSE(screen->pre_tournament()->visible());
        const auto& hole = *screen->live_video();
        const auto& ropes = *screen->live_ropes();
        EXPECT_TRUE(hole.visible() && ropes.visible());
        EXPECT_TRUE(plain(hole).contains(QString::fromLatin1(c.videoText))) << qPrintable(plain(hole));
        EXPECT_TRUE(plain(ropes).contains(QString::fromLatin1(c.ropesText))) << qPrintable(plain(ropes));
        // Wrapped in QByteArray to compare the characters; two plain char pointers would be
        // compared by address.
        const bool holeOn = QByteArray(c.video) == "ON AIR", ropesOnAir = QByteArray(c.ropes) == "ON AIR";
        EXPECT_EQ(playShown(hole), holeOn);
        EXPECT_EQ(playShown(ropes), ropesOnAir);

        // Only a panel on air reacts to a tap, as the live stream of its own address.
        const size_t before = launches().size();
        // No case in the table has the second stream on air, so this tap must leave the count
        // alone each time.
        tap(centre(ropes));
        EXPECT_EQ(launches().size(), before);
        tap(centre(hole));
        ASSERT_EQ(launches().size(), before + (holeOn ? 1 : 0));
        if (holeOn) {
            EXPECT_EQ(launches().back().url, QStringLiteral("rtmp://streams.test/live/holes"));
            EXPECT_EQ(launches().back().title, QStringLiteral("Live Hole Coverage"));
            EXPECT_EQ(launches().back().type, QStringLiteral("ams"));
            closeVideoOverlay(*platform);
        }
    }
}

TEST_F(VideoViewTest, LiveAudioPanelByRadioStatusAndItsEndDate) {
    // The fixture's radio setting is "On", which is not "on": the radio counts as switched off.
    at(uk(2011, 7, 14, 12));
    ASSERT_FALSE(shell->live_audio);
    view->addLiveAudio();
    auto screen = page<VideoLiveScreen>();
    ASSERT_TRUE(screen);
    auto panel = screen->image()->child<rt::MovieClip>("bgImage");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->child<rt::TextField>("watchText")->text().contains("Please try again later"));
    EXPECT_FALSE(panel->getChildByName("playBtn")->visible());
    // The button is present while the radio is off, so the tap has a real target and must simply
    // have no effect.
    tap(centre(*screen->image()->getChildByName("liveVideoBtn")));
    EXPECT_TRUE(launches().empty());

    // On air on the first day; after the radio's last window the page shows "post" although the
    // video windows still run.
    shell->live_audio = true;
    view->removeContent();
    view->addLiveAudio();
    screen = page<VideoLiveScreen>();
    ASSERT_TRUE(screen);
    panel = screen->image()->child<rt::MovieClip>("bgImage");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->child<rt::TextField>("watchText")->text().contains("Listen to Live Audio Now"));
    EXPECT_TRUE(panel->getChildByName("playBtn")->visible());
    // The panel is itself named "bgImage" and holds a child of the same name. The frame of that
    // inner clip is what marks the panel as audio.
    EXPECT_EQ(panel->child<rt::MovieClip>("bgImage")->currentLabel(), QStringLiteral("audio"));
    tap(centre(*screen->image()->getChildByName("liveVideoBtn")));
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_EQ(launches()[0].type, QStringLiteral("radio"));
    EXPECT_EQ(launches()[0].url, QStringLiteral("rtmp://streams.test/live/radio"));
    EXPECT_TRUE(shell->radioPlaying);

    at(uk(2011, 7, 16, 12));
    // Makes sure the video is still on air at this moment, so the "finished" text below can only
    // come from the radio's own end date.
    ASSERT_EQ(shell->checkVideoStatusLive("video"), QStringLiteral("ON AIR"));
    view->removeContent();
    view->addLiveAudio();
    screen = page<VideoLiveScreen>();
    panel = screen->image()->child<rt::MovieClip>("bgImage");
    EXPECT_TRUE(panel->child<rt::TextField>("watchText")->text().contains("The Tournament Has Finished"));
    EXPECT_FALSE(panel->getChildByName("playBtn")->visible());
    tap(centre(*screen->image()->getChildByName("liveVideoBtn")));
    // Still the one launch from the first day.
    EXPECT_EQ(launches().size(), 1u);
}

TEST_F(VideoViewTest, BeforeTheStartBothLivePagesCountDownAndClearingStopsTheCountdown) {
    at(uk(2011, 7, 10, 12));
    view->addLiveVideo();
    auto video = page<LiveVideoScreen>();
    ASSERT_TRUE(video);
    EXPECT_TRUE(view->newClockAdded);
    ASSERT_TRUE(view->newClock);
    // On this page the two panels stay in place and are hidden before the start. The audio page
    // below leaves its panel out altogether.
    EXPECT_FALSE(video->live_video()->visible());
    EXPECT_FALSE(video->live_ropes()->visible());
    EXPECT_TRUE(video->pre_tournament()->visible());
    EXPECT_FALSE(view->newClock->getChildByName("bottom_bars")->visible());
    EXPECT_TRUE(view->newClock->child<rt::TextField>("titleText")->text().contains("Live Streaming"));
    EXPECT_GE(view->newClock->x(), 0);
    EXPECT_LE(view->newClock->x() + view->newClock->width(), shell->_screenWidth + 0.5);
    // A higher child index is drawn in front, so here the countdown lies over the page. On the
    // audio page the order is the other way round: the page lies over the countdown.
    EXPECT_GT(view->contentHolder()->getChildIndex(view->newClock.get()),
              view->contentHolder()->getChildIndex(video.get()));

    // Holding the clock and its counter here keeps them readable after removeContent, which is how
    // the test can tell that the counter no longer changes.
    auto clock = view->newClock;
    auto counter = clock->child<rt::TextField>("clockText");
    ASSERT_TRUE(counter);
    const QString shown = counter->text();
    // Just over two seconds, so a counter that shows seconds must have changed at least once.
    wait(2100);
    EXPECT_NE(counter->text(), shown) << "the countdown ticks";
    view->removeContent();
    EXPECT_FALSE(view->newClockAdded);
    const QString last = counter->text();
    wait(2100);
    EXPECT_EQ(counter->text(), last) << "no more updates once the page is cleared";
    EXPECT_EQ(shell->_contentLayer()->numChildren(), 0);

    view->addLiveAudio();
    auto audio = page<VideoLiveScreen>();
    ASSERT_TRUE(audio);
    EXPECT_TRUE(view->newClockAdded);
    EXPECT_TRUE(view->newClock->getChildByName("bottom_bars")->visible());
    EXPECT_TRUE(view->newClock->child<rt::TextField>("titleText")->text().contains("Live Audio"));
    EXPECT_FALSE(audio->image()->getChildByName("liveVideoBtn"));
    EXPECT_FALSE(audio->image()->getChildByName("bgImage"));
    auto vod = audio->image()->getChildByName("videoClipBtn");
    ASSERT_TRUE(vod);
    EXPECT_EQ(vod->prop("type").toString(), QStringLiteral("vod"));
    EXPECT_GT(view->contentHolder()->getChildIndex(audio.get()),
              view->contentHolder()->getChildIndex(view->newClock.get()));
}

TEST_F(VideoViewTest, VideosButtonSelectsTheVideosItemAndLoadsItsPage) {
    // The feed has to be served before the taps, because choosing the Videos item requests it.
    net->setBody(VIDEOS_URL, QByteArrayLiteral(R"(<?xml version="1.0"?>
<rss xmlns:media="http://search.yahoo.com/mrss/"><channel>
<item><title>Clip</title><pubDate>Thu, 14 Jul 2011 10:00:00 GMT</pubDate>
<media:group><media:content url="http://v.test/clip.mp4"/></media:group></item>
</channel></rss>)"));
    tap({180, 40}); // the RiziDidu tab opens on Live Video
    wait(500);
    ASSERT_TRUE(page<LiveVideoScreen>());
    // Switches from Live Video to Live Audio, the page that carries the Videos button. The fixed
    // points in this test hold for the 480 by 800 stage.
    tap({240, 105});
    wait(500);
    auto audio = page<VideoLiveScreen>();
    ASSERT_TRUE(audio);
    tap(centre(*audio->image()->getChildByName("videoClipBtn")));
    wait(500);
    // Exactly one request: the feed was not fetched before the button was tapped, and the tap did
    // not load it twice.
    EXPECT_EQ(net->requestCount(VIDEOS_URL), 1);
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_EQ(segments()[0]->title(), QStringLiteral("Clip"));
    EXPECT_FALSE(page<VideoLiveScreen>()) << "the Live Audio page was cleared";
}

namespace {

// The countdown before the start, on both live pages, at the phone sizes the app is laid out for:
// its title, its counter and the page's art each keep to their own place on the screen.
class LiveCountdownLayoutTest : public VideoViewTest, public ::testing::WithParamInterface<QSize> {
protected:
    // Replaces the fixed size of the base fixture with the size of the current parameter.
    void SetUp() override { setUpAt(GetParam().width(), GetParam().height()); }
    QRectF onStage(const rt::DisplayObject& o) const { return o.getBounds(&platform->stage()); }
    // Rectangles that only touch along an edge count as apart; an overlap needs both width and
    // height.
    static bool apart(const QRectF& a, const QRectF& b) { return !a.intersected(b).isValid() || a.intersected(b).isEmpty(); }
    // Title and counter inside the panel, apart, each wide enough for its text.
    void expectPanelReadable(const rt::DisplayObjectContainer& clock) {
        // A failed ASSERT leaves only this helper, and the calling test goes on with its next
        // line.
        auto title = clock.child<rt::TextField>("titleText");
        auto counter = clock.child<rt::TextField>("clockText");
        ASSERT_TRUE(title && counter);
        const QRectF panel = onStage(clock), t = onStage(*title), c = onStage(*counter);
        EXPECT_TRUE(apart(t, c)) << "title " << t.bottom() << " over counter " << c.top();
        EXPECT_TRUE(panel.contains(t)) << "title off its panel";
        EXPECT_TRUE(panel.contains(c));
        // The text must not be wider than its field, or part of it would be cut off even though
        // the field itself lies inside the panel.
        EXPECT_LE(title->textWidth(), title->width());
        EXPECT_LE(counter->textWidth(), counter->width()) << qPrintable(counter->text());
        // Half a pixel of slack at the screen edges allows for rounding in scaled bounds.
        EXPECT_GE(panel.left(), -0.5);
        EXPECT_LE(panel.right(), platform->stage().stageWidth() + 0.5);
        EXPECT_LE(panel.bottom(), platform->stage().stageHeight() + 0.5);
    }
};

TEST_P(LiveCountdownLayoutTest, TitleCounterAndPageArtNeverOverlap) {
    // A start far enough ahead for three-figure days, in the longest month name.
    shell->tournamentStartDate = uk(2011, 9, 21, 6, 30);
    // The ends are moved along with the start so that they still come after it.
    shell->videoEndDate = shell->audioEndDate = uk(2011, 9, 24, 20);
    // From noon on 1 May to 6:30 on 21 September is 143 days less five and a half hours, so the
    // counter shows 142 full days.
    at(uk(2011, 5, 1, 12));

    view->addLiveVideo();
    auto video = page<LiveVideoScreen>();
    ASSERT_TRUE(video && view->newClock);
    // More than a second, so the counter has had time to tick before its text and width are read.
    wait(1100);
    const auto& title = view->newClock->child<rt::TextField>("titleText");
    EXPECT_TRUE(title->text().contains("Wed 21st September")) << qPrintable(title->text());
    // Six characters cover the three figures and the separator with its spaces, and leave out the
    // hours, minutes and seconds that go on changing.
    EXPECT_EQ(view->newClock->child<rt::TextField>("clockText")->text().left(6), "142 : ");
    expectPanelReadable(*view->newClock);
    EXPECT_TRUE(apart(onStage(*view->newClock), onStage(*video->pre_tournament()))) << "countdown over the art";
    // Both pages put their countdown in view->newClock, so the first is cleared before the second
    // is built and measured.
    view->removeContent();

    view->addLiveAudio();
    auto audio = page<VideoLiveScreen>();
    ASSERT_TRUE(audio && view->newClock);
    wait(1100);
    expectPanelReadable(*view->newClock);
    const QRectF clock = onStage(*view->newClock);
    auto header = audio->image()->getChildByName("header");
    auto vod = audio->image()->getChildByName("videoClipBtn");
    ASSERT_TRUE(header && vod);
    EXPECT_TRUE(apart(clock, onStage(*header)));
    EXPECT_TRUE(apart(clock, onStage(*vod)));
    // Matters most on the 320 by 480 stage, where the countdown and the button share far less
    // height.
    EXPECT_LE(onStage(*vod).bottom(), platform->stage().stageHeight() + 0.5) << "the Videos button is on the screen";
    view->removeContent();
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, LiveCountdownLayoutTest, ::testing::Values(QSize(480, 800), QSize(320, 480)),
                         [](const ::testing::TestParamInfo<QSize>& i) {
                             // Names each run by its size, such as 480x800. googletest accepts
                             // only letters, digits and underscores here, and each name must be
                             // unique.
                             return std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
                         });

} // namespace

