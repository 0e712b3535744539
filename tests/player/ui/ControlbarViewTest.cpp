#include "player/ui/ControlbarView.h"
#include "../view/ViewFixture.h"

#include "platform/media/StreamDataEvent.h"
#include "platform/text/TextField.h"
#include "player/ui/ScrubBarView.h"
#include "player/ui/VolumeControlView.h"
#include "player/view/VideoView.h"
#include "toolkit/components/buttons/PTFButton.h"
#include "toolkit/control/AppContext.h"

using fenmark::PTFButton;
using fenmark::player::ControlbarView;
using fenmark::player::Model;
using fenmark::player::VideoView;

namespace {

struct ControlbarTest : playertest::ViewTest {
    fenmark::AppContext context{platform};
    std::shared_ptr<ControlbarView> bar;
    std::shared_ptr<VideoView> video;
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();
    QStringList commands;

    void make(QVariantMap params = {}) {
        makeModel(params);
        commands.clear();
        for (const QString &t :
             {Model::EVENT_PLAY, Model::EVENT_PAUSE, Model::EVENT_STOP, Model::EVENT_CLOSE})
            model->addEventListener(t, owner.get(), t.toUtf8(),
                                    [this](rt::Event &e) { commands << e.type(); });
        video = std::make_shared<VideoView>(model);
        bar = std::make_shared<ControlbarView>(model);
        platform.stage().addChild(video);
        platform.stage().addChild(bar);
        model->resize(762, 437);
    }
    void click(const std::shared_ptr<PTFButton> &b) {
        ASSERT_TRUE(b);
        const QPointF p = b->localToGlobal(QPointF(15, 15));
        platform.stage().pointerDown(p.x(), p.y());
        platform.stage().pointerUp(p.x(), p.y());
    }
    bool playShown() const { return bar->playButton()->visible() && !bar->pauseButton()->visible(); }
    bool pauseShown() const { return !bar->playButton()->visible() && bar->pauseButton()->visible(); }
};

} // namespace

TEST_F(ControlbarTest, LayoutFillsTheRoomBetweenTheLeftAndRightGroups) {
    make({{"title", "Round 3 highlights"}});
    EXPECT_EQ(bar->showY(), 377);
    EXPECT_EQ(bar->hideY(), 447);
    EXPECT_EQ(bar->y(), 377);
    EXPECT_EQ(bar->closeButton()->x(), 726);
    EXPECT_EQ(bar->playButton()->x(), 6);
    EXPECT_EQ(bar->pauseButton()->x(), 6);
    EXPECT_EQ(bar->stopButton()->x(), 40);
    EXPECT_EQ(bar->volumeControl()->x(), 74);
    const double titleX = 74 + bar->volumeControl()->width() + 4;
    EXPECT_DOUBLE_EQ(bar->titleTxt()->x(), titleX);
    const double scrubX = titleX + bar->titleTxt()->width() + 4;
    EXPECT_DOUBLE_EQ(bar->scrubBar()->x(), scrubX);
    EXPECT_DOUBLE_EQ(bar->scrubBar()->trackLength(),
                     722 - scrubX - 2 - bar->scrubBar()->timeDisplay()->width());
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

    model->endOfItem();
    EXPECT_TRUE(playShown());
    model->showPauseButton();
    EXPECT_TRUE(pauseShown());
    model->stopPlayback();
    EXPECT_TRUE(playShown());
    model->play();
    EXPECT_TRUE(pauseShown());

    make({{"autostart", "false"}});
    EXPECT_TRUE(playShown());
    click(bar->closeButton());
    EXPECT_EQ(commands, QStringList{Model::EVENT_CLOSE});
}

TEST_F(ControlbarTest, StopShowsPlayAndLeavesTheStreamPausedAtTheStart) {
    make();
    model->UIready();
    model->setSrc("rtmp://cdn.example/vod/clip.flv");
    conn()->succeed();
    auto s = stream();
    ASSERT_TRUE(s);
    model->showPauseButton();
    click(bar->stopButton());
    EXPECT_TRUE(playShown());
    ASSERT_GE(s->calls().size(), 2);
    EXPECT_EQ(s->calls().mid(s->calls().size() - 2), (QStringList{"pause", "seek 0"}));
    click(bar->playButton());
    EXPECT_EQ(s->calls().last(), "resume");
    EXPECT_TRUE(pauseShown());
}

TEST_F(ControlbarTest, TitleIsFittedTo330PixelsAtSize17) {
    make({{"title", "The final round from the first tee to the eighteenth green, with every shot of the "
                    "leaders and the playoff"}});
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
    EXPECT_FALSE(bar->mouseChildren());
    platform.scheduler().advance(300);
    EXPECT_EQ(bar->y(), 447);
    bar->show(false);
    EXPECT_EQ(bar->y(), 377);
    EXPECT_TRUE(bar->mouseChildren());

    make({{"hideControls", "true"}});
    EXPECT_FALSE(bar->visible());
}
