/*
 * Drives the video controller from both ends: the model gives it sources and commands, the fake
 * connection and stream answer as a server would, and the tests check what reaches the stream, the
 * surface and the model. The usual path is setSrc(), a connection, succeed(), a stream and its
 * first play call; SMIL sets and metafiles put a download before it, which needs the clock
 * advanced. The fakes and the recorded events outlive a player, so loops that build new players
 * reset model and controller and count from a known point.
 */
#include "ControllerFixture.h"

#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/StreamDataEvent.h"
#include "player/advertising/CuePointManager.h"

using fenmark::player::Model;
using fenmark::player::VideoController;
using playertest::StreamControllerTest;
using rt::NetStatusEvent;

TEST_F(StreamControllerTest, OnDemandConnectsToHostAndApplicationAndPlaysTheNameWithItsAuthentication) {
    // The address splits three ways: cdn.example/vod is what to connect to, folder/clip is the
    // stream name with .flv dropped, and auth=x1 goes along both with the connection and with the
    // play call.
    open("rtmp://cdn.example/vod/folder/clip.flv?auth=x1");
    ASSERT_EQ(connections(), 1);
    EXPECT_EQ(conn()->connectedTo(), "cdn.example/vod");
    EXPECT_EQ(conn()->connectionAuth(), "auth=x1");
    EXPECT_EQ(conn()->requestedPort(), "any");
    EXPECT_EQ(conn()->requestedProtocol(), "rtmp");
    EXPECT_EQ(events, QStringList{Model::EVENT_CONNECTION_CREATED});
    EXPECT_EQ(surface.calls, QStringList{"clear"}); // auto-start: the picture is not hidden

    // No stream is made before the connection succeeds; the arguments are the port and protocol
    // that worked.
    conn()->succeed("1935", "rtmp");
    auto s = stream();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->calls(), QStringList{"play folder/clip?auth=x1"});
    // 5 s is the limit for a single on-demand stream; the SMIL test below expects 8 for an
    // on-demand set and 10 for a live one.
    EXPECT_DOUBLE_EQ(s->maxBufferLength(), 5);
    EXPECT_TRUE(s->useFastStartBuffer());
    EXPECT_TRUE(s->reportPausesForProgressive());
    EXPECT_DOUBLE_EQ(s->volume(), 1);
    // The length is asked for by bare name, without the query that the play call carries.
    EXPECT_EQ(conn()->lengthRequests(), QStringList{"folder/clip"});
    EXPECT_EQ(surface.attached, s);
    EXPECT_EQ(events, (QStringList{Model::EVENT_CONNECTION_CREATED, Model::EVENT_STREAM_CREATED, Model::EVENT_SHOW_PAUSE}));
    EXPECT_TRUE(model->debugTrace().contains("Connected to rtmp://cdn.example/vod"));
    EXPECT_FALSE(model->isLive());
}

TEST_F(StreamControllerTest, ProtocolsAndLiveAddresses) {
    struct Case {
        const char* src;
        const char *host, *protocol, *played, *auth;
        bool live;
    };
    // Either encrypted scheme asks for both rtmpe and rtmpte. The .mp3 ending is cut from the
    // name, while .mp4 and the upper-case .FLV stay. In the live row the query goes with the play
    // call and not with the connection, and its own .flv ending is left as it is.
    const Case cases[] = {
        {"rtmpte://h/vod/clip.mp4", "h/vod", "rtmpe,rtmpte", "play clip.mp4", "", false},
        {"RTMPE://h/vod/clip.FLV", "h/vod", "rtmpe,rtmpte", "play clip.FLV", "", false},
        {"rtmpt://h:80/vod/a.mp3", "h:80/vod", "rtmpt", "play a", "", false},
        {"rtmp://h/live/hole17?token=t.flv", "h/live", "rtmp", "play hole17?token=t.flv", "", true},
    };
    for (const Case& c : cases) {
        // open() builds a new player only when model is null; the media backend stays, so conn()
        // returns the newest connection.
        model.reset();
        controller.reset();
        open(c.src);
        EXPECT_EQ(conn()->connectedTo(), c.host) << c.src;
        EXPECT_EQ(conn()->requestedProtocol(), c.protocol) << c.src;
        EXPECT_EQ(conn()->connectionAuth(), c.auth) << c.src;
        EXPECT_EQ(model->isLive(), c.live) << c.src;
        conn()->succeed();
        EXPECT_EQ(stream()->calls(), QStringList{c.played}) << c.src;
        EXPECT_EQ(stream()->useFastStartBuffer(), !c.live) << c.src;
        EXPECT_EQ(conn()->lengthRequests().isEmpty(), c.live) << c.src;
    }
}

