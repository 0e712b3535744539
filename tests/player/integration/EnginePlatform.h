#pragma once
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/EngineMediaBackend.h"
#include "platform/media/RecordingAudioOutput.h"
#include "platform/net/QtNetworkBackend.h"
#include "platform/store/MemoryStore.h"

#include <memory>

namespace playertest {

// The platform as the player meets it on the fixture: the real network and media engine, short
// time-outs, the sound recorded instead of played.
inline std::shared_ptr<rt::EngineMediaBackend> useRealEngine(rt::Platform& platform) {
    platform.setLog(std::make_shared<rt::DebugLog>(true));
    platform.setStore(std::make_shared<rt::MemoryStore>());
    platform.setNetwork(std::make_shared<rt::QtNetworkBackend>());
    rt::EngineMediaBackend::Options o;
    o.connectTimeoutMs = 1500;
    o.readTimeoutMs = 3000;
    o.liveTimeoutMs = 4000;
    auto backend = std::make_shared<rt::EngineMediaBackend>(o);
    backend->setAudioFactory([] { return std::make_unique<rt::RecordingAudioOutput>(); });
    platform.setMedia(backend);
    return backend;
}

} // namespace playertest
