#pragma once
#include "platform/events/EventDispatcher.h"

#include <QHash>
#include <QString>
#include <memory>
#include <utility>

namespace rt {
class CdnConnection;
class DynamicStream;
class MediaBackend;
class NetStatusEvent;
class MediaErrorEvent;
class StreamDataEvent;
class Timer;
struct StreamSet;
}

namespace fenmark::player {

class Model;
class IVideoSurface;
class MediaRssParser;
class MetafileParser;
class SmilParser;

// Connects the multi-bitrate player to its stream: listens to the model's commands, connects by
// the kind of source, writes the playback values into the model every 100 ms, and turns the
// connection's, the stream's and the description parsers' reports into model notifications and
// errors. Everything else happens on events; destroying it closes the stream and the connection.
class VideoController : public rt::EventDispatcher {
public:
    static constexpr int POLL_MS = 100;
    static constexpr double SINGLE_STREAM_BUFFER = 5;
    static constexpr double SET_BUFFER = 8;
    static constexpr double LIVE_SET_BUFFER = 10;

    // The media backend defaults to the platform's.
    VideoController(const std::shared_ptr<Model>& model, IVideoSurface* view,
                    std::shared_ptr<rt::MediaBackend> media = nullptr);
    ~VideoController() override;

    // Stops for good: the poll, the description loads, the stream and the connection; model
    // commands no longer reach it. A closed player must leave nothing running behind it.
    void close();

    // For tests and diagnostics: what the controller currently holds.
    const std::shared_ptr<rt::CdnConnection>& connection() const { return _ak; }
    const std::shared_ptr<rt::DynamicStream>& stream() const { return _ns; }
    bool needsRestart() const { return _needsRestart; }
    const QString& lastConnectionKey() const { return _lastConnectionKey; }
    // The port and protocol that last worked for a host ("any" when none).
    std::pair<QString, QString> successfulFor(const QString& hostAndApp) const;

private:
    // Model commands.
    void onNewSource(rt::Event&);
    void onPlay(rt::Event&);
    void onPause(rt::Event&);
    void onStop(rt::Event&);
    void onSeek(rt::Event&);
    void onVolume(rt::Event&);
    void onSwitchUp(rt::Event&);
    void onSwitchDown(rt::Event&);
    void onToggleAutoSwitch(rt::Event&);
    void onAdStart(rt::Event&);
    void onAdEnd(rt::Event&);
    void onSetCuePointMgr(rt::Event&);

    // Parsers.
    void onMetafileParsed(rt::Event&);
    void onSmilParsed(rt::Event&);
    void onRssParsed(rt::Event&);
    void onParserError(rt::Event&);

    // Connection and stream.
    void onConnectionStatus(rt::NetStatusEvent&);
    void onConnectionError(rt::MediaErrorEvent&);
    void onLength(rt::StreamDataEvent&);
    void onStreamStatus(rt::NetStatusEvent&);
    void onPlayStatus(rt::NetStatusEvent&);
    void onStreamData(rt::StreamDataEvent&);

    void newSource();
    void connect(const QString& host, const QString& protocol = QStringLiteral("any"));
    void connected();
    void startPlaying();
    void progressTick();
    void handOverCuePointManager();
    void closeStream();
    void showNotFound();
    void closeConnection();
    void stopParsers();
    void forgetSuccessful(const QString& hostAndApp);

    std::shared_ptr<Model> _model;
    IVideoSurface* _view;
    std::shared_ptr<rt::MediaBackend> _media;
    std::shared_ptr<MediaRssParser> _rss;
    std::shared_ptr<MetafileParser> _boss;
    std::shared_ptr<SmilParser> _SMILparser;
    std::shared_ptr<rt::CdnConnection> _ak;
    QString _streamName;
    // Port and protocol of the last successful connection, per server (host[:port]).
    QHash<QString, std::pair<QString, QString>> _successful;
    QString _connectionAuthParameters;
    QString _streamAuthParameters;
    bool _needsRestart = false;
    bool _notFoundShown = false; // the current stream's "not found" is on the error panel
    bool _needsSeek = false;
    QString _lastConnectionKey;
    bool _isMultiBitrate = false;
    std::shared_ptr<rt::DynamicStream> _ns;
    std::shared_ptr<const rt::StreamSet> _dsi;
    std::unique_ptr<rt::Timer> _progressTimer;
    bool _adPlaying = false;
    bool _startPlayPending = false;
    bool _needToSetCuePointMgr = false;
};

} // namespace fenmark::player
