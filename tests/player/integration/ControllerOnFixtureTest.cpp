// The stream controller on the real media engine, against the loopback media fixture
// (scripts/media-fixture start). Without a running fixture these tests skip.
#include "player/controller/VideoController.h"
#include "player/model/Model.h"
#include "player/view/IVideoSurface.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/EngineMediaBackend.h"
#include "platform/media/RecordingAudioOutput.h"
#include "platform/media/VideoSink.h"
#include "platform/net/QtNetworkBackend.h"
#include "platform/store/MemoryStore.h"
#include "media/MediaFixture.h"
#include "EnginePlatform.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using fenmark::player::Model;
using fenmark::player::VideoController;

namespace {

// Serves the player's description fixtures (tests/data/player) on loopback, "${RIG_RTMP_HOST}" in
// them replaced by the fixture's RTMP server; anything else is 404.
class DescriptionServer {
public:
    // No routes are registered, so the missing handler answers each request. It captures the host
    // by value because it outlives the constructor's argument.
    explicit DescriptionServer(const QString& rtmpHost) {
        http_.setMissingHandler([rtmpHost](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            // Keeps what follows the last slash: "/flash/metafile-bad-host.xml" becomes
            // "metafile-bad-host.xml". Directories in the URL therefore play no part in the
            // lookup, and a path ending in a slash gives an empty name.
            const QString name = request.url().path().section(QLatin1Char('/'), -1);
            QFile f(QStringLiteral(FENMARK_SOURCE_DIR "/tests/data/player/") + name);
            // The name is checked before the file is opened. Empty names, names starting with a
            // dot and files that cannot be opened all get the same 404.
            if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !f.open(QIODevice::ReadOnly)) {
                responder.write("not found", "text/plain", QHttpServerResponder::StatusCode::NotFound);
                return;
            }
            QByteArray body = f.readAll();
            // Done on the copy in memory for each request, so the file on disk keeps its
            // placeholder. A file without one is served unchanged.
            body.replace("${RIG_RTMP_HOST}", rtmpHost.toUtf8());
            responder.write(body, "application/xml", QHttpServerResponder::StatusCode::Ok);
        });
        // Port 0 lets the system pick a free port, which listen() returns. Callers must therefore
        // build URLs from base() or port().
        port_ = http_.listen(QHostAddress::LocalHost, 0);
    }
    // There is no trailing slash, so callers append a path that starts with one.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    quint16 port() const { return port_; }

private:
    QHttpServer http_;
    quint16 port_ = 0;
};

// The surface as the controller sees it, passing the stream's pictures to a counter.
struct CountingSurface : fenmark::player::IVideoSurface, rt::VideoSink {
    int frames = 0;
    // Size of the latest frame, overwritten by each new one.
    QSize size;
    std::weak_ptr<rt::DynamicStream> stream;
    std::shared_ptr<CountingSurface> self; // the stream holds its sink weakly
    void clearVideo() override {}
    // The controller knows the surface by raw pointer, but the stream is given a shared one. That
    // is why self must be set before a controller opens anything.
    void attachStream(const std::shared_ptr<rt::DynamicStream>& s) override {
        stream = s;
        s->attachVideo(self);
    }
    void showVideo() override {}
    void hideVideo() override {}
    void scaleVideo(double, double) override {}
    void invokeResize() override {}
    QString displayState() const override { return QStringLiteral("normal"); }
    void videoFrame(const QImage& f, double) override {
        ++frames;
        size = f.size();
    }
    void videoCleared() override {}
};

// Runs a model and controller without the player's own view. open() builds a new pair and sets the
// source, waitFor() runs the scheduler, and tests then read the model, the recorded events and the
// surface's frame count. The platform, backend, description server and surface last for the whole
// test, while model and controller are replaced on each open(). Members are destroyed in reverse
// order, so the controller goes before the model and surface it uses.
struct OnFixture : ::testing::Test {
    QHash<QString, QString> env = mediatest::fixtureEnv();
    rt::Platform platform{rt::Scheduler::Virtual};
    std::shared_ptr<rt::EngineMediaBackend> backend;
    std::unique_ptr<DescriptionServer> files;
    std::shared_ptr<CountingSurface> surface = std::make_shared<CountingSurface>();
    std::shared_ptr<Model> model;
    std::shared_ptr<VideoController> controller;
    // Owner for the event listeners. It lives as long as the fixture, so each model opened in a
    // test can share it.
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();
    QStringList events;

