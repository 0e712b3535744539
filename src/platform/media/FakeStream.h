/*
 * Stands in for a real stream by splitting it into what code under test asks for and what the test
 * decides. Plain setters and getters hold values in members with no clamping and no effect on one
 * another, so a getter returns exactly what was last set. Switch commands go into a log the test
 * reads back, and the time, buffer, byte and bandwidth figures change through the test's own
 * setters. Nothing advances by itself: a test sets the values first and then sends the
 * notification whose handler will read them.
 */
#pragma once
#include "platform/media/DynamicStream.h"

#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace rt {

// A scripted DynamicStream for tests. Every command is recorded in calls() as a short line
// ("play clip", "playSet 3", "pause", "resume", "seek 5", "close", "switchUp", "switchDown");
// playback values are set by the test; send* deliver notifications synchronously.
class FakeStream : public DynamicStream {
public:
    // The connection is kept only weakly, so the test must hold its own shared_ptr; a temporary
    // passed here is gone at once and connection() then returns null.
    explicit FakeStream(std::shared_ptr<CdnConnection> connection) : connection_(std::move(connection)) {}

    void play(const QString& name) override;
    void playSet(const StreamSet& set) override;
    void pause() override;
    void resume() override;
    void seek(double seconds) override;
    void close() override;

    // Volume goes to its own list and not to calls(), unclamped and with repeats kept: setting 0.5
    // twice leaves two entries, so a test can check each step of a fade.
    void setVolume(double v) override { volume_ = v; volumes_ << v; }
    double volume() const override { return volume_; }
    void setSoundLevel(double l) override { soundLevel_ = l; }
    double soundLevel() const override { return soundLevel_; }
    void setMaxBufferLength(double s) override { maxBuffer_ = s; }
    double maxBufferLength() const override { return maxBuffer_; }
    void setUseFastStartBuffer(bool on) override { fastStart_ = on; }
    bool useFastStartBuffer() const override { return fastStart_; }
    // Tells whether the optional holds a string, not whether that string has text. It holds one
    // from construction on and the setter always stores another, so this stays true.
    bool hasLiveStreamAuthParams() const override { return liveAuth_.has_value(); }
    void setLiveStreamAuthParams(const QString& p) override { liveAuth_ = p; }
    QString liveStreamAuthParams() const override { return liveAuth_.value_or(QString()); }
    void setReportPausesForProgressive(bool on) override { reportPauses_ = on; }
    bool reportPausesForProgressive() const override { return reportPauses_; }

    // A switch is only recorded: renderingIndex() stays where it was until the test calls
    // setRenderingIndex(), which lets a test look at the time between the request and the change.
    void switchUp() override { calls_ << QStringLiteral("switchUp"); }
    void switchDown() override { calls_ << QStringLiteral("switchDown"); }
    void setManualSwitchMode(bool m) override { manual_ = m; }
    bool manualSwitchMode() const override { return manual_; }
    int renderingIndex() const override { return renderingIndex_; }
    double bandwidth() const override { return bandwidth_; }
    double maxBytesPerSecond() const override { return maxBps_; }
    double playbackBytesPerSecond() const override { return playBps_; }
    double time() const override { return time_; }
    double bufferLength() const override { return bufferLength_; }
    double bufferTime() const override { return bufferTime_; }
    double bytesLoaded() const override { return bytesLoaded_; }
    double bytesTotal() const override { return bytesTotal_; }
    bool isProgressive() const override;
    // Returns null once the connection's owners have let it go, so callers check the result before
    // using it.
    std::shared_ptr<CdnConnection> connection() const override { return connection_.lock(); }
    void attachVideo(const std::shared_ptr<VideoSink>& sink) override;
    QImage lastFrame() const override { return lastFrame_; }
    StreamStats stats() const override { return stats_; }

    // What was asked.
    const QStringList& calls() const { return calls_; }
    const QList<double>& volumes() const { return volumes_; } // every setVolume, in order
    const QString& playedName() const { return playedName_; }
    const std::optional<StreamSet>& playedSet() const { return playedSet_; }
    bool paused() const { return paused_; }
    bool closed() const { return closed_; }
    // Null when no sink is attached or the attached one has been destroyed.
    std::shared_ptr<VideoSink> videoSink() const { return sink_.lock(); }

    // Playback values the test sets.
    void setTime(double t) { time_ = t; }
    // Both are stored as given and in this order: setBuffer(2, 8) reads back as bufferLength() 2
    // and bufferTime() 8, a buffer still filling.
    void setBuffer(double length, double time) { bufferLength_ = length; bufferTime_ = time; }
    void setBytes(double loaded, double total) { bytesLoaded_ = loaded; bytesTotal_ = total; }
    void setBandwidth(double kbps) { bandwidth_ = kbps; }
    void setBytesPerSecond(double max, double playback) { maxBps_ = max; playBps_ = playback; }
    void setRenderingIndex(int i) { renderingIndex_ = i; }
    // Sets either answer but cannot return to the unset state; a test that needs that state makes
    // a new stream.
    void setProgressive(bool p) { progressive_ = p; }

    // Notifications.
    void sendStatus(const QString& code, const QString& level = QStringLiteral("status"));
    void sendPlayStatus(const QString& code);
    void sendMetadata(double width, double height, double duration = 0);
    void sendEnd();
    void sendStreamLength(double seconds);
    void sendData(const QString& type, const QVariantMap& data = {}); // cuePoint, switch*, subscribeAttempt
    void sendDebug(const QString& text);
    void sendFrame(const QImage& frame); // to the attached sink, as the engine would

private:
    std::weak_ptr<CdnConnection> connection_; // the connection keeps its streams: weak back, no cycle
    double volume_ = 1, soundLevel_ = 1, maxBuffer_ = 0;
    bool fastStart_ = false, reportPauses_ = false, manual_ = false;
    std::optional<QString> liveAuth_ = QString();
    // Below every valid index, so a test can tell "no rendering yet" from the first rendering, 0.
    int renderingIndex_ = -1;
    double bandwidth_ = 0, maxBps_ = 0, playBps_ = 0, time_ = 0, bufferLength_ = 0, bufferTime_ = 0;
    double bytesLoaded_ = 0, bytesTotal_ = 0;
    // Three states: empty until setProgressive() is called, then true or false, so a deliberate
    // false differs from never having been set.
    std::optional<bool> progressive_;
    QStringList calls_;
    QList<double> volumes_;
    QString playedName_;
    std::optional<StreamSet> playedSet_;
    bool paused_ = false, closed_ = false;
    // Weak, so attaching a sink does not prolong its life; whoever made the sink has to keep it.
    std::weak_ptr<VideoSink> sink_;
    QImage lastFrame_;
    StreamStats stats_;
};

} // namespace rt