TEST_F(StreamControllerTest, SameHostAndQueryWhileConnectedReusesTheConnection) {
    open("rtmp://h/vod/a.flv?auth=1");
    conn()->succeed();
    auto first = stream();
    events.clear();
    model->setSrc("rtmp://h/vod/other/b.flv?auth=1");
    EXPECT_EQ(connections(), 1);
    EXPECT_FALSE(events.contains(Model::EVENT_CONNECTION_CREATED));
    EXPECT_TRUE(first->closed());
    // The connection is kept but the stream is not: the old one is paused and closed, and the new
    // one plays without another succeed(), as the connection is already up.
    EXPECT_EQ(first->calls(), (QStringList{"play a?auth=1", "pause", "close"}));
    EXPECT_EQ(stream()->calls(), QStringList{"play other/b?auth=1"});

    // Another query is another connection; the old one is closed, and says nothing more.
    auto old = conn();
    model->setSrc("rtmp://h/vod/b.flv?auth=2");
    EXPECT_EQ(connections(), 2);
    EXPECT_TRUE(old->closed());
    const int before = int(events.size());
    old->sendStatus(NetStatusEvent::CONNECT_SUCCESS);
    // This number, 23, would ask for a restart if it came from the current connection, so
    // needsRestart() below shows that the controller no longer listens to the old one.
    old->sendError(rt::MediaErrorEvent::CONNECTION_FAILED);
    EXPECT_EQ(int(events.size()), before);
    EXPECT_FALSE(controller->needsRestart());
}

TEST_F(StreamControllerTest, FallBackPortAndProtocolAreRememberedPerHostAndResetBy6And23) {
    // Progressive sources and descriptions without a protocol ask for "any": they take what worked.
    net->setBody("http://127.0.0.1/flash/a.xml", "<streamMetafile><host>a.example:1935/vod</host><stream>s</stream></streamMetafile>");
    net->setBody("http://127.0.0.1/flash/b.xml", "<streamMetafile><host>b.example/vod</host><stream>s</stream></streamMetafile>");
    open("rtmp://a.example/vod/clip");
    conn()->succeed("80", "rtmpt");
    // The pair is stored under the server part, a.example; the application in the argument does
    // not matter, as the lookups with a.example/x below show.
    EXPECT_EQ(controller->successfulFor("a.example/vod"), std::make_pair(QString("80"), QString("rtmpt")));

    auto openMetafile = [&](const char* url) {
        model->setSrc(url);
        // The metafile arrives through the scheduler, so before this step conn() would still be
        // the previous connection.
        platform.scheduler().advance(1);
        return conn();
    };
    auto a = openMetafile("http://127.0.0.1/flash/a.xml");
    EXPECT_EQ(a->connectedTo(), "a.example:1935/vod");
    EXPECT_EQ(a->requestedPort(), "any"); // another server: a.example:1935 is not a.example
    auto b = openMetafile("http://127.0.0.1/flash/b.xml");
    EXPECT_EQ(b->requestedPort(), "any");
    EXPECT_EQ(b->requestedProtocol(), "any");
    model->setSrc("rtmpt://a.example/app2/clip");
    EXPECT_EQ(conn()->requestedPort(), "80");
    EXPECT_EQ(conn()->requestedProtocol(), "rtmpt");

    for (int number : {rt::MediaErrorEvent::TIME_OUT_CONNECTING, rt::MediaErrorEvent::CONNECTION_FAILED}) {
        // Each address gets its own application name, vod6, other6, third6 and then vod23 and so
        // on, because a matching host and query would reuse the open connection instead of making
        // one to inspect.
        const QString n = QString::number(number);
        model->setSrc("rtmp://a.example/vod" + n + "/clip");
        conn()->succeed("443", "rtmp");
        EXPECT_EQ(controller->successfulFor("a.example/x").first, "443");
        model->setSrc("rtmp://a.example/other" + n + "/clip");
        EXPECT_EQ(conn()->requestedPort(), "443");
        // Sent before this connection has succeeded: the remembered 443 did not work, so both 6
        // and 23 forget the pair and the next connection starts from "any" again.
        conn()->sendError(number);
        EXPECT_EQ(controller->successfulFor("a.example/x"), std::make_pair(QString("any"), QString("any"))) << number;
        EXPECT_EQ(controller->needsRestart(), number == 23);
        model->setSrc("rtmp://a.example/third" + n + "/clip");
        EXPECT_EQ(conn()->requestedPort(), "any") << number;
    }
}