    void SetUp() override {
        if (env.isEmpty())
            GTEST_SKIP() << "media fixture not running: start it with scripts/media-fixture start";
        // From here the surface holds a reference to itself, a cycle that TearDown() has to break
        // or it would never be freed.
        surface->self = surface;
        backend = playertest::useRealEngine(platform);
        files = std::make_unique<DescriptionServer>(env.value("RIG_RTMP").section(QStringLiteral("://"), 1));
        // The port is known only once the server is listening, so this setting has to follow its
        // creation.
        platform.settings().set("metafileHosts", QStringLiteral("127.0.0.1:%1").arg(files->port()));
    }
    // The controller goes first because it holds a raw pointer to the surface. After a skipped
    // SetUp() both pointers are already null and the resets do nothing.
    void TearDown() override {
        controller.reset(); // closes stream and connection, joining their threads
        surface->self.reset();
    }
    void open(const QString& src) {
        // Closes the old controller while its model still exists, before either is replaced.
        controller.reset();
        model = std::make_shared<Model>();
        controller = std::make_shared<VideoController>(model, surface.get());
        events.clear();
        // Listeners are attached before UIready() and setSrc(), so an event raised during either
        // call is recorded too. Repeats are kept in the list, which lets a test count them.
        for (const QString& t : {Model::EVENT_SHOW_ERROR, Model::EVENT_STREAM_NOT_FOUND, Model::EVENT_PLAYLIST_ITEMS,
                                 Model::EVENT_BUFFER_FULL})
            model->addEventListener(t, owner.get(), t.toUtf8(), [this](rt::Event& e) { events << e.type(); });
        model->UIready();
        // Zeroed after the old controller is gone and before the new source is set, so frame waits
        // count the new source's pictures.
        surface->frames = 0;
        model->setSrc(src);
    }
    // Returns the outcome rather than asserting it, so each caller decides whether a time-out is a
    // failure.
    bool waitFor(const std::function<bool()>& pred, int maxMs) {
        return mediatest::runClockUntil(platform.scheduler(), pred, maxMs);
    }
    // The key selects which fixture server is used, so the same path can be tried against a
    // normal, a cutting or a fake one.
    QString rtmp(const char* key, const QString& rest) const { return env.value(key) + rest; }
    void report(const char* what) {
        // Before a stream exists this falls back to default statistics instead of dereferencing
        // null.
        auto s = controller->stream() ? controller->stream()->stats() : rt::StreamStats{};
        std::printf("[player] %s: first frame %lld ms, %lld frames decoded\n", what, (long long)s.firstFrameMs,
                    (long long)s.framesDecoded);
    }
};

} // namespace

