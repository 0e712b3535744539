/*
 * Tests the scrub bar's time text, handle, track and download bar by feeding it progress reports
 * from the model and pointer events from the stage. Reports move the handle, while drags and taps
 * move it and send a seek, which the fixture records in seeks. After a drag the handle ignores
 * reports until the buffer is full, the target time is reached or enough reports have passed. The
 * pixel figures all come from a track of 300 less a handle of 10, so 290 pixels stand for the
 * whole length.
 */
#include "player/ui/ScrubBarView.h"
#include "../view/ViewFixture.h"

#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "player/ui/ScrubBarBackground.h"

#include <cmath>

using fenmark::player::Model;
using fenmark::player::ScrubBarView;

namespace {

// A 300-pixel track with the 10-pixel handle: the bar is 412 wide with its 110-pixel time display.
struct ScrubBarTest : playertest::ViewTest {
    std::shared_ptr<ScrubBarView> bar = std::make_shared<ScrubBarView>();
    QList<double> seeks;
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();

    void SetUp() override {
        makeModel();
        model->UIready();
        // The listener reads the target from the model while the event is being sent, so seeks
        // holds one time in seconds for each request.
        model->addEventListener(Model::EVENT_SEEK, owner.get(), "seek",
                                [this](rt::Event &) { seeks << model->seekTarget(); });
        bar->setPosition(20, 30);
        platform.stage().addChild(bar);
        bar->init(model);
        // The width makes the round track: 412 - 110 for the time display - 2 for the gap = 300.
        bar->setWidth(412);
    }
    double x0() const { return bar->downloadProgress()->x(); }
    // Measured from the start of the track to the handle's left edge, so it runs from 0 to 290.
    double handleAt() const { return bar->handle()->x() - x0(); }
    // Sets the whole playback state on each call: live and buffering fall back to false unless
    // given. The time must come last, because it triggers the report and the bar then reads the
    // other values.
    void progress(double time, double length = 200, bool live = false, bool buffering = false,
                  double pct = 100) {
        model->setStreamLength(length);
        model->setIsLive(live);
        model->setIsBuffering(buffering);
        model->setBufferPercentage(pct);
        model->setTime(time); // sends the progress report
    }
    // Stage point of a place on the track, `along` pixels from its start.
    QPointF onTrack(double along) const {
        return bar->localToGlobal(QPointF(x0() + along, bar->downloadProgress()->y() + 4));
    }
    // Moves in two steps and strays 30, then 60 pixels down, so a drag must follow x alone and go
    // on when the pointer has left the bar.
    void dragHandleBy(double dx) {
        const QPointF from = bar->handle()->localToGlobal(QPointF(5, 9));
        platform.stage().pointerDown(from.x(), from.y());
        platform.stage().pointerMove(from.x() + dx / 2, from.y() + 30);
        platform.stage().pointerMove(from.x() + dx, from.y() + 30);
        platform.stage().pointerUp(from.x() + dx, from.y() + 60); // released off the bar
    }
};

} // namespace

TEST_F(ScrubBarTest, TimeTextsFromWaitingToLoadingToTimeAndLive) {
    ASSERT_TRUE(bar->timeDisplay());
    EXPECT_EQ(bar->displayText(), "Waiting");
    EXPECT_DOUBLE_EQ(bar->trackLength(), 300);
    EXPECT_DOUBLE_EQ(bar->timeDisplay()->x(), 412 - 110);

    model->setSrc("rtmp://cdn.example/vod/clip.flv");
    EXPECT_EQ(bar->displayText(), "Loading");
    model->progress(); // no time yet: ignored
    EXPECT_EQ(bar->displayText(), "Loading");

    progress(50);
    // 200 seconds are 3 * 60 + 20, shown as 03:20. While buffering, the percentage takes the place
    // of the current time and the length stays.
    EXPECT_EQ(bar->displayText(), "00:50 / 03:20");
    EXPECT_TRUE(bar->handle()->visible());
    progress(51, 200, false, true, 40);
    EXPECT_EQ(bar->displayText(), "40% / 03:20");

    // A live stream has no length, given here as NaN. The handle is hidden and goes back to 0, so
    // NaN must not reach its position.
    progress(12, std::nan(""), true, true, 40);
    EXPECT_EQ(bar->displayText(), "40% / LIVE");
    EXPECT_FALSE(bar->handle()->visible());
    EXPECT_FALSE(bar->currentProgress()->visible());
    progress(13, std::nan(""), true, false, 100);
    EXPECT_EQ(bar->displayText(), "00:13 / LIVE");
    EXPECT_DOUBLE_EQ(handleAt(), 0);
}

TEST_F(ScrubBarTest, HandleFollowsTimeAndADragSeeksAndHoldsUntilTheBufferIsFull) {
    progress(50);
    // 50 / 200 * 290 = 72.5. In the same way 100 seconds lie at 145 and 150 seconds at 217.5.
    EXPECT_DOUBLE_EQ(handleAt(), 72.5);
    EXPECT_DOUBLE_EQ(bar->currentProgress()->width(), 72.5 + 5) << "up to the handle's middle";

    dragHandleBy(145 - 72.5);
    ASSERT_EQ(seeks.size(), 1);
    EXPECT_DOUBLE_EQ(seeks[0], 100);
    EXPECT_TRUE(bar->dragging());
    progress(50.1); // the old time still comes in: the handle stays
    EXPECT_DOUBLE_EQ(handleAt(), 145);
    // Ends the hold that began with the drag. Without the hold, the late report of 50.1 would have
    // pulled the handle back from 145.
    model->bufferFull();
    EXPECT_FALSE(bar->dragging());
    progress(100);
    EXPECT_DOUBLE_EQ(handleAt(), 145);
    progress(150);
    EXPECT_DOUBLE_EQ(handleAt(), 217.5);

    // Dragged past either end: kept on the track.
    dragHandleBy(1000);
    // The handle stops at 300 - 10 = 290, which is the full 200 seconds, so its right edge stays
    // on the track.
    EXPECT_DOUBLE_EQ(handleAt(), 290);
    EXPECT_DOUBLE_EQ(seeks.last(), 200);
    model->bufferFull();
    dragHandleBy(-1000);
    EXPECT_DOUBLE_EQ(handleAt(), 0);
    EXPECT_DOUBLE_EQ(seeks.last(), 0);
}

