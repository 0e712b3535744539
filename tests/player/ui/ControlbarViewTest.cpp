/*
 * Puts a control bar on a test stage of 762 by 437 and checks where its parts lie, what it asks of
 * the model and which state it shows back. A test calls make() first, since the bar, the video
 * view and the command listeners exist only after it. Clicks travel as pointer events through the
 * stage to a button and on to the model, whose events the listeners collect in commands. Other
 * steps drive the model or the stage directly and then read the buttons. Two tests render the
 * stage and compare single pixels.
 */
#include "player/ui/ControlbarView.h"
#include "../view/ViewFixture.h"

#include "platform/media/StreamDataEvent.h"
#include "platform/text/TextField.h"
#include "player/ui/ClosedCaptionButton.h"
#include "player/ui/FullScreenButton.h"
#include "player/ui/MuteButton.h"
#include "player/ui/ScrubBarView.h"
#include "player/ui/VolumeControlView.h"
#include "player/view/VideoView.h"
#include "toolkit/components/buttons/PTFButton.h"
#include "toolkit/control/AppContext.h"

using fenmark::PTFButton;
using fenmark::player::ClosedCaptionButton;
using fenmark::player::ControlbarView;
using fenmark::player::FullScreenButton;
using fenmark::player::Model;
using fenmark::player::VideoView;

namespace {

// The bar with its protected teardown reachable.
struct KillableBar : ControlbarView {
    using ControlbarView::ControlbarView;
    using ControlbarView::killChildren;
};

struct ControlbarTest : playertest::ViewTest {
    // Needs the base fixture's platform, which is constructed before any member here. Standing
    // ahead of the view pointers, it is also built before them and destroyed after them.
    fenmark::AppContext context{platform};
    std::shared_ptr<KillableBar> bar;
    std::shared_ptr<VideoView> video;
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();
    QStringList commands;

    // Can be called again within a test: video and bar are replaced and commands starts empty, so
    // a later check sees only what happened since the last call. Pointers taken from an earlier
    // bar do not follow the new one.
    void make(QVariantMap params = {}) {
        makeModel(params);
        commands.clear();
        for (const QString &t :
             {Model::EVENT_PLAY, Model::EVENT_PAUSE, Model::EVENT_STOP, Model::EVENT_CLOSE,
              Model::EVENT_TOGGLE_FULLSCREEN, Model::EVENT_TOGGLE_CLOSEDCAPTION})
            model->addEventListener(t, owner.get(), t.toUtf8(),
                                    [this](rt::Event &e) { commands << e.type(); });
        video = std::make_shared<VideoView>(model);
        bar = std::make_shared<KillableBar>(model);
        platform.stage().setSize(762, 437); // the player's size, for the pictures
        platform.stage().addChild(video);
        platform.stage().addChild(bar);
        // The size is sent last, when the bar already exists, so that the positions the tests read
        // belong to this bar at 762 by 437.
        model->resize(762, 437);
    }
    // Presses and releases at one point, 15 pixels into the button both ways. A failed ASSERT
    // leaves only this helper, not the calling test, so the checks after a click still run. A
    // hidden button counts as a failure, so callers pick the one of play and pause that is
    // showing.
    void click(const std::shared_ptr<PTFButton> &b) {
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->visible());
        const QPointF p = b->localToGlobal(QPointF(15, 15));
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    }
    // Both buttons are checked because they share one place: with both visible or both hidden,
    // playShown() and pauseShown() are false alike.
    bool playShown() const { return bar->playButton()->visible() && !bar->pauseButton()->visible(); }
    bool pauseShown() const { return !bar->playButton()->visible() && bar->pauseButton()->visible(); }
};

} // namespace