TEST_F(OnFixture, EveryErrorNumberFromARealFault) {
    const QString http = env.value("RIG_HTTP");
    const QString stall = QStringLiteral("127.0.0.1:") + env.value("RIG_STALL_PORT");
    const QString closed = QStringLiteral("127.0.0.1:") + env.value("RIG_CLOSED_PORT");
    struct Case {
        const char* fault;
        QString src;
        QString code;  // empty: no error, the event below instead
        QString event; // sent as well; both empty: the connection was lost and the next play starts over
        // Whether needsRestart() must be true once the wait is over.
        bool restart;
        int waitMs;
    };
    const Case cases[] = {
        {"refused port", "rtmp://" + closed + "/vod/clip.mp4", Model::ERROR_TIME_OUT_CONNECTING, {}, false, 8000},
        {"stalling port", "rtmp://" + stall + "/vod/clip.mp4", Model::ERROR_TIME_OUT_CONNECTING, {}, false, 12000},
        // The proxy cuts both sockets; the connection reports it closed before the stream fails.
        {"cut connection", rtmp("RIG_CUT", "/vod/clip.mp4"), {}, {}, true, 15000},
        {"rejected connect", rtmp("RIG_FAKE", "/reject/clip"), Model::ERROR_CONNECTION_REJECTED, {}, false, 8000},
        // A token on the connection only: the server takes the connection and refuses the play.
        {"rejected play", files->base() + "/flash/metafile-secure-connect-only.xml", Model::ERROR_NETSTREAM_FAILED, {},
         false, 8000},
        {"missing stream", rtmp("RIG_RTMP", "/vod/nosuch.mp4"), Model::ERROR_FILE_NOT_FOUND, Model::EVENT_STREAM_NOT_FOUND,
         false, 8000},
        {"missing stream (fake server)", rtmp("RIG_FAKE", "/vod/clip"), Model::ERROR_FILE_NOT_FOUND,
         Model::EVENT_STREAM_NOT_FOUND, false, 8000},
        {"silent live stream", rtmp("RIG_RTMP", "/live/nobody_publishes"), Model::ERROR_LIVE_STREAM_TIMEOUT, {}, false,
         12000},
        {"HTTP 404 of a file", http + "/nosuch.mp4", Model::ERROR_FILE_NOT_FOUND, Model::EVENT_STREAM_NOT_FOUND, false, 8000},
        {"not a media file", files->base() + "/not-media.mp4", Model::ERROR_NETSTREAM_FAILED, {}, false, 8000},
        {"HTTP 404 of a description", http + "/nosuch.smil", Model::ERROR_HTTP_LOAD_FAILED, {}, false, 8000},
        {"malformed XML", http + "/bad.xml", Model::ERROR_BAD_XML, {}, false, 8000},
        {"non-RSS XML", files->base() + "/not-rss.xml", Model::ERROR_XML_NOT_RSS, {}, false, 8000},
        {"bad metafile", files->base() + "/flash/metafile-bad-host.xml", Model::ERROR_XML_NOT_BOSS, {}, false, 8000},
        {"description time-out", "http://" + stall + "/list.rss", Model::ERROR_LOAD_TIME_OUT, {}, false, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        open(c.src);
        // Picks what to wait for. A case with an error code waits for the error event, and one
        // with just an event would wait for that. "cut connection" has neither, so want is empty
        // and the wait below watches needsRestart() instead.
        const QString want = c.code.isEmpty() ? c.event : Model::EVENT_SHOW_ERROR;
        // Asserts rather than expects, since the checks below mean nothing if the fault never
        // showed. The output carries the events and the trace to tell which step was reached.
        ASSERT_TRUE(waitFor([&] { return want.isEmpty() ? controller->needsRestart() : events.contains(want); }, c.waitMs))
            << c.src.toStdString() << " events: " << events.join(",").toStdString() << " message: "
            << model->errorMessage().toStdString() << "\n" << model->debugTrace().toStdString();
        // A lost connection must leave the message empty, as there is no error code to show.
        EXPECT_EQ(model->errorMessage(), c.code.isEmpty() ? QString() : Model::errorMessage(c.code));
        EXPECT_EQ(controller->needsRestart(), c.restart);
        // Compares the count, so an error reported twice by the end of the wait fails as well as a
        // missing one.
        EXPECT_EQ(int(events.count(Model::EVENT_SHOW_ERROR)), c.code.isEmpty() ? 0 : 1) << events.join(",").toStdString();
        if (!c.event.isEmpty()) {
            // The wait ended on the error event, so this second event must have been sent by then
            // too.
            EXPECT_TRUE(events.contains(c.event)) << events.join(",").toStdString();
        }
    }
}

TEST_F(OnFixture, IdleTimeOutAndStreamLengthFromTheFakeServer) {
    // The fake server idles the connection out: the next play starts over.
    open(rtmp("RIG_FAKE", "/idle/clip"));
    ASSERT_TRUE(waitFor([&] { return controller->needsRestart(); }, 8000)) << model->debugTrace().toStdString();
    EXPECT_TRUE(model->debugTrace().contains("NetConnection.Connect.IdleTimeOut"));
    // The stream on that connection may fail with it, depending on which side notices first: no
    // message is required either way.
    auto first = controller->connection();
    // The clock does not run between play() and the checks, so the connection must be replaced and
    // the restart flag cleared within the call itself.
    model->play();
    EXPECT_NE(controller->connection(), first);
    EXPECT_FALSE(controller->needsRestart());

    // The fake server knows stream lengths: the connection's answer becomes the model's length.
    open(rtmp("RIG_FAKE", "/vod/clip.flv"));
    // 42.5 has an exact binary representation, so comparing with == is sound here.
    ASSERT_TRUE(waitFor([&] { return model->streamLength() == 42.5; }, 8000)) << model->debugTrace().toStdString();
}

TEST_F(OnFixture, DescriptionsOpenToTheirStreams) {
    // SMIL: three renditions from one description.
    open(env.value("RIG_HTTP") + "/vod.smil");
    ASSERT_TRUE(waitFor([&] { return surface->frames >= 10; }, 10000)) << model->debugTrace().toStdString();
    EXPECT_TRUE(model->isMultiBitrate());
    // Indexes start at 0, so three renditions end at 2.
    EXPECT_EQ(model->maxIndex(), 2);
    report("SMIL set");
    // Manual switching moves through each rendition.
    model->setUseAutoDynamicSwitching(false);
    // Starts with the index in use once automatic switching is off, so later entries come from the
    // switchUp() calls.
    QList<int> seen{model->currentIndex()};
    for (int i = 0; i < 2; ++i) {
        model->switchUp();
        // Read after switchUp(), so the wait below relies on the index changing later, while the
        // clock runs, and not inside the call.
        const int before = model->currentIndex();
        ASSERT_TRUE(waitFor([&] { return model->currentIndex() > before; }, 10000)) << model->debugTrace().toStdString();
        seen << model->currentIndex();
    }
    // Each pass needs a rise, so starting from 0 with a top index of 2 the list must read 0, 1, 2.
    EXPECT_EQ(seen.last(), 2);

    // Media RSS to its first item.
    open(env.value("RIG_HTTP") + "/list.rss");
    // The list only delivers its items. Nothing plays until the test picks one and sets it as the
    // source.
    ASSERT_TRUE(waitFor([&] { return events.contains(Model::EVENT_PLAYLIST_ITEMS); }, 8000));
    // Must stop the test on failure, because first() below needs a non-empty list.
    ASSERT_EQ(model->playlistItems().size(), 1);
    // Uses setSrc() on the same model instead of open(), so the controller that loaded the list
    // also plays the item.
    model->setSrc(model->playlistItems().first().toMap().value("url").toString());
    // Checked before the clock runs again, so the type must already be decided when setSrc()
    // returns.
    EXPECT_EQ(model->srcType(), Model::TYPE_AMD_PROGRESSIVE);
    ASSERT_TRUE(waitFor([&] { return surface->frames >= 10; }, 8000)) << model->debugTrace().toStdString();
    report("Media RSS first item");

    // A metafile to its stream.
    open(files->base() + "/flash/metafile-fixture-vod.xml");
    ASSERT_TRUE(waitFor([&] { return surface->frames >= 10; }, 10000)) << model->debugTrace().toStdString();
    // Proves that the metafile led to a real picture: ten frames arrived and the latest has the
    // expected size.
    EXPECT_EQ(surface->size, QSize(320, 180));
    EXPECT_GT(model->time(), 0);
    report("metafile");
}

using mediatest::countIn;
using mediatest::settlesTo;

TEST_F(OnFixture, DroppingThePlayerMidConnectMidBufferAndMidPlayLeavesNothingBehind) {
    const QString stall = QStringLiteral("127.0.0.1:") + env.value("RIG_STALL_PORT");
    // One description and one stream first, so what Qt keeps for the process exists: its network
    // thread and its kept-alive connection to the fixture's HTTP server.
    open(env.value("RIG_HTTP") + "/list.rss");
    // The result is ignored on purpose: these two opens are a warm-up, not something under test.
    waitFor([&] { return events.contains(Model::EVENT_PLAYLIST_ITEMS); }, 8000);
    open(env.value("RIG_HTTP") + "/clip.mp4");
    waitFor([&] { return surface->frames >= 3; }, 8000);
    controller.reset();
    // Gives work left over from closing a chance to run before the first baseline is counted.
    platform.scheduler().advance(50);
    struct Case {
        const char* name;
        QString src;
        std::function<bool()> until;
    };
    // Declared ahead of started(), which captures them by reference and so compares with the
    // baseline of the case being run.
    int tasks = 0, fds = 0;
    // True once the combined count exceeds the baseline. With 10 threads and 30 descriptors
    // before, a total of 41 is enough.
    auto started = [&] { return countIn("/proc/self/task") + countIn("/proc/self/fd") > tasks + fds; };
    const Case cases[] = {
        {"mid-connect", "rtmp://" + stall + "/vod/clip.mp4", started},
        // Qt's network thread does the fetch: nothing of the player's own to see running.
        {"mid-description", "http://" + stall + "/list.rss", [] { return true; }},
        {"mid-buffer", rtmp("RIG_RTMP", "/live/stream_800"),
         [&] { return controller->stream() && !events.contains(Model::EVENT_BUFFER_FULL); }},
        {"mid-play", rtmp("RIG_RTMP", "/vod/clip.mp4"), [&] { return surface->frames >= 5; }},
        {"mid-play (SMIL set)", env.value("RIG_HTTP") + "/vod.smil", [&] { return surface->frames >= 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, before open(), so a leak is reported under the case that
        // caused it and not again under the next.
        tasks = countIn("/proc/self/task");
        fds = countIn("/proc/self/fd");
        open(c.src);
        // For "mid-description" this is the whole running time, since its condition is true at
        // once.
        platform.scheduler().advance(100);
        ASSERT_TRUE(waitFor(c.until, 8000)) << model->debugTrace().toStdString();
        // Limited to sources that open streams of their own. The SMIL address starts with http, so
        // it is recognised by its ending, while "/list.rss" matches neither test.
        if (c.src.startsWith(QLatin1String("rtmp")) || c.src.endsWith(QLatin1String(".smil"))) {
            EXPECT_TRUE(started()) << "nothing was running";
        }
        // Measures real time, not the scheduler's clock. Closing joins the stream's threads, so
        // one that is slow to stop would hold up the caller here.
        QElapsedTimer t;
        t.start();
        controller.reset();
        EXPECT_LT(t.elapsed(), 1000) << "closing took long";
        platform.scheduler().advance(50); // a late answer or picture finds nobody
        // Compares with the baseline from before open(), so threads and descriptors must both
        // return to it after the controller is gone.
        EXPECT_TRUE(settlesTo(tasks, fds)) << countIn("/proc/self/task") << " threads (were " << tasks << "), "
                                           << countIn("/proc/self/fd") << " descriptors (were " << fds << ")";
    }
}