TEST_F(StreamControllerTest, ConnectionErrorNumbersBecomeModelErrors) {
    struct Case {
        int number;
        QString code; // empty: ignored
        bool restart;
    };
    // Numbers 8 and 0 must pass without an error event or a message. Of the rest, 23 alone also
    // marks the player for a restart; the others just show their error.
    const Case cases[] = {
        {6, Model::ERROR_TIME_OUT_CONNECTING, false}, {7, Model::ERROR_FILE_NOT_FOUND, false},
        {9, Model::ERROR_LIVE_STREAM_TIMEOUT, false}, {13, Model::ERROR_CONNECTION_REJECTED, false},
        {22, Model::ERROR_NETSTREAM_FAILED, false},   {23, Model::ERROR_CONNECTION_FAILED, true},
        {8, {}, false},                               {0, {}, false},
    };
    for (const Case& c : cases) {
        model.reset();
        controller.reset();
        events.clear();
        open("rtmp://h/vod/clip");
        conn()->succeed();
        conn()->sendError(c.number);
        EXPECT_EQ(events.contains(Model::EVENT_SHOW_ERROR), !c.code.isEmpty()) << c.number;
        EXPECT_EQ(model->errorMessage(), c.code.isEmpty() ? QString() : Model::errorMessage(c.code)) << c.number;
        EXPECT_EQ(controller->needsRestart(), c.restart) << c.number;
    }
}

TEST_F(StreamControllerTest, StreamStatusesDriveTheModel) {
    open("rtmp://h/vod/clip");
    conn()->succeed();
    auto s = stream();
    events.clear();
    s->setTime(3.5);
    // For a source streamed from a server this status begins buffering, and the model's play start
    // comes from PLAY_RESET. Progressive sources have it the other way round, as their test shows.
    s->sendStatus(NetStatusEvent::PLAY_START);
    EXPECT_TRUE(model->isBuffering());
    EXPECT_FALSE(events.contains(Model::EVENT_PLAY_START)); // not progressive
    EXPECT_TRUE(model->debugTrace().contains("NetStream.Play.Start at stream time 3.5"));
    s->sendStatus(NetStatusEvent::PLAY_RESET);
    EXPECT_EQ(events, QStringList{Model::EVENT_PLAY_START});
    s->sendStatus(NetStatusEvent::BUFFER_FULL);
    EXPECT_FALSE(model->isBuffering());
    EXPECT_EQ(surface.calls.last(), "show");
    // A flush is reported to the model like a full buffer, which is why that event appears twice
    // in the list below.
    s->sendStatus(NetStatusEvent::BUFFER_FLUSH);
    s->sendStatus(NetStatusEvent::PLAY_STREAM_NOT_FOUND);
    EXPECT_EQ(events, (QStringList{Model::EVENT_PLAY_START, Model::EVENT_BUFFER_FULL, Model::EVENT_BUFFER_FULL,
                                   Model::EVENT_STREAM_NOT_FOUND, Model::EVENT_SHOW_ERROR}));
    EXPECT_EQ(model->errorMessage(), Model::errorMessage(Model::ERROR_FILE_NOT_FOUND));
    s->sendStatus(NetStatusEvent::PLAY_TRANSITION);
    EXPECT_TRUE(model->debugTrace().contains("Transition to new stream starting ..."));
    s->sendStatus("NetStream.Something.Else");
    EXPECT_TRUE(model->debugTrace().contains("NetStream.Something.Else at stream time"));

    s->sendMetadata(640, 360);
    EXPECT_EQ(surface.calls.last(), "scale 640x360");
    surface.state = "fullScreen";
    s->sendMetadata(320, 180);
    EXPECT_EQ(surface.count("scale 320x180"), 0);

    s->sendStreamLength(42);
    EXPECT_EQ(model->streamLength(), 42);
    conn()->sendStreamLength(43);
    EXPECT_EQ(model->streamLength(), 43);
    s->sendData(rt::StreamDataEvent::CUE_POINT, {{"name", "c"}});
    s->sendData(rt::StreamDataEvent::SWITCH_REQUESTED);
    s->sendData(rt::StreamDataEvent::SWITCH_ACKNOWLEDGED);
    s->sendData(rt::StreamDataEvent::SWITCH_COMPLETE);
    s->sendData(rt::StreamDataEvent::SUBSCRIBE_ATTEMPT);
    s->sendDebug("engine says hi");
    EXPECT_EQ(events.mid(5), (QStringList{"cuepoint", "switchRequested", "switchAcknowledged", "switchComplete"}));
    EXPECT_TRUE(model->debugTrace().contains("Trying to re-subscribe to the live stream ..."));
    EXPECT_TRUE(model->debugTrace().contains("engine says hi"));

    s->sendEnd();
    // At its end the stream is paused and wound back to 0, and it stays open; mid(1) skips the
    // first play call.
    EXPECT_EQ(s->calls().mid(1), (QStringList{"pause", "seek 0"}));
    EXPECT_EQ(events.last(), Model::EVENT_END_OF_ITEM);
}

