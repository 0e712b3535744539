#pragma once
#include "platform/display/Sprite.h"

#include <QSet>
#include <QString>
#include <memory>

namespace rt {

class CdnConnection;
class DynamicStream;
class MediaBackend;
class MediaErrorEvent;
class NetStatusEvent;
class StreamDataEvent;
class VideoPicture;

// The delivery network's media component: a display object that is given a stream address, works
// out the kind of stream from it, connects, makes the stream and plays it into its picture, fitted
// into its frame with its proportions kept.
//
// Sends LOADED once it holds its connection and stream (the stream has been asked to play when
// auto-start is on), and MediaErrorEvent::MEDIA_ERROR for every failure, one of each number per
// load: the connection's (it gave up, was refused, broke; the stream stalled or failed) and its
// own: a stream the server does not have (FILE_NOT_FOUND), an address it cannot play
// (INVALID_PROTOCOL, UNKNOWN_SOURCE_TYPE). Events arrive on the app thread, never inside the call
// that caused them. The net status of the connection and of the stream is theirs: listen to them.
class CdnMediaComponent : public Sprite {
public:
    static inline const QString LOADED = QStringLiteral("loaded");

    enum class Kind {
        None,        // nothing loaded
        Live,        // RTMP family, application "live"
        OnDemand,    // RTMP family, any other application
        Progressive, // a file over plain HTTP
        HttpDynamic, // the network's HTTP dynamic streaming (a manifest): not played here
        Unsupported, // any other address
    };
    static Kind kindOf(const QString& url);

    // The media backend defaults to the platform's.
    CdnMediaComponent(double width, double height, std::shared_ptr<MediaBackend> media = nullptr);
    ~CdnMediaComponent() override;
    QString className() const override { return QStringLiteral("CdnMediaComponent"); }

    // Off: a load connects and makes the stream, which waits for play(). On by default.
    void setAutoStart(bool on) { autoStart_ = on; }
    bool autoStart() const { return autoStart_; }

    // Drops what was loaded before, then connects for the address.
    void load(const QString& url);
    // Starts a stream that auto-start left waiting, or resumes a paused one.
    void play();
    void pause();
    // Closes the stream and the connection and joins their threads; no event follows. Safe to
    // call twice and before any load.
    void close();

    // 0 to 1 (other values are clamped, not-a-number is ignored); applied to the stream, now and
    // when it is made. 1 at first.
    void setSoundLevel(double level);
    double soundLevel() const { return soundLevel_; }

    Kind kind() const { return kind_; }
    const QString& source() const { return source_; }
    // What is played on the connection: the stream name (with its query), or a file's address.
    const QString& streamName() const { return streamName_; }
    bool loaded() const { return loaded_; }
    const std::shared_ptr<CdnConnection>& connection() const { return connection_; }
    const std::shared_ptr<DynamicStream>& stream() const { return stream_; }
    const std::shared_ptr<VideoPicture>& picture() const { return picture_; }
    double frameWidth() const { return frameWidth_; }
    double frameHeight() const { return frameHeight_; }

private:
    MediaBackend* backend();
    void onConnectionStatus(NetStatusEvent& e);
    void onConnectionError(MediaErrorEvent& e);
    void onStreamStatus(NetStatusEvent& e);
    void onMetadata(StreamDataEvent& e);
    void onPictureFrame();
    void makeStream();
    void fitPicture(double videoWidth, double videoHeight);
    void reportLater(int number, const QString& description);
    void report(int number, const QString& description);

    std::shared_ptr<MediaBackend> media_;
    std::shared_ptr<VideoPicture> picture_;
    std::shared_ptr<CdnConnection> connection_;
    std::shared_ptr<DynamicStream> stream_;
    double frameWidth_;
    double frameHeight_;
    bool autoStart_ = true;
    double soundLevel_ = 1;
    Kind kind_ = Kind::None;
    QString source_;
    QString streamName_;
    bool loaded_ = false;
    bool started_ = false;
    quint64 generation_ = 0;
    QSet<int> reported_;
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

} // namespace rt
