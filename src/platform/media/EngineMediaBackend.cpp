/*
 * Turns settings into time-outs and an audio switch, builds connections and sound outputs from
 * them, and keeps the port and protocol that last worked for each host. Connections write that
 * memory after a success and read it before their next attempt.
 */
#include "platform/media/EngineMediaBackend.h"
#include "platform/Platform.h"
#include "platform/media/EngineConnection.h"
#include "platform/media/PulseAudioOutput.h"

namespace rt {

EngineMediaBackend::Options EngineMediaBackend::optionsFrom(const Settings& s) {
    Options o;
    // Missing, non-numeric, zero, negative or over 600000 (ten minutes) values keep the default:
    // "0" for the connect time-out leaves 8000.
    auto num = [&](const char* key, int fallback) {
        bool ok = false;
        int v = s.value(QString::fromLatin1(key)).toInt(&ok);
        return ok && v > 0 && v <= 600000 ? v : fallback;
    };
    o.connectTimeoutMs = num("mediaConnectTimeoutMs", o.connectTimeoutMs);
    o.readTimeoutMs = num("mediaReadTimeoutMs", o.readTimeoutMs);
    o.liveTimeoutMs = num("mediaLiveTimeoutMs", o.liveTimeoutMs);
    o.audio = s.value(QStringLiteral("mediaAudio"), QStringLiteral("on")).toLower() != QLatin1String("off");
    return o;
}

EngineMediaBackend::EngineMediaBackend() = default;

EngineMediaBackend::EngineMediaBackend(Options options) : options_(options) {}

EngineMediaBackend::~EngineMediaBackend() = default;

std::shared_ptr<CdnConnection> EngineMediaBackend::createConnection() {
    // The connection keeps a plain pointer to this backend, which therefore has to outlive it.
    return std::make_shared<EngineConnection>(this);
}

std::unique_ptr<AudioOutput> EngineMediaBackend::createAudioOutput() {
    // A factory that was set wins even when audio is switched off.
    if (audioFactory_)
        return audioFactory_();
    if (!options_.audio)
        return nullptr;
    return std::make_unique<PulseAudioOutput>();
}

QString EngineMediaBackend::rememberedPort(const QString& host) const {
    auto it = memory_.find(host);
    // "any" stands for no memory; attempts() then falls back to its default order.
    return it == memory_.end() ? QStringLiteral("any") : it->first;
}

QString EngineMediaBackend::rememberedProtocol(const QString& host) const {
    auto it = memory_.find(host);
    return it == memory_.end() ? QStringLiteral("any") : it->second;
}

StreamEngine::Timing EngineMediaBackend::timing() const {
    StreamEngine::Timing t;
    t.connectTimeoutMs = options_.connectTimeoutMs;
    t.readTimeoutMs = options_.readTimeoutMs;
    t.liveTimeoutMs = options_.liveTimeoutMs;
    return t;
}

} // namespace rt
