/*
 * Drives a CdnMediaComponent against the fake media backend, so no server or engine is needed. A
 * load makes a connection, the test answers for it with succeed(), and the stream that comes of
 * this is checked for the commands it received. The fixture's listeners turn the component's
 * events into two lists, which the tests compare and clear between steps. The newest fakes are
 * looked up at each use, so stream() has something to give only after load() and succeed(). An
 * error the component finds by itself needs the virtual clock to move, while one sent through a
 * fake is expected at once.
 */
#include "platform/media/CdnMediaComponent.h"

#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/media/FakeConnection.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/media/FakeStream.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/VideoPicture.h"

#include <gtest/gtest.h>

using namespace rt;
using Kind = CdnMediaComponent::Kind;

namespace {

// The fake is installed before the component is made, which is why ams is built in the constructor
// body and not by a member initializer.
struct ComponentTest : ::testing::Test {
    Platform platform{Scheduler::Virtual};
    std::shared_ptr<FakeMediaBackend> media = std::make_shared<FakeMediaBackend>();
    std::shared_ptr<CdnMediaComponent> ams;
    QStringList events;
    QList<int> errors;
    ComponentTest() {
        platform.setMedia(media);
        ams = std::make_shared<CdnMediaComponent>(800, 450);
        ams->addEventListener(CdnMediaComponent::LOADED, [this](Event&) { events << "loaded"; });
        ams->addEventListener(MediaErrorEvent::MEDIA_ERROR,
                              [this](Event& e) { errors << static_cast<MediaErrorEvent&>(e).number; });
    }
    std::shared_ptr<FakeConnection> conn() const { return media->lastConnection(); }
    // Gives null when nothing has been loaded yet, so a test can assert on it instead of crashing
    // on a missing connection.
    std::shared_ptr<FakeStream> stream() const { return conn() ? conn()->lastStream() : nullptr; }
};

} // namespace

TEST(CdnMediaComponentKinds, TheKindComesFromTheAddress) {
    // The scheme is compared without regard to case. For rtmp the first path part must be exactly
    // "live", so "livehd" counts as on demand. For http the ending before the query decides, so
    // "clip.mp4?x=1" is progressive, and https is refused even with a known ending.
    const std::pair<const char*, Kind> cases[] = {
        {"rtmp://h/live/stream_200", Kind::Live},
        {"RTMPT://h:80/live/radio?token=1", Kind::Live},
        {"rtmp://h/livehd/stream", Kind::OnDemand},
        {"rtmpe://h/vod/clip.mp4", Kind::OnDemand},
        {"rtmp://h", Kind::OnDemand},
        {"http://h/clips/clip.mp4?x=1", Kind::Progressive},
        {"http://h/radio.mp3", Kind::Progressive},
        {"http://h/hds/stream.f4m", Kind::HttpDynamic},
        {"http://h/page.html", Kind::Unsupported},
        {"https://h/clip.mp4", Kind::Unsupported},
        {"file:///etc/passwd", Kind::Unsupported},
        {"clip.mp4", Kind::Unsupported},
        {"", Kind::Unsupported},
    };
    for (const auto& [url, kind] : cases)
        EXPECT_EQ(CdnMediaComponent::kindOf(url), kind) << url;
}

TEST_F(ComponentTest, ConnectsByKindAndPlaysWhenLoaded) {
    struct Case {
        const char* url;
        const char *host, *protocol, *auth, *played;
    };
    // Live keeps its query in the stream name. On demand, the query goes to the connection and is
    // also put back on the name that is played, after ".flv" is cut: "folder/clip.flv?auth=x"
    // plays as "folder/clip?auth=x". A progressive file connects to an empty host and plays its
    // whole address.
    const Case cases[] = {
        {"rtmp://h:1935/live/stream_200?token=a.flv", "h:1935/live", "rtmp", "", "stream_200?token=a.flv"},
        {"rtmpte://h/vod/folder/clip.flv?auth=x", "h/vod", "rtmpe,rtmpte", "auth=x", "folder/clip?auth=x"},
        {"http://h/clip.mp4", "", "any", "", "http://h/clip.mp4"},
    };
    // One component runs through all the cases, so the second and third turns also replace a load
    // that is already playing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        events.clear();
        ams->load(c.url);
        ASSERT_TRUE(conn());
        EXPECT_EQ(conn()->connectedTo(), c.host);
        EXPECT_EQ(conn()->requestedProtocol(), c.protocol);
        EXPECT_EQ(conn()->connectionAuth(), c.auth);
        // Nothing may be announced while the connection is still unanswered; "loaded" waits for
        // succeed().
        EXPECT_TRUE(events.isEmpty());
        EXPECT_FALSE(ams->loaded());
        conn()->succeed();
        ASSERT_TRUE(stream());
        EXPECT_EQ(events, QStringList{"loaded"});
        // The whole call list is compared, so a second play or a stray command would fail here
        // too.
        EXPECT_EQ(stream()->calls(), QStringList{QString("play ") + c.played});
        EXPECT_EQ(ams->stream(), stream());
        EXPECT_EQ(ams->connection(), conn());
        EXPECT_EQ(stream()->videoSink(), ams->picture());
    }
    // A new load drops the old connection and stream.
    auto old = stream();
    // old is held because stream() now looks at the new connection and could no longer reach the
    // one that must be closed.
    ams->load("rtmp://h/live/radio");
    EXPECT_TRUE(old->closed());
    EXPECT_FALSE(ams->stream());
}