TEST_F(ScrubBarTest, ASeekWithoutAFullBufferReleasesTheHandleWhenDoneOrAfterASecondOfReports) {
    model->setSrc("http://media.example/clip.mp4");
    progress(50);
    dragHandleBy(145 - 72.5);
    ASSERT_EQ(seeks.size(), 1);
    progress(50.2);
    EXPECT_TRUE(bar->dragging());
    // 99.6 is close enough to the target of 100 to count as arrived, while 50.2 was not. No buffer
    // event is sent in this test.
    progress(99.6); // arrived: the seek is done
    EXPECT_FALSE(bar->dragging());
    progress(110);
    EXPECT_DOUBLE_EQ(handleAt(), 159.5);

    // A seek that lands far from its target (a key frame away) still lets go.
    dragHandleBy(217.5 - 159.5);
    EXPECT_DOUBLE_EQ(seeks.last(), 150);
    // Reports of 120 never come near the target of 150, so only their number can end the hold: one
    // short of the limit it still holds, and the next report releases it. The report after that
    // puts the handle at 120 / 200 * 290 = 174.
    for (int i = 0; i < ScrubBarView::SEEK_SETTLE_REPORTS - 1; ++i)
        progress(120);
    EXPECT_TRUE(bar->dragging());
    progress(120);
    EXPECT_FALSE(bar->dragging());
    progress(120);
    EXPECT_DOUBLE_EQ(handleAt(), 174);
}

TEST_F(ScrubBarTest, ATapOnTheTrackSeeksThereAndOnlyThere) {
    progress(50);
    // The tapped pixel becomes the handle's left edge: 145 / 290 * 200 = 100 seconds.
    QPointF p = onTrack(145);
    platform.stage().pointerDown(p.x(), p.y());
    platform.stage().pointerUp(p.x(), p.y());
    ASSERT_EQ(seeks.size(), 1);
    EXPECT_DOUBLE_EQ(seeks[0], 100);
    EXPECT_DOUBLE_EQ(handleAt(), 145);
    // Ends the hold from the first tap, so that it cannot be the reason why the following taps do
    // nothing. 295 is still on the track but beyond the last handle position, 290.
    model->bufferFull();

    // Above the track, past its usable end, and with the handle hidden (live): nothing.
    for (QPointF q : {onTrack(145) - QPointF(0, 20), onTrack(295)}) {
        platform.stage().pointerDown(q.x(), q.y());
        platform.stage().pointerUp(q.x(), q.y());
    }
    progress(12, std::nan(""), true);
    p = onTrack(100);
    platform.stage().pointerDown(p.x(), p.y());
    platform.stage().pointerUp(p.x(), p.y());
    EXPECT_EQ(seeks.size(), 1);
}

TEST_F(ScrubBarTest, DownloadBarShowsTheLoadedShareOfProgressiveFilesOnly) {
    model->setSrc("http://media.example/clip.mp4");
    model->setBytesLoaded(50);
    model->setBytesTotal(200);
    progress(10);
    // The loaded share uses the full track and not the handle's range: 50 / 200 * 300 = 75. A
    // total of 0 must give width 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(bar->downloadProgress()->width(), 75);
    model->setBytesTotal(0);
    progress(11);
    EXPECT_DOUBLE_EQ(bar->downloadProgress()->width(), 0);

    model->setSrc("rtmp://cdn.example/vod/clip.flv");
    model->setBytesTotal(200);
    progress(12);
    EXPECT_DOUBLE_EQ(bar->downloadProgress()->width(), 0);
}

TEST_F(ScrubBarTest, ATrackOfLengthZeroStaysFiniteAndSeeksNothing) {
    // Each width is less than the 112 pixels that the time display and gap take, so the track is
    // held at 0 instead of going negative. A drag must then neither start a hold nor divide by the
    // empty range.
    for (double w : {50.0, 0.0, -20.0}) {
        bar->setWidth(w);
        EXPECT_DOUBLE_EQ(bar->trackLength(), 0) << w;
        progress(50);
        EXPECT_TRUE(std::isfinite(bar->handle()->x()));
        EXPECT_DOUBLE_EQ(handleAt(), 0);
        dragHandleBy(30);
        EXPECT_TRUE(std::isfinite(bar->handle()->x()));
        EXPECT_FALSE(bar->dragging());
    }
    // NaN fails every ordered comparison, so a test for negative widths alone would let it
    // through.
    bar->setWidth(std::nan(""));
    EXPECT_DOUBLE_EQ(bar->trackLength(), 0);
    progress(50, 0); // a length of 0
    EXPECT_TRUE(std::isfinite(bar->handle()->x()));
    EXPECT_TRUE(seeks.isEmpty());
}