TEST_F(StreamControllerTest, ProgressiveSourcesConnectWithoutHostAndReportPlayStart) {
    open("http://127.0.0.1/media/clip.mp4");
    // A progressive file needs no media server: the connection gets an empty host, and the whole
    // address, ending included, goes to the play call.
    EXPECT_EQ(conn()->connectedTo(), "");
    EXPECT_EQ(conn()->requestedProtocol(), "any");
    conn()->succeed();
    EXPECT_EQ(stream()->calls(), QStringList{"play http://127.0.0.1/media/clip.mp4"});
    EXPECT_TRUE(conn()->lengthRequests().isEmpty());
    stream()->sendStatus(NetStatusEvent::PLAY_START);
    EXPECT_TRUE(events.contains(Model::EVENT_PLAY_START));
    events.clear();
    // The reverse of a streamed source: here PLAY_RESET must stay silent, or the start would be
    // reported twice.
    stream()->sendStatus(NetStatusEvent::PLAY_RESET);
    EXPECT_FALSE(events.contains(Model::EVENT_PLAY_START));
    // All progressive sources share one key: the connection is reused.
    model->setSrc("http://127.0.0.1/media/other.flv");
    EXPECT_EQ(connections(), 1);
}

TEST_F(StreamControllerTest, MutedPreviewClosesAtFullBufferAndTheNextPlayReconnects) {
    // With autostart off the player still connects and plays the clip, muted and with the video
    // hidden, until the buffer is full.
    open("rtmp://h/vod/clip.flv", {{"autostart", "false"}});
    EXPECT_EQ(surface.calls, (QStringList{"clear", "hide"}));
    conn()->succeed();
    auto s = stream();
    EXPECT_EQ(s->volumes(), QList<double>{0});
    EXPECT_FALSE(events.contains(Model::EVENT_SHOW_PAUSE));
    // A full buffer ends the preview: the stream is paused and closed, the volume goes back to 1,
    // the connection is closed and the surface is shown. needsRestart() records that the next play
    // must connect again.
    s->sendStatus(NetStatusEvent::BUFFER_FULL);
    EXPECT_EQ(s->calls(), (QStringList{"play clip", "pause", "close"}));
    EXPECT_EQ(s->volumes(), (QList<double>{0, 1}));
    EXPECT_TRUE(conn()->closed());
    EXPECT_TRUE(controller->needsRestart());
    EXPECT_EQ(surface.calls.last(), "show");
    // On from here, although the player was made with it off, so the reconnect that play() starts
    // is a normal, audible start and not a second preview.
    EXPECT_TRUE(model->autoStart());
    const int at = int(events.indexOf(Model::EVENT_CLOSE_AFTER_PREVIEW));
    ASSERT_GE(at, 0);
    EXPECT_EQ(events.value(at + 1), Model::EVENT_BUFFER_FULL);

    model->play();
    ASSERT_EQ(connections(), 2);
    EXPECT_FALSE(controller->needsRestart());
    conn()->succeed();
    EXPECT_EQ(stream()->volumes(), QList<double>{1});
    EXPECT_TRUE(events.contains(Model::EVENT_SHOW_PAUSE));
}

