/*
 * Checks the player's model by its values and by the events it sends. A test builds a Model from a
 * parameter map, subscribes a recorder to the event types it cares about, calls the model and
 * compares the recorded types in order. Models made in one test share the fixture's store, so a
 * volume set on one is found by the next. The clock stands at zero until a test moves it, which is
 * why debug lines can be compared with their time stamps.
 */
#include "player/model/Model.h"

#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/store/MemoryStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using fenmark::player::Model;

namespace {

struct ModelFixture : ::testing::Test {
    rt::Platform platform{rt::Scheduler::Virtual};
    std::shared_ptr<rt::MemoryStore> store = std::make_shared<rt::MemoryStore>();
    // Both are set before a test builds its first model, because a new model takes its volume from
    // the store.
    ModelFixture() {
        platform.setStore(store);
        platform.setLog(std::make_shared<rt::DebugLog>(true));
    }

    // Every event type the model sends, in order.
    struct Recorder : rt::Object {
        QStringList types;
    };
    // Puts all the listed types into one list, which keeps their order relative to each other. A
    // type left out of the request is not recorded, so an expected list says nothing about it.
    std::shared_ptr<Recorder> record(Model& m, const QStringList& types) {
        auto r = std::make_shared<Recorder>();
        // The listener holds a plain pointer to the recorder, so the caller has to keep the
        // returned object while the model can still send.
        for (const QString& t : types)
            m.addEventListener(t, r.get(), QByteArray("rec"), [rp = r.get()](rt::Event& e) { rp->types << e.type(); });
        return r;
    }
};

} // namespace

TEST_F(ModelFixture, ParametersAndTheirDefaults) {
    Model d;
    EXPECT_EQ(d.src(), "");
    EXPECT_FALSE(d.isOverlay());
    EXPECT_EQ(d.frameColor(), 0x333333u);
    EXPECT_EQ(d.themeColor(), 0x0395d3u);
    EXPECT_EQ(d.controlbarFontColor(), "CCCCCC");
    EXPECT_TRUE(d.autoStart());
    EXPECT_EQ(d.loadImage(), "assets/defaultLoadImage.png");
    EXPECT_TRUE(d.enableFullscreen());
    EXPECT_FALSE(d.hideControls());
    EXPECT_TRUE(d.controlBarVisible());
    EXPECT_FALSE(d.hasShareOrEmbed());
    EXPECT_EQ(d.scaleMode(), Model::SCALE_MODE_FIT);
    EXPECT_DOUBLE_EQ(d.volume(), 1);
    EXPECT_EQ(d.bufferPercentage(), 0);
    // NaN stands for a length not known yet. It is unequal even to itself, so it needs isnan and
    // not a comparison.
    EXPECT_TRUE(std::isnan(d.streamLength()));
    EXPECT_TRUE(d.useAutoDynamicSwitching());

    // A key holding no value counts as missing.
    Model nulls({{"autostart", QVariant()}, {"frameColor", QVariant()}});
    EXPECT_TRUE(nulls.autoStart());
    EXPECT_EQ(nulls.frameColor(), 0x333333u);

    struct Case {
        QVariantMap params;
        bool overlay, autostart, fullscreen, hideControls;
        QString scale;
    };
    // The mode must match exactly, so "Overlay" is no overlay, while the other words are read in
    // any letter case. A given autostart counts as true only when it says "true": "yes" and the
    // number 1 both turn it off. An unknown scale mode such as "zoom" falls back to fit.
    const Case cases[] = {
        {{{"mode", "overlay"}, {"autostart", "TRUE"}}, true, true, true, false, Model::SCALE_MODE_FIT},
        {{{"mode", "Overlay"}, {"autostart", "yes"}}, false, false, true, false, Model::SCALE_MODE_FIT},
        {{{"enableFullscreen", "false"}, {"scaleMode", "NativeOrSmaller"}}, false, true, false, false,
         Model::SCALE_MODE_NATIVE_OR_SMALLER},
        {{{"hideControls", "True"}, {"scaleMode", "STRETCH"}}, false, true, true, true, Model::SCALE_MODE_STRETCH},
        {{{"scaleMode", "native"}, {"autostart", 1}}, false, false, true, false, Model::SCALE_MODE_NATIVE},
        {{{"scaleMode", "zoom"}}, false, true, true, false, Model::SCALE_MODE_FIT},
    };
    for (const Case& c : cases) {
        Model m(c.params);
        SCOPED_TRACE(c.params.keys().join(',').toStdString());
        EXPECT_EQ(m.isOverlay(), c.overlay);
        EXPECT_EQ(m.autoStart(), c.autostart);
        EXPECT_EQ(m.enableFullscreen(), c.fullscreen);
        EXPECT_EQ(m.hideControls(), c.hideControls);
        EXPECT_EQ(m.controlBarVisible(), !c.hideControls);
        EXPECT_EQ(m.scaleMode(), c.scale);
    }
    // Colours are plain hexadecimal digits without a prefix, in either case. A link alone is
    // enough for the share or embed answer.
    Model colours({{"frameColor", "ff8000"}, {"themeColor", "00AA11"}, {"link", "x"}});
    EXPECT_EQ(colours.frameColor(), 0xff8000u);
    EXPECT_EQ(colours.themeColor(), 0x00aa11u);
    EXPECT_TRUE(colours.hasShareOrEmbed());
}