TEST_F(ComponentTest, WithoutAutoStartTheStreamWaitsForPlay) {
    ams->setAutoStart(false);
    // Set while there is no stream, so the component has to keep the level and hand it to the
    // stream it makes later.
    ams->setSoundLevel(0.3);
    ams->load("rtmp://h/live/stream_200");
    conn()->succeed();
    EXPECT_EQ(events, QStringList{"loaded"});
    EXPECT_TRUE(stream()->calls().isEmpty());
    EXPECT_DOUBLE_EQ(stream()->soundLevel(), 0.3);
    // The first play() starts the stream by name. After a pause the same call must resume, since
    // playing by name again would start the stream over.
    ams->play();
    ams->pause();
    ams->play();
    EXPECT_EQ(stream()->calls(), (QStringList{"play stream_200", "pause", "resume"}));
    // Levels above the range are held at 1, so 7 reaches the stream as 1.
    ams->setSoundLevel(7);
    EXPECT_DOUBLE_EQ(stream()->soundLevel(), 1);
}

TEST_F(ComponentTest, ErrorsAreReportedOnceEachAndNeverInsideTheCall) {
    ams->load("https://h/live/stream_200");
    EXPECT_TRUE(errors.isEmpty()) << "not inside load()";
    platform.scheduler().advance(1);
    EXPECT_EQ(errors, QList<int>{MediaErrorEvent::INVALID_PROTOCOL});

    errors.clear();
    ams->load("http://h/hds/stream.f4m");
    ams->load("http://h/missing.mp4"); // the earlier load's error is dropped with it
    platform.scheduler().advance(1);
    EXPECT_TRUE(errors.isEmpty());
    // No error is left from the .f4m load, and the second load is still usable: its connection can
    // be answered as usual.
    conn()->succeed();
    // A missing file comes as the connection's error and the stream's status: one error.
    conn()->sendError(MediaErrorEvent::FILE_NOT_FOUND);
    stream()->sendStatus(NetStatusEvent::PLAY_STREAM_NOT_FOUND, "error");
    EXPECT_EQ(errors, QList<int>{MediaErrorEvent::FILE_NOT_FOUND});

    errors.clear();
    ams->load("rtmp://h/vod/nosuch.mp4");
    conn()->succeed();
    // Here the status comes first and gives FILE_NOT_FOUND by itself. The connection's error after
    // it has another number, so it is reported as well: a repeat of the same error is swallowed, a
    // different one is not.
    stream()->sendStatus(NetStatusEvent::PLAY_STREAM_NOT_FOUND, "error");
    conn()->sendError(MediaErrorEvent::CONNECTION_FAILED);
    EXPECT_EQ(errors, (QList<int>{MediaErrorEvent::FILE_NOT_FOUND, MediaErrorEvent::CONNECTION_FAILED}));
}

TEST_F(ComponentTest, CloseStopsEverythingAndIsSafeTwiceAndBeforeAnyLoad) {
    ams->close();
    ams->load("rtmp://h/live/stream_200");
    conn()->succeed();
    // Both fakes are held so that the test can still send through them after close(), as a late
    // answer would.
    auto s = stream();
    auto c = conn();
    ams->close();
    ams->close();
    EXPECT_TRUE(s->closed());
    EXPECT_TRUE(c->closed());
    EXPECT_FALSE(ams->loaded());
    s->sendStatus(NetStatusEvent::PLAY_STREAM_NOT_FOUND);
    c->sendError(MediaErrorEvent::CONNECTION_FAILED);
    EXPECT_TRUE(errors.isEmpty()) << "nothing after close";
    ams->play(); // no stream: nothing happens
}

TEST_F(ComponentTest, ThePictureIsFittedIntoTheFrameKeepingItsShape) {
    platform.stage().addChild(ams);
    ams->load("rtmp://h/live/stream_200");
    conn()->succeed();
    // The size given to the constructor holds before any picture has arrived.
    EXPECT_DOUBLE_EQ(ams->width(), 800);
    EXPECT_DOUBLE_EQ(ams->height(), 450);
    // No metadata size: the first picture gives the shape (4:3 into 800 by 450).
    QImage frame(320, 240, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::green);
    stream()->sendFrame(frame);
    const auto& p = ams->picture();
    // The scale is the smaller of 800/320 = 2.5 and 450/240 = 1.875. That gives 600 by 450, and
    // the 200 left over in width is split evenly, so x is 100.
    EXPECT_DOUBLE_EQ(p->displayWidth(), 600);
    EXPECT_DOUBLE_EQ(p->displayHeight(), 450);
    EXPECT_DOUBLE_EQ(p->x(), 100);
    EXPECT_DOUBLE_EQ(ams->width(), 800) << "the frame keeps its size";
    // The metadata's size counts over the pictures'.
    stream()->sendMetadata(1280, 720);
    // 1280 by 720 has the frame's own shape, so the scale is 0.625 both ways and no border is
    // left.
    EXPECT_DOUBLE_EQ(p->displayWidth(), 800);
    EXPECT_DOUBLE_EQ(p->displayHeight(), 450);
    QImage shot = platform.stage().render();
    EXPECT_EQ(QColor(shot.pixel(400, 225)), QColor(Qt::green));
    // Rubbish sizes leave the picture filling the frame, finite.
    stream()->sendMetadata(std::nan(""), 0);
    // A shape worked out from NaN and 0 would spread into the picture's size and position, so the
    // frame's size has to be used instead.
    EXPECT_DOUBLE_EQ(p->displayWidth(), 800);
    EXPECT_TRUE(std::isfinite(p->x()));
}