TEST_F(StreamControllerTest, LostConnectionRestartsOnTheNextPlayOrSeek) {
    for (const QString& lost : {NetStatusEvent::CONNECT_CLOSED, NetStatusEvent::CONNECT_IDLE_TIMEOUT}) {
        model.reset();
        controller.reset();
        open("rtmp://h/vod/clip");
        conn()->succeed();
        auto s = stream();
        // Losing the connection pauses the stream and marks the restart; nothing reconnects until
        // the next play or seek.
        conn()->sendStatus(lost);
        EXPECT_TRUE(controller->needsRestart());
        EXPECT_EQ(s->calls().last(), "pause");
        const int before = connections();
        model->play();
        EXPECT_EQ(connections(), before + 1) << lost.toStdString();
        conn()->succeed();
        EXPECT_EQ(stream()->calls(), QStringList{"play clip"});
    }
    // A seek while a restart is needed reconnects, then seeks once playing.
    conn()->sendStatus(NetStatusEvent::CONNECT_CLOSED);
    model->seek(33);
    // The seek has opened a new connection but there is no stream to seek in yet, so 33 is kept
    // until one exists and is sent after its play call.
    EXPECT_TRUE(conn()->lastStream() == nullptr);
    conn()->succeed();
    EXPECT_EQ(stream()->calls(), (QStringList{"play clip", "seek 33"}));
    // Without a restart a seek goes straight to the stream.
    model->seek(5);
    EXPECT_EQ(stream()->calls().last(), "seek 5");
}

TEST_F(StreamControllerTest, CommandsReachTheStream) {
    makePlayer();
    model->play(); // no stream yet: nothing happens
    model->seek(4);
    model->switchUp();
    // Commands given before there is a stream are dropped, except the volume, which is kept: the
    // stream made later starts at 0.5.
    model->setVolume(0.5);
    EXPECT_EQ(connections(), 0);
    model->setSrc("rtmp://h/vod/clip");
    conn()->succeed();
    auto s = stream();
    EXPECT_DOUBLE_EQ(s->soundLevel(), 0.5);
    model->pause();
    model->play();
    model->seek(12);
    model->switchUp();
    model->switchDown();
    model->setVolume(0.25);
    EXPECT_DOUBLE_EQ(s->soundLevel(), 0.25);
    // The model's flag and the stream's are opposites: automatic off means manual on.
    model->setUseAutoDynamicSwitching(false);
    EXPECT_TRUE(s->manualSwitchMode());
    model->setUseAutoDynamicSwitching(true);
    EXPECT_FALSE(s->manualSwitchMode());
    EXPECT_EQ(s->calls(), (QStringList{"play clip", "pause", "resume", "seek 12", "switchUp", "switchDown"}));
}

TEST_F(StreamControllerTest, PollWritesPlaybackValuesEvery100ms) {
    open("rtmp://h/vod/clip");
    platform.scheduler().advance(500);
    EXPECT_TRUE(std::isnan(model->time())); // not connected: no stream, no poll
    conn()->succeed();
    auto s = stream();
    s->setTime(7.25);
    s->setBuffer(2, 5);
    s->setBytes(1000, 4000);
    s->setBytesPerSecond(128000, 64064);
    // The poll starts with the stream, so the first tick falls 100 ms after succeed(). At 99 ms
    // nothing has been written.
    platform.scheduler().advance(99);
    EXPECT_EQ(surface.count("invokeResize"), 0);
    platform.scheduler().advance(1);
    EXPECT_EQ(model->time(), 7.25);
    EXPECT_EQ(model->bufferPercentage(), 40);
    EXPECT_EQ(model->bytesLoaded(), 1000);
    EXPECT_EQ(model->bytesTotal(), 4000);
    EXPECT_EQ(model->bufferLength(), 2);
    // Bytes per second become kilobits with 1024 bits to the kilobit: 128000 * 8 / 1024 = 1000,
    // and 64064 * 8 / 1024 = 500.5, which is rounded to 501.
    EXPECT_EQ(model->maxBandwidth(), 1000);
    EXPECT_EQ(model->currentStreamBitrate(), 501); // 500.5 rounds up
    EXPECT_EQ(surface.count("invokeResize"), 1);
    s->setBuffer(1, 0); // no buffer time: the percentage reads 0
    platform.scheduler().advance(300);
    EXPECT_EQ(surface.count("invokeResize"), 4);
    EXPECT_EQ(model->bufferPercentage(), 0);
    // A lost connection makes the ticks idle.
    conn()->sendStatus(NetStatusEvent::CONNECT_CLOSED);
    platform.scheduler().advance(300);
    EXPECT_EQ(surface.count("invokeResize"), 4);

    // Progressive playback reports no bit rates.
    model.reset();
    controller.reset();
    open("http://127.0.0.1/clip.mp4");
    conn()->succeed();
    stream()->setBytesPerSecond(128000, 64000);
    platform.scheduler().advance(100);
    EXPECT_TRUE(std::isnan(model->maxBandwidth()));
    EXPECT_TRUE(std::isnan(model->currentStreamBitrate()));
}