TEST_F(ModelFixture, VolumeIsKeptInTheStoreAndAStoredValueIsClamped) {
    {
        // This model is gone before the next one is built, so the 0.3 can only have come through
        // the store.
        Model m;
        auto rec = record(m, {Model::EVENT_VOLUME_CHANGE});
        m.setVolume(0.3);
        EXPECT_EQ(rec->types, QStringList{Model::EVENT_VOLUME_CHANGE});
        EXPECT_DOUBLE_EQ(store->value("cdnmediaplayer", "/", "volume").toDouble(), 0.3);
    }
    Model next;
    EXPECT_DOUBLE_EQ(next.volume(), 0.3);

    struct Case {
        QJsonValue stored;
        double volume;
    };
    // Numbers are held between 0 and 1, so 2.5 gives 1 and -0.4 gives 0, and a text that reads as
    // a number counts as one. A missing value, null, a boolean or other text gives the default of
    // 1.
    const Case cases[] = {{QJsonValue(QJsonValue::Undefined), 1}, {2.5, 1}, {-0.4, 0}, {0.0, 0},
                          {"0.25", 0.25}, {"loud", 1}, {true, 1}, {QJsonValue(QJsonValue::Null), 1}};
    for (const Case& c : cases) {
        store->setValue("cdnmediaplayer", "/", "volume", c.stored);
        Model m;
        EXPECT_DOUBLE_EQ(m.volume(), c.volume) << c.stored.toVariant().toString().toStdString();
    }
    Model m;
    m.setVolume(7);
    EXPECT_DOUBLE_EQ(m.volume(), 1);
    // NaN becomes 0 when it is set, unlike an unreadable stored value, which becomes 1. The store
    // receives the mended 0.
    m.setVolume(std::nan(""));
    EXPECT_DOUBLE_EQ(m.volume(), 0);
    EXPECT_DOUBLE_EQ(store->value("cdnmediaplayer", "/", "volume").toDouble(), 0);
}

TEST_F(ModelFixture, EverySentEventIsPrecededByItsDebugLineExceptTheQuietOnes) {
    Model m;
    // The debug event is recorded along with the others, so the list shows whether a debug line
    // went ahead of each.
    auto rec = record(m, {Model::EVENT_UPDATE_DEBUG, Model::EVENT_PLAY, Model::EVENT_PROGRESS, Model::EVENT_TOGGLE_DEBUG,
                          Model::EVENT_SEEK, Model::EVENT_BUFFER_FULL, Model::CUEPOINT, Model::EVENT_CONNECTION_CREATED});
    m.play();
    m.progress();
    m.toggleDebugPanel();
    m.seek(12);
    m.cuePointReached({{"name", "c1"}});
    m.connectionCreated(nullptr, "host/app");
    m.bufferFull();
    // Play, seek and buffer full each have their debug event in front. Progress, the debug panel,
    // the cue point and the new connection come without one.
    EXPECT_EQ(rec->types, (QStringList{"EVENT_UPDATE_DEBUG", "EVENT_PLAY", "EVENT_PROGRESS", "EVENT_TOGGLE_DEBUG",
                                       "EVENT_UPDATE_DEBUG", "EVENT_SEEK", "cuepoint", "connectionCreated",
                                       "EVENT_UPDATE_DEBUG", "EVENT_BUFFER_FULL"}));
    EXPECT_DOUBLE_EQ(m.seekTarget(), 12);
    // Newest first, stamped with the milliseconds since start.
    platform.scheduler().advance(250);
    m.debug("later");
    // An empty text adds no line: the trace still begins with "later".
    m.debug("");
    EXPECT_TRUE(m.debugTrace().startsWith("[250] later\n[0] EVENT_BUFFER_FULL\n[0] EVENT_SEEK\n"))
        << m.debugTrace().toStdString();
    m.clearDebugTrace();
    EXPECT_EQ(m.debugTrace(), "");
}

