#pragma once
#include "platform/media/MediaBackend.h"
#include "platform/media/StreamEngine.h"

#include <QHash>
#include <functional>
#include <utility>

namespace rt {

class Settings;

// The real media backend: RTMP-family connections on librtmp, progressive files and decoding on
// FFmpeg, sound straight to the sound server. Remembers per host the port and protocol that last worked.
class EngineMediaBackend : public MediaBackend {
public:
    struct Options {
        int connectTimeoutMs = 8000; // each port/protocol attempt, and opening a stream
        int readTimeoutMs = 10000;   // longest silence of a stream
        int liveTimeoutMs = 10000;   // a live stream's first data
        bool audio = true;           // false: no sound device is opened
        // The tcUrl sent with connect, by protocol, host, port and application; empty: the address
        // itself. For an edge or relay that forwards by tcUrl (the encrypted-protocol tests use one).
        std::function<QString(const QString&, const QString&, int, const QString&)> tcUrl;
    };
    // Reads mediaConnectTimeoutMs, mediaReadTimeoutMs, mediaLiveTimeoutMs and mediaAudio (on/off).
    static Options optionsFrom(const Settings& settings);

    EngineMediaBackend();
    explicit EngineMediaBackend(Options options);
    ~EngineMediaBackend() override;

    std::shared_ptr<CdnConnection> createConnection() override;
    std::unique_ptr<AudioOutput> createAudioOutput() override;
    QString rememberedPort(const QString& host) const override;
    QString rememberedProtocol(const QString& host) const override;

    void remember(const QString& host, const QString& port, const QString& protocol) { memory_[host] = {port, protocol}; }
    void forget(const QString& host) { memory_.remove(host); }
    const Options& options() const { return options_; }
    StreamEngine::Timing timing() const;
    // Tests give sound outputs of their own.
    void setAudioFactory(std::function<std::unique_ptr<AudioOutput>()> f) { audioFactory_ = std::move(f); }

private:
    Options options_;
    QHash<QString, std::pair<QString, QString>> memory_;
    std::function<std::unique_ptr<AudioOutput>()> audioFactory_;
};

} // namespace rt