// Vertically the bar takes the bottom 60 pixels, 437 - 60 = 377, and hides at 437 + 10 = 447. The
// buttons stand 34 apart: 6, 40, 74 from the left and 726, 692, 658 from the right.
TEST_F(ControlbarTest, LayoutFillsTheRoomBetweenTheLeftAndRightGroups) {
    make({{"title", "Round 3 highlights"}});
    EXPECT_EQ(bar->showY(), 377);
    EXPECT_EQ(bar->hideY(), 447);
    EXPECT_EQ(bar->y(), 377);
    EXPECT_EQ(bar->closeButton()->x(), 726);
    EXPECT_EQ(bar->fullscreenButton()->x(), 692);
    EXPECT_EQ(bar->closedCaptionButton()->x(), 658);
    EXPECT_EQ(bar->playButton()->x(), 6);
    EXPECT_EQ(bar->pauseButton()->x(), 6);
    EXPECT_EQ(bar->stopButton()->x(), 40);
    EXPECT_EQ(bar->volumeControl()->x(), 74);
    const double titleX = 74 + bar->volumeControl()->width() + 4;
    EXPECT_DOUBLE_EQ(bar->titleTxt()->x(), titleX);
    const double scrubX = titleX + bar->titleTxt()->width() + 4;
    EXPECT_DOUBLE_EQ(bar->scrubBar()->x(), scrubX);
    // The room ends 4 pixels before the caption button, 658 - 4 = 654. The track gets what is left
    // after the scrub bar's start, a gap of 2 and the time display.
    EXPECT_DOUBLE_EQ(bar->scrubBar()->trackLength(),
                     654 - scrubX - 2 - bar->scrubBar()->timeDisplay()->width());
    EXPECT_EQ(bar->preferredHeight(), 60);

    // Squeezed to nothing: every place finite, the track empty.
    model->resize(100, 60);
    EXPECT_TRUE(std::isfinite(bar->scrubBar()->x()));
    EXPECT_EQ(bar->scrubBar()->trackLength(), 0);
}

TEST_F(ControlbarTest, PlayAndPauseAlternateWithClicksAndModelEvents) {
    make();
    EXPECT_TRUE(pauseShown()) << "autostart";
    click(bar->pauseButton());
    EXPECT_TRUE(playShown());
    click(bar->playButton());
    EXPECT_TRUE(pauseShown());
    EXPECT_EQ(commands, (QStringList{Model::EVENT_PAUSE, Model::EVENT_PLAY}));

    // From here the model changes without a click, so the buttons must follow its events and not
    // just their own presses.
    model->endOfItem();
    EXPECT_TRUE(playShown());
    model->showPauseButton();
    EXPECT_TRUE(pauseShown());
    model->stopPlayback();
    EXPECT_TRUE(playShown());
    model->play();
    EXPECT_TRUE(pauseShown());

    // With autostart off the bar starts on play. The new make() also emptied commands, which is
    // why the close event stands alone below.
    make({{"autostart", "false"}});
    EXPECT_TRUE(playShown());
    click(bar->closeButton());
    EXPECT_EQ(commands, QStringList{Model::EVENT_CLOSE});
}

TEST_F(ControlbarTest, StopShowsPlayAndLeavesTheStreamPausedAtTheStart) {
    make();
    model->UIready();
    model->setSrc("rtmp://cdn.example/vod/clip.flv");
    // The stream is fetched only after the connection has succeeded, and the ASSERT stops the test
    // if there is none.
    conn()->succeed();
    auto s = stream();
    ASSERT_TRUE(s);
    // Puts the bar into the pause state first, so that the play button seen after the stop click
    // is the work of that click.
    model->showPauseButton();
    click(bar->stopButton());
    EXPECT_TRUE(playShown());
    ASSERT_GE(s->calls().size(), 2);
    // Only the last two calls are compared, as starting the stream may have logged others before.
    // The order counts: pause, then back to 0, which lets the next play click use resume.
    EXPECT_EQ(s->calls().mid(s->calls().size() - 2), (QStringList{"pause", "seek 0"}));
    click(bar->playButton());
    EXPECT_EQ(s->calls().last(), "resume");
    EXPECT_TRUE(pauseShown());
}