TEST_F(ModelFixture, DebugTraceIsABoundedRing) {
    Model m;
    // Writes 50 lines more than the ring holds, so the numbers 0 to 49 are pushed out. With the
    // newest first, the list starts at the limit plus 49 and ends at 50.
    for (int i = 0; i < Model::DEBUG_TRACE_LINES + 50; ++i)
        m.debug(QString::number(i));
    // Each line ends with a line break, and the empty piece after the last one must not be
    // counted.
    const QStringList lines = m.debugTrace().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), Model::DEBUG_TRACE_LINES);
    EXPECT_EQ(lines.first(), QString("[0] %1").arg(Model::DEBUG_TRACE_LINES + 49));
    EXPECT_EQ(lines.last(), "[0] 50");
}

TEST_F(ModelFixture, ErrorsStoreTheirMessagesAndAnyOtherTextIsItsOwn) {
    Model m;
    auto rec = record(m, {Model::EVENT_SHOW_ERROR});
    // The messages are compared in full, so a change of wording has to be made here too. The last
    // row is no known code and comes back unchanged as its own message.
    const std::pair<QString, QString> table[] = {
        {Model::ERROR_INVALID_PROTOCOL, "Only the following protocols are supported: http, rtmp, rtmpt, rtmpe, "
                                        "rtmpte or none. Please check the src parameter."},
        {Model::ERROR_MISSING_SRC, "The 'src' parameter is missing or is empty"},
        {Model::ERROR_UNKNOWN_TYPE, "The src type cannot be indentified"},
        {Model::ERROR_FILE_NOT_FOUND, "The file could not be found on the server"},
        {Model::ERROR_UNRECOGNIZED_MEDIA_ITEM_TYPE, "The playlist has supplied a media item with an unrecognized mime-type"},
        {Model::ERROR_FULLSCREEN_NOT_ALLOWED, "Sorry - Fullscreen mode is not currently allowed for this player"},
        {Model::ERROR_HTTP_LOAD_FAILED, "The HTTP loading operation failed"},
        {Model::ERROR_BAD_XML, "The XML returned was invalid and could not be parsed"},
        {Model::ERROR_XML_NOT_BOSS, "The XML returned did not represent a recognized BOSS metafile"},
        {Model::ERROR_XML_NOT_RSS, "The XML returned does not conform to the Media RSS standard"},
        {Model::ERROR_LOAD_TIME_OUT, "Timed-out while trying to load an asset"},
        {Model::ERROR_LIVE_STREAM_TIMEOUT, "Timed out trying to subscribe to the live stream"},
        {Model::ERROR_CONNECTION_REJECTED, "The connection attempt was rejected by the server"},
        {Model::ERROR_CONNECTION_FAILED, "The underlying NetConnection failed. Playback cannot continue"},
        {Model::ERROR_NETSTREAM_FAILED, "The underlying NetStream failed. Playback cannot continue"},
        {Model::ERROR_TIME_OUT_CONNECTING, "Timed-out trying to establish a connection to the server"},
        {"Something odd", "Something odd"},
    };
    for (const auto& [code, message] : table) {
        m.showError(code);
        EXPECT_EQ(m.errorMessage(), message);
        EXPECT_TRUE(m.debugTrace().contains("Error: " + message));
    }
    // One event for each call, the unknown text included.
    EXPECT_EQ(rec->types.size(), int(std::size(table)));
}

