/*
 * Presents one stream, or a set of variants to switch between, to the app thread while a
 * StreamEngine does the playing. Settings are kept here and outlive the engines, which are
 * replaced on each play. Volume and buffer length are also passed on to what is running, while the
 * plain setters store a value that is read at the next play, switch or pause. The index and
 * generation fields together decide which posted frames and notices still count.
 */
#pragma once
#include "platform/media/DynamicStream.h"
#include "platform/media/StreamEngine.h"
#include "platform/time/RealTimePacing.h"

#include <QElapsedTimer>
#include <functional>
#include <optional>

namespace rt {

// Only declared here, so the constructor and destructor are defined in the .cpp, where the
// unique_ptr can see the whole type it deletes.
class AudioOutput;
class EngineConnection;

// DynamicStream on StreamEngine: the app-thread face of one stream. Every notification of the
// engine's threads is posted here and sent from the app thread.
class EngineStream : public DynamicStream {
public:
    explicit EngineStream(std::shared_ptr<EngineConnection> connection);
    ~EngineStream() override;

    void play(const QString& name) override;
    void playSet(const StreamSet& set) override;
    void pause() override;
    void resume() override;
    void seek(double seconds) override;
    void close() override;

    void setVolume(double v) override;
    double volume() const override { return volume_; }
    void setSoundLevel(double l) override;
    double soundLevel() const override { return soundLevel_; }
    void setMaxBufferLength(double s) override;
    double maxBufferLength() const override { return maxBuffer_; }
    void setUseFastStartBuffer(bool on) override { fastStart_ = on; }
    bool useFastStartBuffer() const override { return fastStart_; }
    bool hasLiveStreamAuthParams() const override { return true; }
    // Read when a source is built, so it applies from the next play or switch, and to live
    // connections only.
    void setLiveStreamAuthParams(const QString& p) override { liveAuth_ = p; }
    QString liveStreamAuthParams() const override { return liveAuth_; }
    void setReportPausesForProgressive(bool on) override { reportPauses_ = on; }
    bool reportPausesForProgressive() const override { return reportPauses_; }

    void switchUp() override;
    void switchDown() override;
    // Stops the automatic steps in both directions; switchUp() and switchDown() work in either
    // mode.
    void setManualSwitchMode(bool m) override { manual_ = m; }
    bool manualSwitchMode() const override { return manual_; }
    int renderingIndex() const override { return renderingIndex_; }
    double bandwidth() const override;
    double maxBytesPerSecond() const override;
    double playbackBytesPerSecond() const override;
    double time() const override;
    double bufferLength() const override;
    double bufferTime() const override;
    double bytesLoaded() const override;
    double bytesTotal() const override;
    bool isProgressive() const override;
    std::shared_ptr<CdnConnection> connection() const override;
    void attachVideo(const std::shared_ptr<VideoSink>& sink) override;
    QImage lastFrame() const override { return lastFrame_; }
    StreamStats stats() const override;

private:
    // setIndex is the position in set_, or -1 for a single stream.
    void start(const QString& name, int setIndex);
    StreamEngine::Source sourceFor(const QString& name) const;
    void switchTo(int index);
    void sendStatus(const QString& code, const QString& level = QStringLiteral("status"), const QString& type = {});
    void sendData(const QString& type, const QVariantMap& data = {});
    void onFrame(const QImage& frame, double time, int generation);
    void applyGain();
    void later(std::function<void()> fn);
    void stopEngine();

    std::shared_ptr<EngineConnection> connection_;
    std::unique_ptr<AudioOutput> audio_;
    // Declared after audio_ so that it is destroyed before it: the engine holds a raw pointer to
    // the output.
    std::unique_ptr<StreamEngine> engine_;
    // Weak, so the stream does not keep a sink alive; it is locked for each use.
    std::weak_ptr<VideoSink> sink_;
    QImage lastFrame_;
    StreamStats stats_;
    QElapsedTimer sincePlay_;
    // Both levels stay within 0 to 1, and maxBuffer_ is in seconds, above 0 and at most 120.
    double volume_ = 1, soundLevel_ = 1, maxBuffer_ = 5;
    bool fastStart_ = false, reportPauses_ = false, manual_ = false, paused_ = false, closed_ = false;
    RealTimePacing pacing_;
    QString liveAuth_;
    QString name_;
    std::optional<StreamSet> set_;
    // renderingIndex_ is the variant being shown and targetIndex_ the one last asked for; in a set
    // they differ while a switch is pending. generation_ rises with each start, and switchCounter_
    // counts the switches within one.
    int renderingIndex_ = -1, targetIndex_ = -1, generation_ = 0, switchGeneration_ = -1, switchCounter_ = 0;
    QElapsedTimer sinceSwitch_;
    double lastTime_ = 0;
};

} // namespace rt