TEST_F(ControlbarTest, TitleIsFittedTo330PixelsAtSize17) {
    make({{"title", "The final round from the first tee to the eighteenth green, with every shot of the "
                    "leaders and the playoff"}});
    // The fitted title may be cut to any length within the limit, so the test asks only that it
    // fits and that something is left. A short title must come through unchanged, and a missing
    // one gives empty text.
    EXPECT_LE(bar->titleTxt()->width(), ControlbarView::TITLE_WIDTH);
    EXPECT_FALSE(bar->titleTxt()->text().isEmpty());
    make({{"title", "Hole 12"}});
    EXPECT_EQ(bar->titleTxt()->text(), "Hole 12");
    make();
    EXPECT_EQ(bar->titleTxt()->text(), "");
}

TEST_F(ControlbarTest, HideAndShowMoveTheBarAndSwitchItsPointer) {
    make();
    bar->hide();
    // Pointer input to the children goes off at once, before the bar has moved. The position is
    // read only after the scheduler has advanced by 300, whereas show(false) puts the bar back
    // without any advance.
    EXPECT_FALSE(bar->mouseChildren());
    platform.scheduler().advance(300);
    EXPECT_EQ(bar->y(), 447);
    bar->show(false);
    EXPECT_EQ(bar->y(), 377);
    EXPECT_TRUE(bar->mouseChildren());

    make({{"hideControls", "true"}});
    EXPECT_FALSE(bar->visible());
}

TEST_F(ControlbarTest, FullScreenAndCaptionButtonsAskTheModelAndShowItsState) {
    make();
    auto fs = bar->fullscreenButton();
    auto cc = bar->closedCaptionButton();
    ASSERT_TRUE(fs && cc);
    EXPECT_EQ(fs->iconFrame(), 1);
    EXPECT_EQ(cc->iconFrame(), 1);

    click(fs);
    EXPECT_EQ(commands, QStringList{Model::EVENT_TOGGLE_FULLSCREEN});
    // The click only sends the request. The icon follows the stage's display state, so it stays on
    // frame 1 until the stage really changes.
    EXPECT_EQ(fs->iconFrame(), 1) << "the stage did not change its display";
    platform.stage().setDisplayState(QStringLiteral("fullScreen"));
    EXPECT_EQ(fs->iconFrame(), 2);
    // Off the stage it no longer follows the stage; back on, it shows the display as it is.
    platform.stage().removeChild(bar.get());
    platform.stage().setDisplayState(QStringLiteral("normal"));
    EXPECT_EQ(fs->iconFrame(), 2);
    platform.stage().addChild(bar);
    EXPECT_EQ(fs->iconFrame(), 1);

    click(cc);
    EXPECT_TRUE(model->closedCaptionsVisible());
    EXPECT_EQ(cc->iconFrame(), 2);
    click(cc);
    EXPECT_FALSE(model->closedCaptionsVisible());
    EXPECT_EQ(cc->iconFrame(), 1);
    // Counted rather than compared as a list, because commands still holds the full-screen request
    // from the start of the test.
    EXPECT_EQ(commands.count(Model::EVENT_TOGGLE_CLOSEDCAPTION), 2);

    // A model whose captions already show starts the button on frame 2.
    model->toggleClosedCaption();
    auto fresh = std::make_shared<ClosedCaptionButton>();
    // The two clicks left the captions hidden and the toggle showed them again before this button
    // existed, so init() has to read the model's present state and cannot wait for an event.
    fresh->init(model);
    EXPECT_EQ(fresh->iconFrame(), 2);
}