TEST_F(ModelFixture, ResizeWorksOutTheVideoRoomAndIsSilentInFullScreen) {
    Model overlay({{"mode", "overlay"}});
    auto rec = record(overlay, {Model::EVENT_RESIZE});
    // In overlay mode only 6 px are taken each way: 762 - 6 is 756 and 437 - 6 is 431.
    overlay.resize(762, 437);
    EXPECT_DOUBLE_EQ(overlay.availableVideoWidth(), 756);
    EXPECT_DOUBLE_EQ(overlay.availableVideoHeight(), 431);

    Model framed({{"src", "list.rss"}});
    framed.start(); // a playlist source without views: records the playlist
    EXPECT_TRUE(framed.hasPlaylist());
    // The playlist takes room only from the width: 1000 - 296 - 6 leaves 698. The height loses 60
    // and 6 and leaves 434.
    framed.setPlaylistVisible(true);
    framed.resize(1000, 500);
    EXPECT_DOUBLE_EQ(framed.availableVideoWidth(), 1000 - 296 - 6);
    EXPECT_DOUBLE_EQ(framed.availableVideoHeight(), 500 - 60 - 6);

    auto stage = std::make_shared<rt::Stage>(480, 800);
    overlay.setStage(stage);
    stage->setDisplayState("fullScreen");
    // In full screen these four calls send no resize event, yet the new size is still stored, as
    // the width of 100 shows.
    overlay.resize(100, 100);
    overlay.setIsMultiBitrate(true);
    overlay.togglePlaylist();
    overlay.toggleShare();
    EXPECT_EQ(overlay.width(), 100);
    stage->setDisplayState("normal");
    overlay.setIsMultiBitrate(false);
    // One event comes from the first resize and one from the bit rate change after the return to
    // normal.
    EXPECT_EQ(rec->types.size(), 2);
}

TEST_F(ModelFixture, ControlBarShowsAndHidesOnlyInOverlayMode) {
    Model overlay({{"mode", "overlay"}});
    auto rec = record(overlay, {Model::EVENT_SHOW_CONTROLS, Model::EVENT_HIDE_CONTROLS});
    overlay.showControlBar(true); // already shown
    overlay.showControlBar(false);
    overlay.showControlBar(false);
    overlay.showControlBar(true);
    overlay.showControlBar(true);
    // Five calls but two events, because a call that leaves the bar as it is sends nothing.
    EXPECT_EQ(rec->types, (QStringList{"EVENT_HIDE_CONTROLS", "EVENT_SHOW_CONTROLS"}));
    // The bar was already shown, so this event comes from the change of mode and not from a change
    // of the bar.
    overlay.setIsOverlay(false); // always announces the bar
    EXPECT_EQ(rec->types.last(), "EVENT_SHOW_CONTROLS");
    EXPECT_EQ(rec->types.size(), 3);

    Model plain;
    auto plainRec = record(plain, {Model::EVENT_SHOW_CONTROLS, Model::EVENT_HIDE_CONTROLS});
    // Outside overlay mode the call is ignored, and so it is in overlay mode when the controls are
    // hidden by parameter.
    plain.showControlBar(false);
    Model hidden({{"mode", "overlay"}, {"hideControls", "true"}});
    auto hiddenRec = record(hidden, {Model::EVENT_SHOW_CONTROLS, Model::EVENT_HIDE_CONTROLS});
    hidden.showControlBar(true);
    EXPECT_TRUE(plainRec->types.isEmpty());
    EXPECT_TRUE(hiddenRec->types.isEmpty());
}

TEST_F(ModelFixture, PlaybackValuesAreMendedOnWrite) {
    Model m;
    auto rec = record(m, {Model::EVENT_PROGRESS});
    // The mended time still sends its progress event.
    m.setTime(std::nan(""));
    EXPECT_EQ(m.time(), 0);
    EXPECT_EQ(rec->types.size(), 1);
    // Rounded to the nearest whole number with halves going up, and held at 100: 42.4 gives 42,
    // 42.5 gives 43 and 150 gives 100. NaN gives 0.
    const std::pair<double, double> pct[] = {{99.5, 100}, {150, 100}, {std::nan(""), 0}, {42.4, 42}, {42.5, 43}, {0, 0}};
    for (auto [in, out] : pct) {
        m.setBufferPercentage(in);
        EXPECT_EQ(m.bufferPercentage(), out) << in;
    }
    Model preview({{"autostart", "false"}});
    preview.setIsBuffering(true);
    // A full buffer ends the buffering state and also turns autostart on for a model that was
    // built with it off.
    preview.bufferFull();
    EXPECT_TRUE(preview.autoStart());
    EXPECT_FALSE(preview.isBuffering());
    m.toggleClosedCaption();
    EXPECT_TRUE(m.closedCaptionsVisible());
}

TEST_F(ModelFixture, TimeCodes) {
    // Hours appear only from 3600 s on and do not wrap at a day, so 360000 s is "100:00:00".
    // Fractions are cut, which keeps 3599.99 at "59:59". NaN and negative times read as zero.
    const std::pair<double, const char*> table[] = {{0, "00:00"},         {65.9, "01:05"},     {3725, "01:02:05"},
                                                    {36000, "10:00:00"},  {3599.99, "59:59"},  {std::nan(""), "00:00"},
                                                    {-3, "00:00"},        {86399, "23:59:59"}, {360000, "100:00:00"}};
    for (auto [s, code] : table)
        EXPECT_EQ(Model::timeCode(s), code) << s;
    Model m;
    m.setTime(125);
    m.setStreamLength(3600);
    EXPECT_EQ(m.timeAsTimeCode(), "02:05");
    EXPECT_EQ(m.streamLengthAsTimeCode(), "01:00:00");
}

