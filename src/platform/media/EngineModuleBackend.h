#pragma once
#include "platform/Platform.h"
#include "platform/media/MediaBackend.h"

#include <QString>
#include <memory>

namespace rt {

// The front ends' media backend. The real engine (FFmpeg, librtmp, the sound output) lives in a
// module of its own that is loaded on the first connection, so that a run that plays nothing maps
// none of it. Until then, and for good when the module cannot be loaded, ports and protocols are
// "any"; a connection made without the engine fails as one that could reach no server.
//
// The module takes the app's platform symbols from the executable (which exports them), so that
// there is one Platform, one log and one set of statics.
class EngineModuleBackend : public MediaBackend {
public:
    // The module's entry point: makes the engine backend for these settings.
    using Factory = MediaBackend* (*)(const Settings&);
    static constexpr const char* FACTORY_SYMBOL = "fenmark_create_engine_backend";
    static constexpr const char* MODULE_FILE = "fenmark-engine.so";

    // modulePath: the module's file, absolute; settings: what the engine reads its options from.
    EngineModuleBackend(QString modulePath, Settings settings);
    ~EngineModuleBackend() override;

    // The module next to the running executable (never looked up elsewhere: it is code).
    static QString besideExecutable();

    std::shared_ptr<CdnConnection> createConnection() override;
    std::unique_ptr<AudioOutput> createAudioOutput() override;
    QString rememberedPort(const QString& host) const override;
    QString rememberedProtocol(const QString& host) const override;

    // The engine, loaded on the first call; null when the module cannot be loaded.
    MediaBackend* engine();
    bool loaded() const { return engine_ != nullptr; }
    // Why the module could not be loaded; empty until a load failed.
    const QString& loadError() const { return loadError_; }

private:
    QString modulePath_;
    Settings settings_;
    std::shared_ptr<MediaBackend> engine_;
    bool tried_ = false;
    QString loadError_;
};

} // namespace rt
