/*
 * Builds a platform on a virtual clock with fake media, network and storage for tests of the
 * player's views. The constructor installs these services, after which a test calls makeModel and
 * reads the newest connection and stream back from the media fake.
 */
#pragma once
#include "player/model/Model.h"

#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/media/FakeConnection.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/media/FakeStream.h"
#include "platform/net/FakeNetwork.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace playertest {

// The player's views on a real model, the fake media backend and a virtual clock.
struct ViewTest : ::testing::Test {
    rt::Platform platform{rt::Scheduler::Virtual};
    std::shared_ptr<rt::FakeMediaBackend> media = std::make_shared<rt::FakeMediaBackend>();
    std::shared_ptr<rt::MemoryStore> store = std::make_shared<rt::MemoryStore>();
    // Null until makeModel runs. Being declared after the platform, it is released before the
    // platform is destroyed.
    std::shared_ptr<fenmark::player::Model> model;

    ViewTest() {
        platform.setMedia(media);
        platform.setNetwork(std::make_shared<rt::FakeNetwork>());
        platform.setStore(store);
        platform.setLog(std::make_shared<rt::DebugLog>(true));
    }
    // The app's player runs in overlay mode.
    void makeModel(QVariantMap params = {}) {
        // A mode given by the test wins over the default.
        if (!params.contains(QStringLiteral("mode")))
            params.insert(QStringLiteral("mode"), QStringLiteral("overlay"));
        model = std::make_shared<fenmark::player::Model>(params);
    }
    std::shared_ptr<rt::FakeConnection> conn() const { return media->lastConnection(); }
    // Null while there is no connection, so a test may ask before one is made.
    std::shared_ptr<rt::FakeStream> stream() const { return conn() ? conn()->lastStream() : nullptr; }
};

} // namespace playertest