TEST_F(ControlbarTest, HiddenFullScreenButtonKeepsItsPlace) {
    make();
    // Hides the full-screen button and sets the matching error message. The caption button must
    // not move up into the gap, so the layout may not depend on visibility.
    model->playlistNotAvailable();
    EXPECT_FALSE(bar->fullscreenButton()->visible());
    EXPECT_EQ(bar->fullscreenButton()->x(), 692);
    EXPECT_EQ(bar->closedCaptionButton()->x(), 658);
    EXPECT_EQ(model->errorMessage(), Model::errorMessage(Model::ERROR_FULLSCREEN_NOT_ALLOWED));

    // The picture: the close and caption faces drawn, the full-screen place empty.
    const QImage shot = platform.stage().render();
    // Samples 2 pixels inside a button's left edge, at stage row 377 + 15 + 2 = 394. The reference
    // at 600 lies left of the caption button at 658, where no button face stands.
    const auto face = [&](double x) { return QColor(shot.pixel(int(x) + 2, 377 + 15 + 2)); };
    const QColor barColour = face(600);
    EXPECT_NE(face(726), barColour);
    EXPECT_NE(face(658), barColour);
    EXPECT_EQ(face(692), barColour);
}

TEST_F(ControlbarTest, TrackAndIconsAreDrawn) {
    make();
    // The empty scrub track shows between the handle and the time display.
    const QImage shot = platform.stage().render();
    const double trackX = bar->scrubBar()->x() + bar->scrubBar()->trackLength() / 2;
    // The middle of the track is sampled because the handle rests at its start and would cover the
    // colour there.
    EXPECT_EQ(QColor(shot.pixel(int(trackX), 377 + 17 + 8 + 4)), QColor(0x3A, 0x3A, 0x3A));

    // Takes x on the stage but y from the top of the button row, 377 + 15 = 392. It renders anew
    // on each call, since the display state changes between the checks.
    const auto white = [&](double x, double y) {
        const QImage shot = platform.stage().render();
        const QColor c(shot.pixel(int(x), int(377 + 15 + y)));
        return c.red() > 200 && c.green() > 200 && c.blue() > 200;
    };
    // Normal display: the corner marks bend at the button's corners; full screen: near the middle.
    EXPECT_TRUE(white(692 + 7, 7 + 3));
    // Each state is tested at both points, (699, 402) and (704, 401), one white and one not. An
    // icon that never changed would fail after the switch.
    EXPECT_FALSE(white(692 + 12, 12 - 3));
    platform.stage().setDisplayState(QStringLiteral("fullScreen"));
    EXPECT_FALSE(white(692 + 7, 7 + 3));
    EXPECT_TRUE(white(692 + 12, 12 - 3));
}

TEST_F(ControlbarTest, EveryButtonTakesItsTabIndex) {
    make();
    // The tab order is not the order on screen: full screen comes fourth, ahead of the mute button
    // far to its left. Play and pause keep separate numbers although they share a place.
    const std::vector<std::pair<rt::InteractiveObject *, int>> order = {
        {bar->playButton().get(), 1},       {bar->pauseButton().get(), 2},
        {bar->stopButton().get(), 3},       {bar->fullscreenButton().get(), 4},
        {bar->volumeControl()->muteButton().get(), 5}, {bar->closedCaptionButton().get(), 6},
        {bar->closeButton().get(), 7}};
    for (const auto &[object, index] : order)
        EXPECT_EQ(object->tabIndex(), index) << object->name().toStdString();
}

TEST_F(ControlbarTest, KilledChildrenNoLongerAct) {
    make();
    bar->killChildren();
    // The play button is left out because it is hidden here and click() would fail on it. The
    // others must still be visible after the teardown, yet send nothing and leave the pause button
    // showing.
    for (const auto &b : std::initializer_list<std::shared_ptr<PTFButton>>{
             bar->pauseButton(), bar->stopButton(), bar->fullscreenButton(), bar->closedCaptionButton(),
             bar->closeButton()})
        click(b);
    EXPECT_EQ(commands, QStringList{});
    EXPECT_TRUE(pauseShown());
}