TEST_F(ModelFixture, StartupAsksForViewsThenAnnouncesTheSource) {
    Model m({{"src", "rtmp://media.example.net/ondemand/clip.flv"}});
    auto rec = record(m, {Model::EVENT_LOAD_UI, Model::EVENT_NEW_SOURCE, Model::EVENT_SHOW_ERROR});
    // start() only asks for the views. The source is announced once UIready() says they exist, so
    // nothing is sent to views that are not there.
    m.start();
    EXPECT_EQ(rec->types, QStringList{Model::EVENT_LOAD_UI});
    EXPECT_FALSE(m.hasPlaylist());
    m.UIready();
    EXPECT_EQ(rec->types, (QStringList{Model::EVENT_LOAD_UI, Model::EVENT_NEW_SOURCE}));
    EXPECT_EQ(m.srcType(), Model::TYPE_AMD_ONDEMAND);
    EXPECT_TRUE(m.debugTrace().contains("Src type: TYPE_AMD_ONDEMAND"));
    EXPECT_TRUE(m.debugTrace().contains("UI initialized"));
    EXPECT_TRUE(m.debugTrace().contains("Startup"));

    // A refused source keeps the kind it had and shows the error.
    m.setSrc("https://media.example.net/clip.mp4");
    // The kind is left alone here, so it still describes the last accepted source while the error
    // is shown.
    EXPECT_EQ(m.srcType(), Model::TYPE_AMD_ONDEMAND);
    EXPECT_EQ(rec->types.last(), Model::EVENT_SHOW_ERROR);
    EXPECT_EQ(m.errorMessage(), Model::errorMessage(Model::ERROR_INVALID_PROTOCOL));
    // An unrecognised one takes its kind and shows its error.
    m.setSrc("clip.avi");
    EXPECT_EQ(m.srcType(), Model::TYPE_UNRECOGNIZED);
    EXPECT_EQ(m.errorMessage(), Model::errorMessage(Model::ERROR_UNKNOWN_TYPE));
    // An empty one does nothing at all.
    const int before = rec->types.size();
    m.setSrc("");
    EXPECT_EQ(rec->types.size(), before);
    // With the views present, a feed address is announced like any other source. The playlist mark
    // would be set by start() when there are no views yet.
    m.setSrc("http://host/feed.xml");
    EXPECT_EQ(rec->types.last(), Model::EVENT_NEW_SOURCE);
    EXPECT_FALSE(m.hasPlaylist()); // set only while the views are absent
}

TEST_F(ModelFixture, DataEventsCarryWhatTheyWereGiven) {
    Model m;
    // A plain object is enough, since the model only passes it on; the check below is for the very
    // same pointer.
    auto conn = std::make_shared<rt::Object>();
    QString address;
    QVariantList args;
    std::shared_ptr<rt::Object> got;
    QString name;
    auto owner = std::make_shared<rt::Object>();
    m.addEventListener(Model::EVENT_CONNECTION_CREATED, owner.get(), "c", [&](rt::Event& e) {
        // Casting to a reference throws when the event is of another type, so a wrong event fails
        // the test instead of being read.
        auto& me = dynamic_cast<fenmark::player::ModelEvent&>(e);
        got = me.object;
        address = me.address;
        args = me.args;
    });
    m.addEventListener(Model::EVENT_STREAM_CREATED, owner.get(), "s", [&](rt::Event& e) {
        auto& me = dynamic_cast<fenmark::player::ModelEvent&>(e);
        name = me.name;
    });
    m.connectionCreated(conn, "host/app", {1, "x"});
    // The stream name keeps its query in the event.
    m.netStreamCreated(conn, "clip?auth=1");
    EXPECT_EQ(got, conn);
    EXPECT_EQ(address, "host/app");
    EXPECT_EQ(args.size(), 2);
    EXPECT_EQ(name, "clip?auth=1");
    // The two listeners are told apart by type alone, so equal names would send each event to
    // both.
    EXPECT_NE(Model::EVENT_CONNECTION_CREATED, Model::EVENT_STREAM_CREATED);
}
