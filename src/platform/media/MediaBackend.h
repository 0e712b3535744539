#pragma once
#include "platform/core/Object.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/CdnConnection.h"

#include <memory>

namespace rt {

// The phone's media primitives, reached through Platform::media(): the real engine (librtmp and
// FFmpeg; the front ends load it as a module through EngineModuleBackend) or FakeMediaBackend for
// tests.
class MediaBackend : public Object {
public:
    ~MediaBackend() override = default;
    virtual std::shared_ptr<CdnConnection> createConnection() = 0;
    // A sound output for one stream; the engine's streams take theirs from here.
    virtual std::unique_ptr<AudioOutput> createAudioOutput() = 0;
    // Port and protocol that last worked for a host ("any" when none or after errors 6 and 23).
    virtual QString rememberedPort(const QString& host) const = 0;
    virtual QString rememberedProtocol(const QString& host) const = 0;
};

} // namespace rt
