/*
 * Plays one stream at a time on a StreamEngine and turns its callbacks into events on the app
 * thread. start() builds a new engine for each play and raises generation_, and a posted callback
 * that carries an older number, or finds the stream closed, is dropped. Within a stream set a
 * second number, switchGeneration_, tells which switch a frame belongs to. Arriving frames drive
 * the automatic steps up, and an empty buffer drives the steps down. The engine works with a raw
 * pointer to audio_, so it has to be stopped before the output is released.
 */
#include "platform/media/EngineStream.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/EngineConnection.h"
#include "platform/media/EngineMediaBackend.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/StreamDataEvent.h"
#include "platform/media/UiThread.h"
#include "platform/media/VideoSink.h"

#include <QUrl>

namespace rt {

namespace {

constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_CHANNELS = 2;

void logLine(const QString& s) {
    if (auto* p = Platform::currentOrNull())
        p->log().write(QStringLiteral("[media] ") + s);
}

} // namespace

EngineStream::EngineStream(std::shared_ptr<EngineConnection> connection) : connection_(std::move(connection)) {}

EngineStream::~EngineStream() { close(); }

// A progressive name is already the whole URL. Otherwise live auth parameters are appended unless
// the name has a query of its own: "cam1" with "k=v" becomes "cam1?k=v", while "cam1?a=b" stays as
// it is. The buffer length goes from seconds to milliseconds, so 5 becomes 5000.
StreamEngine::Source EngineStream::sourceFor(const QString& name) const {
    StreamEngine::Source s;
    if (connection_->isProgressive()) {
        s.url = name;
        return s;
    }
    s.rtmp = true;
    QString path = name;
    if (connection_->isLive() && !liveAuth_.isEmpty() && !path.contains(QLatin1Char('?')))
        path += QLatin1Char('?') + liveAuth_;
    s.target = connection_->streamTarget(path);
    s.target.bufferMs = int(maxBuffer_ * 1000);
    s.live = connection_->isLive();
    return s;
}

void EngineStream::play(const QString& name) {
    // Without a set neither onFrame() nor sendStatus() switches by itself, and switchUp() and
    // switchDown() do nothing.
    set_.reset();
    renderingIndex_ = -1;
    start(name, -1);
}

void EngineStream::playSet(const StreamSet& set) {
    // Refused before any state changes, so a stream that is already playing goes on.
    if (set.count() == 0) {
        logLine(QStringLiteral("an empty stream set has nothing to play"));
        return;
    }
    set_ = set;
    start(set.streams.front().name, 0);
}

void EngineStream::start(const QString& name, int setIndex) {
    stopEngine();
    closed_ = false;
    paused_ = false;
    name_ = name;
    stats_ = {};
    lastFrame_ = QImage();
    // Callbacks of the old engine may still be queued on the app thread. If they carry 4 and this
    // makes it 5, they return without sending anything.
    ++generation_;
    targetIndex_ = setIndex;
    switchCounter_ = 0;
    // The first source of a set is started with tag 0 below, so its first frame matches and makes
    // index 0 the rendering one. A single stream gets -1.
    switchGeneration_ = setIndex >= 0 ? 0 : -1;
    if (connection_->isProgressive()) {
        // Progressive files are fetched over plain HTTP only; libavformat is told the same.
        QUrl u(name);
        if (!u.isValid() || u.scheme().toLower() != QLatin1String("http")) {
            logLine(QStringLiteral("not an http address: ") + name.left(200));
            // The failure is posted, so play() returns before its listeners hear of it. No engine
            // exists on this path, which makes pause(), resume() and seek() do nothing.
            int gen = generation_;
            UiThread::post(this, [this, gen] {
                if (gen != generation_ || closed_)
                    return;
                sendStatus(NetStatusEvent::PLAY_FAILED, QStringLiteral("error"));
                connection_->reportError(22, QStringLiteral("not an http address"));
            });
            return;
        }
    }
    // The output is kept from one play to the next and made again only after close() or a failed
    // open. Both a null output and one that will not open leave audio_ null, and the stream then
    // plays without sound.
    if (!audio_)
        audio_ = connection_->backend()->createAudioOutput();
    if (audio_ && !audio_->isOpen() && !audio_->open(AUDIO_RATE, AUDIO_CHANNELS)) {
        logLine(QStringLiteral("no sound device (") + audio_->describe() + QStringLiteral("): playing the picture only"));
        audio_.reset();
    }
    // A newly made output has not been given the current volume yet.
    applyGain();
    const int gen = generation_;
    // The callbacks come from the engine's threads, so they only copy their arguments and post.
    // generation_ and closed_ are compared inside the posted part, on the app thread.
    StreamEngine::Callbacks cb;
    cb.status = [this, gen](const QString& code, const QString& level, const QString&) {
        UiThread::post(this, [this, gen, code, level] {
            if (gen != generation_ || closed_)
                return;
            // Completion goes out under the PLAY_STATUS event type, the other codes under the
            // default NET_STATUS.
            if (code == NetStatusEvent::PLAY_COMPLETE)
                sendStatus(code, level, NetStatusEvent::PLAY_STATUS);
            else
                sendStatus(code, level);
        });
    };
    cb.error = [this, gen](int number, const QString& text) {
        UiThread::post(this, [this, gen, number, text] {
            if (gen == generation_ && !closed_)
                connection_->reportError(number, text);
        });
    };
    cb.metadata = [this, gen](const QVariantMap& m) {
        UiThread::post(this, [this, gen, m] {
            if (gen != generation_ || closed_)
                return;
            sendData(StreamDataEvent::METADATA, m);
            // A progressive file's duration is also announced as the stream length. A missing or
            // non-numeric duration converts to 0 and is not announced.
            if (connection_->isProgressive() && m.value(QStringLiteral("duration")).toDouble() > 0) {
                auto hold = keepAlive();
                StreamDataEvent e(StreamDataEvent::STREAM_LENGTH);
                e.value = m.value(QStringLiteral("duration")).toDouble();
                dispatchEvent(e);
            }
        });
    };
    cb.frame = [this, gen](const QImage& f, double t, int g) {
        UiThread::post(this, [this, gen, f, t, g] {
            if (gen == generation_ && !closed_)
                onFrame(f, t, g);
        });
    };
    cb.end = [this, gen] {
        UiThread::post(this, [this, gen] {
            if (gen == generation_ && !closed_)
                sendData(StreamDataEvent::END);
        });
    };
    cb.resubscribe = [this, gen] {
        UiThread::post(this, [this, gen] {
            if (gen == generation_ && !closed_)
                sendData(StreamDataEvent::SUBSCRIBE_ATTEMPT);
        });
    };
    cb.debug = [this, gen](const QString& text) {
        UiThread::post(this, [this, gen, text] {
            if (gen != generation_ || closed_)
                return;
            logLine(text);
            auto hold = keepAlive();
            StreamDataEvent e(StreamDataEvent::DEBUG);
            e.text = text;
            dispatchEvent(e);
        });
    };
    engine_ = std::make_unique<StreamEngine>(std::move(cb), audio_.get(), connection_->backend()->timing());
    engine_->setMaxBuffer(maxBuffer_);
    // Playback starts on 0.5 s with fast start and 2 s without, but never on more than the
    // maximum: with a maximum of 0.3 both give 0.3. fastStart_ is read only here, so changing it
    // affects the next play.
    engine_->setStartBuffer(fastStart_ ? std::min(0.5, maxBuffer_) : std::min(2.0, maxBuffer_));
    pacing_.set(true);
    sincePlay_.start();
    sinceSwitch_.start();
    engine_->start(sourceFor(name), 0);
}

void EngineStream::onFrame(const QImage& frame, double t, int generation) {
    lastFrame_ = frame;
    lastTime_ = t;
    ++stats_.framesShown;
    stats_.videoWidth = frame.width();
    stats_.videoHeight = frame.height();
    if (stats_.firstFrameMs < 0)
        stats_.firstFrameMs = sincePlay_.elapsed();
    // The first frame tagged with the latest switch makes its target the rendering index; frames
    // of earlier switches do not match. The very first frame of a play is the start and not a
    // transition, so it sets the index without sending the events.
    if (set_ && generation == switchGeneration_ && renderingIndex_ != targetIndex_) {
        renderingIndex_ = targetIndex_;
        if (stats_.framesShown > 1) {
            sendStatus(NetStatusEvent::PLAY_TRANSITION_COMPLETE, QStringLiteral("status"), NetStatusEvent::PLAY_STATUS);
            sendData(StreamDataEvent::SWITCH_COMPLETE, {{QStringLiteral("index"), renderingIndex_}});
        }
    }
    if (auto s = sink_.lock())
        s->videoFrame(frame, t);
    // Buffer-led switching: up after a steady full buffer, down when it runs dry (see Buffer.Empty).
    if (set_ && !manual_ && engine_ && engine_->bufferFull() && renderingIndex_ == targetIndex_
        && renderingIndex_ + 1 < set_->count() && sinceSwitch_.elapsed() > 3000)
        switchTo(renderingIndex_ + 1);
}

// An index outside the set, or one already asked for, is ignored, so callers may pass a neighbour
// without checking it. Target and tag are set before the engine is told, so that onFrame() can
// recognise the new frames.
void EngineStream::switchTo(int index) {
    if (!set_ || !engine_ || index < 0 || index >= set_->count() || index == targetIndex_)
        return;
    int from = renderingIndex_;
    targetIndex_ = index;
    switchGeneration_ = ++switchCounter_;
    sinceSwitch_.start();
    // The previous index is the one being shown, not a pending target; it is -1 before the first
    // frame.
    QVariantMap d{{QStringLiteral("index"), index}, {QStringLiteral("previous"), from}};
    later([this, d] {
        sendData(StreamDataEvent::SWITCH_REQUESTED, d);
        sendStatus(NetStatusEvent::PLAY_TRANSITION);
    });
    // Frames come back tagged with the switch they belong to; the first of the new one completes it.
    engine_->switchTo(sourceFor(set_->streams[size_t(index)].name), switchGeneration_);
    later([this, d] { sendData(StreamDataEvent::SWITCH_ACKNOWLEDGED, d); });
}

void EngineStream::switchUp() {
    // Counts from the higher of shown and requested, so repeated calls add up: showing 1 with 2
    // pending asks for 3.
    if (set_)
        switchTo(std::max(renderingIndex_, targetIndex_) + 1);
}

void EngineStream::switchDown() {
    // Counts from the lower of the two: showing 2 with 1 pending asks for 0. Before the first
    // frame the shown index counts as 0, and the resulting -1 is ignored by switchTo().
    if (set_)
        switchTo(std::min(renderingIndex_ < 0 ? 0 : renderingIndex_, targetIndex_) - 1);
}

// A repeated pause sends no second notice. Progressive streams pause silently unless reportPauses_
// is set.
void EngineStream::pause() {
    if (!engine_ || paused_)
        return;
    paused_ = true;
    engine_->setPaused(true);
    if (audio_)
        audio_->setPaused(true);
    if (!connection_->isProgressive() || reportPauses_)
        later([this] { sendStatus(NetStatusEvent::PAUSE_NOTIFY); });
}

void EngineStream::resume() {
    // start() clears paused_, so a resume that follows a new play has no effect.
    if (!engine_ || !paused_)
        return;
    paused_ = false;
    engine_->setPaused(false);
    if (audio_)
        audio_->setPaused(false);
    if (!connection_->isProgressive() || reportPauses_)
        later([this] { sendStatus(NetStatusEvent::UNPAUSE_NOTIFY); });
}

// NaN and infinity are dropped without a notice, a live stream answers with a failure, and a
// negative position becomes 0.
void EngineStream::seek(double seconds) {
    if (!engine_ || !std::isfinite(seconds))
        return;
    if (connection_->isLive()) {
        later([this] { sendStatus(NetStatusEvent::SEEK_FAILED, QStringLiteral("error")); });
        return;
    }
    engine_->seek(std::max(0.0, seconds));
    later([this] { sendStatus(NetStatusEvent::SEEK_NOTIFY); });
}

// Notifications a command causes come after the command has returned, as the engine's own do.
void EngineStream::later(std::function<void()> fn) {
    // Taken when the command is given, so a notice is dropped if another play or a close comes
    // before it runs.
    const int gen = generation_;
    UiThread::post(this, [this, gen, fn = std::move(fn)] {
        if (gen == generation_ && !closed_)
            fn();
    });
}

void EngineStream::stopEngine() {
    if (engine_) {
        engine_->stop();
        engine_.reset();
    }
}

void EngineStream::close() {
    // Read before stopEngine() clears engine_, so that a second close() does not clear the sink
    // again.
    bool wasOpen = engine_ != nullptr;
    closed_ = true;
    // The engine goes first because it uses the output through a raw pointer.
    stopEngine();
    if (audio_) {
        audio_->close();
        audio_.reset();
    }
    pacing_.set(false);
    if (wasOpen)
        if (auto s = sink_.lock())
            s->videoCleared();
}

void EngineStream::applyGain() {
    // The two levels multiply: volume 0.5 at sound level 0.5 gives 0.25.
    if (audio_)
        audio_->setVolume(std::clamp(volume_ * soundLevel_, 0.0, 1.0));
}

void EngineStream::setVolume(double v) {
    // NaN would pass through std::clamp unchanged, so non-finite input is caught first and means
    // full volume.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
    applyGain();
}

void EngineStream::setSoundLevel(double l) {
    soundLevel_ = std::isfinite(l) ? std::clamp(l, 0.0, 1.0) : 1.0;
    applyGain();
}

void EngineStream::setMaxBufferLength(double s) {
    // Zero, negative and non-finite lengths fall back to 5 s, and 300 is cut to 120. A running
    // engine takes the new maximum at once, but its start buffer is worked out again only by the
    // next play.
    maxBuffer_ = std::isfinite(s) && s > 0 ? std::min(s, 120.0) : 5.0;
    if (engine_)
        engine_->setMaxBuffer(maxBuffer_);
}

// Kilobits of 1024 bits per second: 128000 bytes per second gives 1000.
double EngineStream::bandwidth() const { return maxBytesPerSecond() * 8 / 1024; }
double EngineStream::maxBytesPerSecond() const { return engine_ ? engine_->maxBytesPerSecond() : 0; }
double EngineStream::playbackBytesPerSecond() const { return engine_ ? engine_->playbackBytesPerSecond() : 0; }
// Once the engine is gone this is the time of the last frame shown.
double EngineStream::time() const { return engine_ ? engine_->time() : lastTime_; }
double EngineStream::bufferLength() const { return engine_ ? engine_->bufferLength() : 0; }
double EngineStream::bufferTime() const { return engine_ ? engine_->bufferTime() : maxBuffer_; }
double EngineStream::bytesLoaded() const { return engine_ ? engine_->bytesLoaded() : 0; }
double EngineStream::bytesTotal() const { return engine_ ? engine_->bytesTotal() : 0; }
bool EngineStream::isProgressive() const { return connection_->isProgressive(); }
std::shared_ptr<CdnConnection> EngineStream::connection() const { return connection_; }

// Attaching the same sink again does not blank it, and a null sink detaches the old one. A new
// sink gets its first picture with the next frame.
void EngineStream::attachVideo(const std::shared_ptr<VideoSink>& sink) {
    if (auto old = sink_.lock(); old && old != sink)
        old->videoCleared();
    sink_ = sink;
}

StreamStats EngineStream::stats() const {
    StreamStats s = stats_;
    if (engine_) {
        s.framesDecoded = engine_->framesDecoded();
        s.audioFrames = engine_->audioFrames();
        // With sound but no picture yet, the first sound stands in for the first frame. Only the
        // copy is changed, so a later picture still records its own time in stats_.
        if (s.firstFrameMs < 0 && engine_->firstSoundMs() >= 0)
            s.firstFrameMs = engine_->firstSoundMs();
    }
    s.hasAudioOutput = audio_ != nullptr;
    return s;
}

void EngineStream::sendStatus(const QString& code, const QString& level, const QString& type) {
    // The step down is requested before the listeners hear of the empty buffer. Showing 2 it asks
    // for 1; at 0 there is nothing lower.
    if (code == NetStatusEvent::BUFFER_EMPTY && set_ && !manual_ && renderingIndex_ > 0)
        switchTo(renderingIndex_ - 1);
    auto hold = keepAlive();
    NetStatusEvent e(type.isEmpty() ? NetStatusEvent::NET_STATUS : type, code, level);
    dispatchEvent(e);
}

void EngineStream::sendData(const QString& type, const QVariantMap& data) {
    // Held until the dispatch returns, so that a listener dropping its reference does not destroy
    // the stream in the middle of it.
    auto hold = keepAlive();
    StreamDataEvent e(type, data);
    dispatchEvent(e);
}

} // namespace rt