TEST_F(StreamControllerTest, SmilSetPlaysAllRenditionsAndReportsTheCurrentIndex) {
    net->setBody("http://127.0.0.1/sets/three.smil?auth=t0k", playertest::playerFixture("mbr-three.smil"));
    open("http://127.0.0.1/sets/three.smil?auth=t0k");
    // Nothing can be connected before the description has been read, as the host is in it.
    EXPECT_EQ(connections(), 0);
    platform.scheduler().advance(1);
    ASSERT_EQ(connections(), 1);
    EXPECT_TRUE(model->isMultiBitrate());
    EXPECT_TRUE(events.contains(Model::EVENT_RESIZE));
    EXPECT_EQ(conn()->connectedTo(), "127.0.0.1:1935/vod");
    EXPECT_EQ(conn()->requestedProtocol(), "rtmp");
    // The query of the description's own address is handed on to the server, here as connection
    // parameters and below as the live stream's.
    EXPECT_EQ(conn()->connectionAuth(), "auth=t0k");
    conn()->succeed();
    auto s = stream();
    EXPECT_EQ(s->calls(), QStringList{"playSet 3"});
    ASSERT_TRUE(s->playedSet());
    EXPECT_EQ(s->playedSet()->streams[0].name, "mbr/clip_300");
    EXPECT_EQ(model->maxIndex(), 2);
    EXPECT_FALSE(s->useFastStartBuffer());
    EXPECT_DOUBLE_EQ(s->maxBufferLength(), 8);
    EXPECT_EQ(s->liveStreamAuthParams(), "auth=t0k");
    EXPECT_EQ(conn()->lengthRequests(), QStringList{"mbr/clip_300"});

    // The stream knows which rendition is showing; the model takes over the index when the
    // transition is reported complete.
    s->setRenderingIndex(1);
    s->sendPlayStatus(NetStatusEvent::PLAY_TRANSITION_COMPLETE);
    EXPECT_EQ(model->currentIndex(), 1);
    conn()->sendStreamLength(99); // the description's own length wins
    // mbr-three.smil states 10, so the server's 99 is ignored. A single stream would have taken
    // it.
    EXPECT_EQ(model->streamLength(), 10);
    // For a set, the bandwidth is taken as the stream gives it, rounded from 1234.4 to 1234, and
    // the current bit rate is the description's 500 for index 1, not a measured value.
    s->setBandwidth(1234.4);
    platform.scheduler().advance(100);
    EXPECT_EQ(model->maxBandwidth(), 1234);
    EXPECT_EQ(model->currentStreamBitrate(), 500);

    // A live set buffers 10 s and asks no length.
    net->setBody("http://127.0.0.1/sets/live.smil", playertest::playerFixture("mbr-live.smil"));
    model->setSrc("http://127.0.0.1/sets/live.smil");
    platform.scheduler().advance(1);
    EXPECT_EQ(conn()->connectedTo(), "media.example.net/live");
    EXPECT_EQ(conn()->connectionAuth(), "");
    conn()->succeed();
    EXPECT_DOUBLE_EQ(stream()->maxBufferLength(), 10);
    EXPECT_TRUE(conn()->lengthRequests().isEmpty());
    EXPECT_TRUE(model->isLive());

    // A single stream afterwards is no set.
    model->setSrc("rtmp://h/vod/clip");
    // The set from the previous source must not linger, or this clip would be played as a set.
    EXPECT_FALSE(model->isMultiBitrate());
    conn()->succeed();
    EXPECT_EQ(stream()->calls(), QStringList{"play clip"});
}

