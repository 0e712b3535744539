/*
 * Plays one media address inside a frame of fixed size. load classifies the address and starts a
 * connection; its success status leads to makeStream, which sets up the stream, may start it and
 * dispatches LOADED. Metadata, or else a decoded picture, then gives the shape to fit into the
 * frame. Failures of the address check, the connection and the stream meet in report, which
 * dispatches an error number once per load. close undoes a load, and also runs before the next one
 * and on destruction.
 */
#include "platform/media/CdnMediaComponent.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/CdnConnection.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/MediaBackend.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/StreamAddress.h"
#include "platform/media/StreamDataEvent.h"
#include "platform/media/VideoPicture.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace rt {

namespace {

constexpr double STREAM_BUFFER_S = 5;

// Does nothing when there is no current Platform.
void logLine(const QString& text) {
    if (auto* p = Platform::currentOrNull())
        p->log().write(QStringLiteral("[CdnMediaComponent] ") + text);
}

// Addresses go to the log without their query, which may hold tokens.
QString withoutQuery(const QString& url) { return url.section(QLatin1Char('?'), 0, 0).left(300); }

// NaN, infinite and negative sizes become 0, so fitPicture can count on a finite frame.
double finiteOrZero(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

} // namespace

// The scheme decides first. The extension matters only for plain http, where a missing or unlisted
// one makes the address Unsupported.
CdnMediaComponent::Kind CdnMediaComponent::kindOf(const QString& url) {
    const QString scheme = StreamAddress::scheme(url);
    if (StreamAddress::isRtmpFamily(scheme))
        return StreamAddress::isLive(url) ? Kind::Live : Kind::OnDemand;
    if (scheme != QLatin1String("http"))
        return Kind::Unsupported;
    const QString ext = StreamAddress::extension(url);
    if (ext == QLatin1String("f4m"))
        return Kind::HttpDynamic;
    static const QStringList files = {QStringLiteral("flv"), QStringLiteral("mp4"), QStringLiteral("m4v"),
                                      QStringLiteral("mov"), QStringLiteral("f4v"), QStringLiteral("3gp"),
                                      QStringLiteral("mp3")};
    return files.contains(ext) ? Kind::Progressive : Kind::Unsupported;
}

CdnMediaComponent::CdnMediaComponent(double width, double height, std::shared_ptr<MediaBackend> media)
    : media_(std::move(media)), frameWidth_(finiteOrZero(width)), frameHeight_(finiteOrZero(height)) {
    // The frame keeps its size whatever the picture does, so that the owner's fitting stays put.
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, frameWidth_, frameHeight_);
    graphics().endFill();
    setMouseEnabled(false);
    setMouseChildren(false);
    picture_ = std::make_shared<VideoPicture>();
    picture_->setName(QStringLiteral("picture"));
    picture_->setDisplaySize(frameWidth_, frameHeight_);
    // The picture is shared and may outlive this component, so the callback checks the life token
    // before it touches `this`.
    std::weak_ptr<const void> life = lifeToken();
    picture_->onDecodedSizeChange([this, life] {
        if (!life.expired())
            onPictureFrame();
    });
    addChild(picture_);
}

CdnMediaComponent::~CdnMediaComponent() { close(); }

// A backend given to the constructor takes precedence over the platform's. Null means there is
// neither, and load then stops before connecting.
MediaBackend* CdnMediaComponent::backend() {
    if (media_)
        return media_.get();
    auto* p = Platform::currentOrNull();
    return p ? &p->media() : nullptr;
}

