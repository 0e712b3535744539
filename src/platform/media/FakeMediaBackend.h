/*
 * Stands in for the real backend in tests, with a table of the port and protocol that worked for
 * each host. FakeConnection fills the table on success and removes entries on connection errors,
 * and an unknown host is answered with "any".
 */
#pragma once
#include "platform/media/MediaBackend.h"

#include <QHash>
#include <utility>
#include <vector>

namespace rt {

class FakeConnection;

// The media backend of tests: hands out FakeConnections and RecordingAudioOutputs and keeps every
// connection it made, newest last.
class FakeMediaBackend : public MediaBackend {
public:
    std::shared_ptr<CdnConnection> createConnection() override;
    std::unique_ptr<AudioOutput> createAudioOutput() override;
    QString rememberedPort(const QString& host) const override;
    QString rememberedProtocol(const QString& host) const override;

    const std::vector<std::shared_ptr<FakeConnection>>& connections() const { return connections_; }
    std::shared_ptr<FakeConnection> lastConnection() const {
        return connections_.empty() ? nullptr : connections_.back();
    }

    // A later success for the same host replaces the earlier entry.
    void remember(const QString& host, const QString& port, const QString& protocol) { memory_[host] = {port, protocol}; }
    void forget(const QString& host) { memory_.remove(host); }

private:
    // Shared ownership lets a test inspect a connection after the code under test has let go of
    // it.
    std::vector<std::shared_ptr<FakeConnection>> connections_;
    QHash<QString, std::pair<QString, QString>> memory_;
};

} // namespace rt
