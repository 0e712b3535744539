/*
 * Records each command as a line of text for tests to compare, and plays nothing itself. Statuses,
 * data and frames go out when the test calls a sending method, within that call. Commands and
 * events are independent: pause() sends no notice, and sending a pause notice does not change
 * paused_.
 */
#include "platform/media/FakeStream.h"
#include "platform/media/CdnConnection.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/StreamDataEvent.h"
#include "platform/media/VideoSink.h"

namespace rt {

void FakeStream::play(const QString& name) {
    playedName_ = name;
    paused_ = false;
    calls_ << QStringLiteral("play ") + name;
}

void FakeStream::playSet(const StreamSet& set) {
    playedSet_ = set;
    paused_ = false;
    // Only the size goes into the record, as in "playSet 3"; the set itself is kept in playedSet_.
    calls_ << QStringLiteral("playSet %1").arg(set.count());
}

void FakeStream::pause() {
    paused_ = true;
    calls_ << QStringLiteral("pause");
}

void FakeStream::resume() {
    paused_ = false;
    calls_ << QStringLiteral("resume");
}

void FakeStream::seek(double seconds) {
    // The position moves at once, and later frames carry it. Seeking to 12.5 is recorded as "seek
    // 12.5".
    time_ = seconds;
    calls_ << QStringLiteral("seek %1").arg(seconds);
}

void FakeStream::close() {
    // Recorded once however often it is called, while an attached sink is cleared each time.
    if (!closed_)
        calls_ << QStringLiteral("close");
    closed_ = true;
    if (auto s = sink_.lock())
        s->videoCleared();
}

bool FakeStream::isProgressive() const {
    // A value set for the test wins over the connection's. If the connection is gone, the stream
    // counts as not progressive.
    if (progressive_)
        return *progressive_;
    const auto c = connection_.lock();
    return c && c->isProgressive();
}

void FakeStream::attachVideo(const std::shared_ptr<VideoSink>& sink) {
    if (auto old = sink_.lock(); old && old != sink)
        old->videoCleared();
    sink_ = sink;
}

void FakeStream::sendStatus(const QString& code, const QString& level) {
    auto hold = keepAlive();
    NetStatusEvent e(NetStatusEvent::NET_STATUS, code, level);
    dispatchEvent(e);
}

void FakeStream::sendPlayStatus(const QString& code) {
    auto hold = keepAlive();
    NetStatusEvent e(NetStatusEvent::PLAY_STATUS, code);
    dispatchEvent(e);
}

void FakeStream::sendMetadata(double width, double height, double duration) {
    QVariantMap d{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
    // A zero or negative duration is left out of the map, so listeners see metadata without that
    // key.
    if (duration > 0)
        d.insert(QStringLiteral("duration"), duration);
    sendData(StreamDataEvent::METADATA, d);
}

void FakeStream::sendEnd() { sendData(StreamDataEvent::END); }

void FakeStream::sendStreamLength(double seconds) {
    auto hold = keepAlive();
    StreamDataEvent e(StreamDataEvent::STREAM_LENGTH);
    e.value = seconds;
    dispatchEvent(e);
}

void FakeStream::sendData(const QString& type, const QVariantMap& data) {
    // Keeps the stream alive until its listeners have returned, even if one of them drops it.
    auto hold = keepAlive();
    StreamDataEvent e(type, data);
    dispatchEvent(e);
}

void FakeStream::sendDebug(const QString& text) {
    auto hold = keepAlive();
    StreamDataEvent e(StreamDataEvent::DEBUG);
    e.text = text;
    dispatchEvent(e);
}

void FakeStream::sendFrame(const QImage& frame) {
    // Sink and lastFrame_ get the same converted image, so a test comparing pixels has one known
    // format whatever it passed in.
    lastFrame_ = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ++stats_.framesDecoded;
    ++stats_.framesShown;
    stats_.videoWidth = frame.width();
    stats_.videoHeight = frame.height();
    if (auto s = sink_.lock())
        s->videoFrame(lastFrame_, time_);
}

} // namespace rt
