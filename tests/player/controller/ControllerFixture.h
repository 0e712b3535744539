/*
 * Runs a player away from its real surroundings: a model and a controller work against fake media,
 * network and storage on a virtual clock, and a surface double writes down what the controller
 * asks of the view. A test calls open() with an address, plays the server's part through conn()
 * and stream(), moves time with the scheduler, then reads events, surface.calls and the fakes' own
 * records.
 */
#pragma once
#include "player/controller/VideoController.h"
#include "player/model/Model.h"
#include "player/view/IVideoSurface.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/FakeConnection.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/media/FakeStream.h"
#include "platform/net/FakeNetwork.h"
#include "platform/store/MemoryStore.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

namespace playertest {

// The video surface as the controller sees it, recording each call.
struct SurfaceDouble : fenmark::player::IVideoSurface {
    QStringList calls;
    QString state = QStringLiteral("normal");
    std::shared_ptr<rt::DynamicStream> attached;
    void clearVideo() override { calls << QStringLiteral("clear"); }
    void attachStream(const std::shared_ptr<rt::DynamicStream>& s) override {
        attached = s;
        calls << QStringLiteral("attach");
    }
    void showVideo() override { calls << QStringLiteral("show"); }
    void hideVideo() override { calls << QStringLiteral("hide"); }
    void scaleVideo(double w, double h) override { calls << QStringLiteral("scale %1x%2").arg(w).arg(h); }
    void invokeResize() override { calls << QStringLiteral("invokeResize"); }
    QString displayState() const override { return state; }
    int count(const QString& call) const { return int(calls.count(call)); }
};

inline QByteArray playerFixture(const char* name) {
    QFile f(QStringLiteral(FENMARK_SOURCE_DIR "/tests/data/player/") + QLatin1String(name));
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void; a file that does
    // not open fails the test and yields empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A model, a surface double and a controller on the fake media backend and fake network; the
// views count as built, so a src write starts the controller at once.
struct StreamControllerTest : ::testing::Test {
    // Declared first, so it is built before and destroyed after the objects that run on it. Its
    // clock is virtual: timers and answers wait until a test calls advance().
    rt::Platform platform{rt::Scheduler::Virtual};
    std::shared_ptr<rt::FakeMediaBackend> media = std::make_shared<rt::FakeMediaBackend>();
    std::shared_ptr<rt::FakeNetwork> net = std::make_shared<rt::FakeNetwork>();
    std::shared_ptr<rt::MemoryStore> store = std::make_shared<rt::MemoryStore>();
    std::shared_ptr<rt::DebugLog> log = std::make_shared<rt::DebugLog>(true);
    std::shared_ptr<fenmark::player::Model> model;
    SurfaceDouble surface;
    // Declared after surface, whose plain address it is given, so it is destroyed first.
    std::shared_ptr<fenmark::player::VideoController> controller;
    std::shared_ptr<rt::Object> owner = std::make_shared<rt::Object>();
    QStringList events; // model events seen, in order

    StreamControllerTest() {
        platform.setMedia(media);
        platform.setNetwork(net);
        platform.setStore(store);
        platform.setLog(log);
        platform.settings().set(QStringLiteral("metafileHosts"), QStringLiteral("127.0.0.1"));
    }

    void makePlayer(const QVariantMap& params = {}) {
        using M = fenmark::player::Model;
        model = std::make_shared<M>(params);
        controller = std::make_shared<fenmark::player::VideoController>(model, &surface);
        // Listening starts before UIready() and before a source is set, so the earliest events are
        // recorded too. Types outside this list leave no trace in events, which matters to the
        // tests that compare the whole list.
        for (const QString& t :
             {M::EVENT_CONNECTION_CREATED, M::EVENT_STREAM_CREATED, M::EVENT_SHOW_ERROR, M::EVENT_STREAM_NOT_FOUND,
              M::EVENT_BUFFER_FULL, M::EVENT_PLAY_START, M::EVENT_SHOW_PAUSE, M::EVENT_END_OF_ITEM,
              M::EVENT_CLOSE_AFTER_PREVIEW, M::EVENT_PLAYLIST_ITEMS, M::EVENT_RESIZE, M::CUEPOINT,
              M::SWITCH_REQUESTED, M::SWITCH_ACKNOWLEDGED, M::SWITCH_COMPLETE})
            model->addEventListener(t, owner.get(), t.toUtf8(), [this](rt::Event& e) { events << e.type(); });
        model->UIready();
    }
    // Plays an address from the start: a fresh player, the source set.
    void open(const QString& src, const QVariantMap& params = {}) {
        // An existing player is kept and params then go unused; a test that wants a new one resets
        // model and controller first.
        if (!model)
            makePlayer(params);
        model->setSrc(src);
    }
    std::shared_ptr<rt::FakeConnection> conn() const { return media->lastConnection(); }
    // Null both before the first connection and while the newest one has no stream yet.
    std::shared_ptr<rt::FakeStream> stream() const { return conn() ? conn()->lastStream() : nullptr; }
    int connections() const { return int(media->connections().size()); }
};

} // namespace playertest