void CdnMediaComponent::load(const QString& url) {
    // Besides releasing the old stream, this advances generation_, which cancels an error report
    // still waiting from the previous load.
    close();
    source_ = url;
    kind_ = kindOf(url);
    reported_.clear();
    // Zero means no size is known yet, which lets onPictureFrame fit the first picture of the new
    // source.
    fittedWidth_ = fittedHeight_ = 0;
    // A zero size fails the check in fitPicture, so the picture fills the frame until the real
    // shape is known.
    fitPicture(0, 0);
    switch (kind_) {
    case Kind::None:
        return;
    case Kind::Unsupported:
        // A known scheme with an unusable file type is told apart from a scheme that is not
        // handled at all.
        reportLater(StreamAddress::isRtmpFamily(StreamAddress::scheme(url)) ||
                            StreamAddress::scheme(url) == QLatin1String("http")
                        ? MediaErrorEvent::UNKNOWN_SOURCE_TYPE
                        : MediaErrorEvent::INVALID_PROTOCOL,
                    QStringLiteral("cannot play ") + withoutQuery(url));
        return;
    case Kind::HttpDynamic:
        reportLater(MediaErrorEvent::UNKNOWN_SOURCE_TYPE,
                    QStringLiteral("HTTP dynamic streaming is not played here: ") + withoutQuery(url));
        return;
    default:
        break;
    }
    MediaBackend* media = backend();
    if (!media) {
        logLine(QStringLiteral("no media backend: cannot connect"));
        return;
    }
    connection_ = media->createConnection();
    // Both listeners are in place before connect, so no status of this attempt is missed.
    connection_->addEventListener(NetStatusEvent::NET_STATUS, this, &CdnMediaComponent::onConnectionStatus);
    connection_->addEventListener(MediaErrorEvent::MEDIA_ERROR, this, &CdnMediaComponent::onConnectionError);
    if (kind_ == Kind::Progressive) {
        // In progressive mode the connection gets no host, and the whole address serves as the
        // stream name.
        streamName_ = url;
        connection_->connect(QString());
        return;
    }
    const StreamAddress a = kind_ == Kind::Live ? StreamAddress::live(url) : StreamAddress::onDemand(url);
    // The auth text is used twice: here in the stream name ("clip" and "token=abc" give
    // "clip?token=abc") and below for the connect command.
    streamName_ = a.auth.isEmpty() ? a.streamName : a.streamName + QLatin1Char('?') + a.auth;
    // The encrypted protocols are tried together, as the server may offer either.
    const bool encrypted = a.protocol == QLatin1String("rtmpe") || a.protocol == QLatin1String("rtmpte");
    connection_->setRequestedProtocol(encrypted ? QStringLiteral("rtmpe,rtmpte") : a.protocol);
    if (!a.auth.isEmpty())
        connection_->setConnectionAuth(a.auth);
    connection_->connect(a.host);
}

// The stream check keeps a repeated success status from making a second stream.
void CdnMediaComponent::onConnectionStatus(NetStatusEvent& e) {
    if (e.code == NetStatusEvent::CONNECT_SUCCESS && !stream_)
        makeStream();
}

void CdnMediaComponent::makeStream() {
    // A LOADED handler may release the last reference to this component; the hold keeps it alive
    // until the method returns.
    auto hold = keepAlive();
    stream_ = connection_->createStream();
    stream_->addEventListener(NetStatusEvent::NET_STATUS, this, &CdnMediaComponent::onStreamStatus);
    stream_->addEventListener(StreamDataEvent::METADATA, this, &CdnMediaComponent::onMetadata);
    // Settings go in before play. A level chosen before the stream existed was kept in soundLevel_
    // and takes effect here.
    stream_->setSoundLevel(soundLevel_);
    stream_->setMaxBufferLength(STREAM_BUFFER_S);
    stream_->setUseFastStartBuffer(kind_ != Kind::Live);
    picture_->attachTo(*stream_);
    loaded_ = true;
    if (autoStart_) {
        started_ = true;
        stream_->play(streamName_);
    }
    // Sent last, so a handler can already call play, pause or close. After an automatic start, its
    // play call resumes instead of starting again.
    Event loaded(LOADED);
    dispatchEvent(loaded);
}

// Without a stream the call is dropped and not remembered. The first call starts the stream by
// name, later ones resume it.
void CdnMediaComponent::play() {
    if (!stream_)
        return;
    if (!started_) {
        started_ = true;
        stream_->play(streamName_);
    } else {
        stream_->resume();
    }
}

