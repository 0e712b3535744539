/*
 * Makes the fake connections and recording outputs for tests, and answers port and protocol
 * queries from what those connections stored.
 */
#include "platform/media/FakeMediaBackend.h"
#include "platform/media/FakeConnection.h"
#include "platform/media/RecordingAudioOutput.h"

namespace rt {

std::shared_ptr<CdnConnection> FakeMediaBackend::createConnection() {
    // The connection keeps this raw pointer, so the backend must outlive its use of it.
    auto c = std::make_shared<FakeConnection>(this);
    connections_.push_back(c);
    return c;
}

std::unique_ptr<AudioOutput> FakeMediaBackend::createAudioOutput() { return std::make_unique<RecordingAudioOutput>(); }

QString FakeMediaBackend::rememberedPort(const QString& host) const {
    auto it = memory_.find(host);
    // A QHash iterator points at the value, so first is the port and second the protocol.
    return it == memory_.end() ? QStringLiteral("any") : it->first;
}

QString FakeMediaBackend::rememberedProtocol(const QString& host) const {
    auto it = memory_.find(host);
    return it == memory_.end() ? QStringLiteral("any") : it->second;
}

} // namespace rt
