/*
 * Checks the volume control from three sides: the indicator and mute button it shows, the model's
 * volume, and the value kept in the store. A press or move on the indicator changes the model's
 * volume at once and sends a preview, whereas the release stores it and sends the one change
 * event. Muting sets the volume to 0 and keeps the former level for unmuting. Each test calls
 * make() first, because the control does not exist before it.
 */
#include "player/ui/VolumeControlView.h"
#include "../view/ViewFixture.h"

#include "platform/display/MovieClip.h"
#include "player/ui/MuteButton.h"
#include "player/view/VideoView.h"

using fenmark::player::Model;
using fenmark::player::VideoView;
using fenmark::player::VolumeControlView;

namespace {

struct VolumeTest : playertest::ViewTest {
    std::shared_ptr<VolumeControlView> control;
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();
    int changes = 0, previews = 0;

    // The first model only writes the volume to the store. The listeners go on the second one, so
    // the setup itself is not counted. The counters are not reset here, which matters when a test
    // calls this twice.
    void make(double storedVolume = 1) {
        makeModel();
        model->setVolume(storedVolume);
        makeModel(); // reads it back from the store, as a new player does
        model->addEventListener(Model::EVENT_VOLUME_CHANGE, owner.get(), "c",
                                [this](rt::Event &) { ++changes; });
        model->addEventListener(Model::EVENT_VOLUME_PREVIEW, owner.get(), "p",
                                [this](rt::Event &) { ++previews; });
        control = std::make_shared<VolumeControlView>();
        control->setPosition(50, 60);
        platform.stage().addChild(control);
        control->init(model);
    }
    int frame() const { return control->volumeIndicator()->currentFrame(); }
    // A new model reads its volume from the store, so this shows what was saved and not what the
    // current model is playing at.
    double stored() const { return Model().volume(); }
    // Stage point at a share of the indicator's width.
    QPointF at(double share) const {
        const auto &i = control->volumeIndicator();
        // The width already includes the scale and localToGlobal applies it again, so it is
        // divided out first.
        return i->localToGlobal(QPointF(share * i->width() / i->scaleX(), 4));
    }
    void clickMute() {
        const QPointF p = control->muteButton()->localToGlobal(QPointF(15, 15));
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    }
};

} // namespace

TEST_F(VolumeTest, IndicatorFrameFollowsTheStoredVolume) {
    // The frame is 1 plus the volume in whole percent, rounded: 0.5 gives 51, 0.004 rounds down to
    // frame 1 and 0.996 up to 101. Values outside 0 to 1 are clamped before that.
    const std::pair<double, int> cases[] = {{0, 1},       {0.5, 51},  {1, 101}, {0.004, 1},
                                            {0.996, 101}, {1.7, 101}, {-2, 1}};
    for (auto [v, f] : cases) {
        make(v);
        EXPECT_EQ(frame(), f) << v;
        EXPECT_GE(model->volume(), 0);
        EXPECT_LE(model->volume(), 1);
    }
}

TEST_F(VolumeTest, MuteRemembersTheLastVolumeAndAStoredSilenceStartsMuted) {
    make(0.6);
    EXPECT_FALSE(control->muteState());
    EXPECT_FALSE(control->muteButton()->muted());
    clickMute();
    EXPECT_TRUE(control->muteState());
    EXPECT_TRUE(control->muteButton()->muted());
    EXPECT_EQ(model->volume(), 0);
    EXPECT_EQ(frame(), 1);
    clickMute();
    EXPECT_DOUBLE_EQ(model->volume(), 0.6);
    EXPECT_EQ(frame(), 61);
    EXPECT_FALSE(control->muteButton()->muted());

    make(0);
    EXPECT_TRUE(control->muteState());
    EXPECT_TRUE(control->muteButton()->muted());
    clickMute();
    // A control that starts silent has no earlier level to return to, so unmuting goes to full
    // volume.
    EXPECT_DOUBLE_EQ(model->volume(), 1);
}

TEST_F(VolumeTest, ADragIsHeardAsItGoesButStoredAndReportedOnceOnRelease) {
    make(0.8);
    clickMute();
    // The mute click has already sent its own events and stored 0. Clearing the counters leaves
    // the drag alone to be counted, and that 0 is the stored value expected before the release.
    changes = previews = 0;

    QPointF p = at(0.25);
    platform.stage().pointerDown(p.x(), p.y());
    EXPECT_FALSE(control->muteState()) << "pressing unmutes";
    EXPECT_FALSE(control->muteButton()->muted());
    EXPECT_NEAR(model->volume(), 0.25, 0.01);
    EXPECT_EQ(frame(), 26);
    for (double share : {0.4, 0.55, 0.7}) {
        p = at(share);
        platform.stage().pointerMove(p.x(), p.y() + 40); // off the bar: still dragging
        EXPECT_NEAR(model->volume(), share, 0.01);
    }
    EXPECT_EQ(changes, 0);
    // One preview for the press and one for each of the three moves.
    EXPECT_EQ(previews, 4);
    EXPECT_EQ(stored(), 0) << "nothing stored before the release";

    p = at(0.9);
    platform.stage().pointerUp(p.x(), p.y() + 40);
    // The release takes its own position, 0.9, and not that of the last move at 0.7.
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(model->volume(), 0.9, 0.01);
    EXPECT_NEAR(stored(), 0.9, 0.01);
    EXPECT_EQ(frame(), 91);

    // After the release moves change nothing; beyond the ends the volume is clamped.
    platform.stage().pointerMove(at(0.1).x(), at(0.1).y());
    EXPECT_NEAR(model->volume(), 0.9, 0.01);
    p = at(0.5);
    platform.stage().pointerDown(p.x(), p.y());
    platform.stage().pointerMove(p.x() + 500, p.y());
    EXPECT_EQ(model->volume(), 1);
    // The release point is clamped as well: the last move had reached 1, yet letting go beyond the
    // left end stores 0.
    platform.stage().pointerUp(p.x() - 500, p.y());
    EXPECT_EQ(model->volume(), 0);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(changes, 2);
}

TEST_F(VolumeTest, TheStreamHearsTheDragAsItGoes) {
    make(1);
    // The video view is built before the source is set and kept for the whole test. The level is
    // read from the stream after the press and after the move, so it must change before anything
    // is stored.
    auto view = std::make_shared<VideoView>(model);
    model->UIready();
    model->setSrc("rtmp://cdn.example/vod/clip.flv");
    conn()->succeed();
    auto s = stream();
    ASSERT_TRUE(s);
    QPointF p = at(0.3);
    platform.stage().pointerDown(p.x(), p.y());
    EXPECT_NEAR(s->soundLevel(), 0.3, 0.01);
    p = at(0.6);
    platform.stage().pointerMove(p.x(), p.y());
    EXPECT_NEAR(s->soundLevel(), 0.6, 0.01);
    platform.stage().pointerUp(p.x(), p.y());
    EXPECT_NEAR(s->soundLevel(), 0.6, 0.01);
}