TEST_F(StreamControllerTest, MetafileLeadsToItsStreamAndMediaRssToItsItems) {
    net->setBody("http://127.0.0.1/flash/meta.xml", playertest::playerFixture("metafile-ondemand.xml"));
    net->setBody("http://127.0.0.1/lists/round3.rss", playertest::playerFixture("playlist.rss"));
    open("http://127.0.0.1/flash/meta.xml");
    EXPECT_EQ(model->srcType(), Model::TYPE_BOSS_STREAM);
    platform.scheduler().advance(1);
    ASSERT_EQ(connections(), 1);
    EXPECT_EQ(conn()->connectedTo(), "127.0.0.1:1935/vod");
    EXPECT_EQ(conn()->requestedProtocol(), "rtmpe,rtmpte");
    EXPECT_EQ(conn()->connectionAuth(), "auth=c0nn");
    conn()->succeed("1935", "rtmpe");
    EXPECT_EQ(stream()->calls(), QStringList{"play folder/clip?auth=pl4y&aifp=v1"});
    EXPECT_EQ(conn()->lengthRequests(), QStringList{"folder/clip"});

    model->setSrc("http://127.0.0.1/lists/round3.rss");
    platform.scheduler().advance(1);
    // A feed has nothing to connect to by itself: the count stays at 1 and the items go to the
    // model.
    EXPECT_EQ(connections(), 1);
    ASSERT_EQ(model->playlistItems().size(), 3);
    EXPECT_TRUE(events.contains(Model::EVENT_PLAYLIST_ITEMS));
    // The first item is a source like any other.
    model->setSrc(model->playlistItems().first().toMap().value("url").toString());
    EXPECT_EQ(conn()->connectedTo(), "127.0.0.1/vod");
    conn()->succeed();
    EXPECT_EQ(stream()->calls(), QStringList{"play clip"});
}

TEST_F(StreamControllerTest, ParserErrorsBecomeModelErrors) {
    net->setBody("http://127.0.0.1/flash/bad.xml", playertest::playerFixture("metafile-bad-host.xml"));
    net->setBody("http://127.0.0.1/flash/broken.xml", playertest::playerFixture("malformed.xml"));
    net->setBody("http://127.0.0.1/atom.xml", playertest::playerFixture("not-rss.xml"));
    net->setBody("http://127.0.0.1/slow.smil", playertest::playerFixture("mbr-three.smil"), 200, 60000);
    struct Case {
        const char* src;
        QString code;
        qint64 wait;
    };
    // The last value is virtual time in ms. An .xml address under flash/ is read as a metafile and
    // atom.xml as a feed, which decides between the two wrong-kind errors. missing.smil has no
    // answer registered and ends as a failed load; slow.smil would answer at 60000 ms and runs
    // into the 15000 ms limit.
    const Case cases[] = {
        {"http://127.0.0.1/flash/bad.xml", Model::ERROR_XML_NOT_BOSS, 1},
        {"http://127.0.0.1/flash/broken.xml", Model::ERROR_BAD_XML, 1},
        {"http://127.0.0.1/atom.xml", Model::ERROR_XML_NOT_RSS, 1},
        {"http://127.0.0.1/missing.smil", Model::ERROR_HTTP_LOAD_FAILED, 1},
        {"http://127.0.0.1/slow.smil", Model::ERROR_LOAD_TIME_OUT, 15000},
    };
    for (const Case& c : cases) {
        model.reset();
        controller.reset();
        events.clear();
        open(c.src);
        platform.scheduler().advance(c.wait);
        EXPECT_EQ(events, QStringList{Model::EVENT_SHOW_ERROR}) << c.src;
        EXPECT_EQ(model->errorMessage(), Model::errorMessage(c.code)) << c.src;
        EXPECT_EQ(connections(), 0);
    }
}