void CdnMediaComponent::pause() {
    if (stream_)
        stream_->pause();
}

// Can be called repeatedly, as both pointers are reset. Listeners go first so that closing sends
// nothing back here, the picture is detached before its stream closes, and the stream closes
// before the connection that made it.
void CdnMediaComponent::close() {
    ++generation_;
    if (stream_) {
        stream_->removeListenersOf(this);
        stream_->attachVideo(nullptr);
        stream_->close();
        stream_.reset();
    }
    if (connection_) {
        connection_->removeListenersOf(this);
        connection_->close();
        connection_.reset();
    }
    loaded_ = false;
    started_ = false;
    if (picture_)
        picture_->videoCleared();
}

void CdnMediaComponent::setSoundLevel(double level) {
    // NaN would pass through clamp unchanged, because its comparisons are false. Other values are
    // limited: 1.7 becomes 1.
    if (std::isnan(level))
        return;
    soundLevel_ = std::clamp(level, 0.0, 1.0);
    if (stream_)
        stream_->setSoundLevel(soundLevel_);
}

void CdnMediaComponent::onConnectionError(MediaErrorEvent& e) { report(e.number, e.description); }

void CdnMediaComponent::onStreamStatus(NetStatusEvent& e) {
    // The server has no such stream (an HTTP 404 also comes as error 7 from the connection).
    if (e.code == NetStatusEvent::PLAY_STREAM_NOT_FOUND)
        report(MediaErrorEvent::FILE_NOT_FOUND, QStringLiteral("stream not found: ") + withoutQuery(streamName_));
}

void CdnMediaComponent::onMetadata(StreamDataEvent& e) { fitPicture(e.width(), e.height()); }

// Once a size has been fitted, later pictures change nothing here, while new metadata still does.
void CdnMediaComponent::onPictureFrame() {
    // Metadata without a usable size: the pictures give the shape.
    if (fittedWidth_ <= 0 || fittedHeight_ <= 0)
        fitPicture(picture_->decodedWidth(), picture_->decodedHeight());
}

// Keeps the aspect ratio and centres the picture. In a 640 x 480 frame a 1280 x 720 video is the
// wider shape, so it gets the full width, height 640 * 720 / 1280 = 360 and y = 60. A 480 x 640
// video gets the full height, width 360 and x = 140. An unusable size fills the frame and leaves
// the fitted size as it was.
void CdnMediaComponent::fitPicture(double w, double h) {
    const double fw = frameWidth_, fh = frameHeight_;
    double dw = fw, dh = fh;
    if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && fh > 0) {
        fittedWidth_ = int(w);
        fittedHeight_ = int(h);
        if (w / h >= fw / fh) {
            dh = fw * h / w;
        } else {
            dw = fh * w / h;
        }
    }
    picture_->setDisplaySize(dw, dh);
    // Rounds to whole pixels, halves upwards: a margin of 60.5 becomes 61.
    picture_->setPosition(std::floor((fw - dw) / 2 + 0.5), std::floor((fh - dh) / 2 + 0.5));
}

void CdnMediaComponent::reportLater(int number, const QString& description) {
    auto* p = Platform::currentOrNull();
    if (!p)
        return;
    // Captured by value and compared when the call runs: a close or another load in between has
    // raised generation_, and the outdated error is dropped.
    const quint64 generation = generation_;
    p->scheduler().callLater(
        0,
        [this, generation, number, description] {
            if (generation == generation_)
                report(number, description);
        },
        this);
}

// The connection and the stream can report the same number for one failure; the first description
// wins until load clears the set.
void CdnMediaComponent::report(int number, const QString& description) {
    if (reported_.contains(number))
        return;
    // Recorded before the dispatch, so a handler that provokes the same error again does not
    // recurse.
    reported_.insert(number);
    logLine(QStringLiteral("error %1: %2").arg(number).arg(description));
    // An error handler may drop the last reference to this component.
    auto hold = keepAlive();
    MediaErrorEvent e(number, description);
    dispatchEvent(e);
}

} // namespace rt