TEST_F(StreamControllerTest, AdvertisementHoldsTheStartAndTheCuePointManagerGetsTheStream) {
    struct Manager : fenmark::player::CuePointManager {
        std::shared_ptr<rt::DynamicStream> stream;
        void setNetStream(const std::shared_ptr<rt::DynamicStream>& s) override { stream = s; }
    };
    auto manager = std::make_shared<Manager>();
    makePlayer();
    model->setCuePointManager(manager); // no stream yet: waits
    // The advertisement holds back the play call alone: connection and stream are still made, so
    // the clip can start as soon as adEnded() comes.
    model->adStarted();
    model->setSrc("rtmp://h/vod/clip");
    conn()->succeed();
    EXPECT_EQ(manager->stream, stream());
    EXPECT_TRUE(stream()->calls().isEmpty());
    model->adEnded();
    EXPECT_EQ(stream()->calls(), QStringList{"play clip"});
    // Later streams need a new hand-over.
    model->setSrc("rtmp://h/vod/other");
    // The controller hands a stream over once per setCuePointManager() call. The manager still
    // holds the previous stream here.
    EXPECT_NE(manager->stream, stream());
    model->setCuePointManager(manager);
    EXPECT_EQ(manager->stream, stream());
}

TEST_F(StreamControllerTest, DestroyingTheControllerClosesStreamAndConnectionAndStopsThePoll) {
    open("rtmp://h/vod/clip");
    conn()->succeed();
    auto c = conn();
    auto s = stream();
    // Unlike a change of source, which pauses first, destruction closes the stream directly, so
    // the calls below hold no pause.
    controller.reset();
    EXPECT_TRUE(s->closed());
    EXPECT_TRUE(c->closed());
    platform.scheduler().advance(1000);
    model->play(); // nobody listens any more
    EXPECT_EQ(s->calls(), (QStringList{"play clip", "close"}));

    // Mid-description: the load is dropped with the controller.
    net->setBody("http://127.0.0.1/s.smil", playertest::playerFixture("mbr-three.smil"), 200, 500);
    controller = std::make_shared<VideoController>(model, &surface);
    model->setSrc("http://127.0.0.1/s.smil");
    controller.reset();
    // The request is withdrawn together with the controller, before its answer at 500 ms, so the
    // count stays at the one connection made above.
    EXPECT_EQ(net->pendingCount(), 0);
    platform.scheduler().advance(1000);
    EXPECT_EQ(connections(), 1);
}

// A missing file reaches the engine's listeners as the stream's "not found" status alone (an RTMP
// server), or with the connection's error 7 as well (an HTTP 404): the panel says it, once.
TEST_F(StreamControllerTest, AMissingFileShowsFileNotFoundOnce) {
    struct Case {
        const char* name;
        QString src;
        std::function<void(rt::FakeConnection&, rt::FakeStream&)> report;
    };
    // Error 7 alone shows file not found, and so does the status alone, so a case that brings both
    // would show it twice unless the second is held back. Both orders are tried because either can
    // come first.
    const std::vector<Case> cases = {
        {"rtmp: the status only", "rtmp://h/vod/nosuch.mp4",
         [](auto&, auto& s) { s.sendStatus(NetStatusEvent::PLAY_STREAM_NOT_FOUND, "error"); }},
        {"http: error 7, then the status", "http://h/nosuch.mp4",
         [](auto& c, auto& s) {
             c.sendError(rt::MediaErrorEvent::FILE_NOT_FOUND);
             s.sendStatus(NetStatusEvent::PLAY_STREAM_NOT_FOUND, "error");
         }},
        {"the status, then error 7", "http://h/nosuch.mp4",
         [](auto& c, auto& s) {
             s.sendStatus(NetStatusEvent::PLAY_STREAM_NOT_FOUND, "error");
             c.sendError(rt::MediaErrorEvent::FILE_NOT_FOUND);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.reset();
        controller.reset();
        events.clear();
        open(c.src);
        conn()->succeed();
        ASSERT_TRUE(stream());
        c.report(*conn(), *stream());
        EXPECT_EQ(events.count(Model::EVENT_SHOW_ERROR), 1);
        EXPECT_EQ(model->errorMessage(), Model::errorMessage(Model::ERROR_FILE_NOT_FOUND));
        // The next source's missing file is said again.
        model->setSrc(c.src);
        conn()->succeed();
        ASSERT_TRUE(stream());
        c.report(*conn(), *stream());
        EXPECT_EQ(events.count(Model::EVENT_SHOW_ERROR), 2);
    }
}
