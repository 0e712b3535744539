/*
 * Carries the model's commands to a connection and its stream, and carries their reports back to
 * the model and the view. A new source either connects directly or first loads a description whose
 * parsed event leads to connect(). Once the connection stands, connected() creates the stream and
 * startPlaying() starts it, unless an ad is running. From then on a timer polls the stream for the
 * model's figures. A broken connection or a finished preview only sets _needsRestart; the next
 * play or seek command then goes through newSource() again.
 */
#include "player/controller/VideoController.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/CdnConnection.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/MediaBackend.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/StreamAddress.h"
#include "platform/media/StreamDataEvent.h"
#include "platform/time/Timer.h"
#include "player/advertising/CuePointManager.h"
#include "player/controller/MediaRssParser.h"
#include "player/controller/MetafileParser.h"
#include "player/controller/SmilParser.h"
#include "player/model/Model.h"
#include "player/view/IVideoSurface.h"

#include <cmath>
#include <exception>

namespace fenmark::player {

namespace {

// Stands for both an open port and an open protocol.
const QString ANY = QStringLiteral("any");

// The server part of host/application: what a port and protocol that worked belong to.
QString serverOf(const QString& hostAndApp) { return hostAndApp.section(QLatin1Char('/'), 0, 0).toLower(); }

// Rounds halves up, so 2.5 gives 3. NaN and infinity pass through unchanged.
double rounded(double v) { return std::isfinite(v) ? std::floor(v + 0.5) : v; }

} // namespace

// The view is a plain pointer that this class does not delete, so it must outlive the controller.
// The media backend may be null; connect() then asks the platform for one.
VideoController::VideoController(const std::shared_ptr<Model>& model, IVideoSurface* view,
                                 std::shared_ptr<rt::MediaBackend> media)
    : _model(model), _view(view), _media(std::move(media)) {
    _rss = std::make_shared<MediaRssParser>();
    _boss = std::make_shared<MetafileParser>();
    _SMILparser = std::make_shared<SmilParser>();
    _boss->addEventListener(StreamDescriptionParser::PARSED, this, &VideoController::onMetafileParsed);
    _SMILparser->addEventListener(StreamDescriptionParser::PARSED, this, &VideoController::onSmilParsed);
    _rss->addEventListener(StreamDescriptionParser::PARSED, this, &VideoController::onRssParsed);
    // The parsers report success to separate handlers but share one for errors, since the error
    // number alone selects the message.
    for (const auto& p : {std::static_pointer_cast<StreamDescriptionParser>(_rss),
                          std::static_pointer_cast<StreamDescriptionParser>(_boss),
                          std::static_pointer_cast<StreamDescriptionParser>(_SMILparser)})
        p->addEventListener(StreamDescriptionParser::ERROR, this, &VideoController::onParserError);

    _model->addEventListener(Model::EVENT_VOLUME_CHANGE, this, &VideoController::onVolume);
    _model->addEventListener(Model::EVENT_PLAY, this, &VideoController::onPlay);
    _model->addEventListener(Model::EVENT_PAUSE, this, &VideoController::onPause);
    _model->addEventListener(Model::EVENT_SEEK, this, &VideoController::onSeek);
    _model->addEventListener(Model::EVENT_VOLUME_PREVIEW, this, &VideoController::onVolume);
    _model->addEventListener(Model::EVENT_STOP, this, &VideoController::onStop);
    _model->addEventListener(Model::EVENT_NEW_SOURCE, this, &VideoController::onNewSource);
    _model->addEventListener(Model::EVENT_SWITCH_UP, this, &VideoController::onSwitchUp);
    _model->addEventListener(Model::EVENT_SWITCH_DOWN, this, &VideoController::onSwitchDown);
    _model->addEventListener(Model::EVENT_TOGGLE_AUTO_SWITCH, this, &VideoController::onToggleAutoSwitch);
    _model->addEventListener(Model::EVENT_AD_START, this, &VideoController::onAdStart);
    _model->addEventListener(Model::EVENT_AD_END, this, &VideoController::onAdEnd);
    _model->addEventListener(Model::EVENT_SET_CUEPOINT_MGR, this, &VideoController::onSetCuePointMgr);

    // Only created here; startPlaying() starts it and close() stops it.
    _progressTimer = std::make_unique<rt::Timer>(POLL_MS);
    _progressTimer->addEventListener(rt::TimerEvent::TIMER, this, "poll", [this](rt::Event&) { progressTick(); });
}

VideoController::~VideoController() { close(); }

// Also run by the destructor, so it has to bear being called twice. The model's listeners go
// before the stream and the connection, so no command arrives halfway through.
void VideoController::close() {
    _progressTimer->stop();
    _model->removeListenersOf(this);
    stopParsers();
    closeStream();
    closeConnection();
}

// Keyed by server alone: what worked for "Media.example.net/ondemand" also serves
// "media.example.net/live". An unknown server gives "any" for both.
std::pair<QString, QString> VideoController::successfulFor(const QString& hostAndApp) const {
    return _successful.value(serverOf(hostAndApp), {ANY, ANY});
}

void VideoController::forgetSuccessful(const QString& hostAndApp) { _successful.remove(serverOf(hostAndApp)); }

void VideoController::stopParsers() {
    _rss->close();
    _boss->close();
    _SMILparser->close();
}

// Listeners are removed first, so the closing stream's last reports cannot be taken for those of
// its successor.
void VideoController::closeStream() {
    if (!_ns)
        return;
    _ns->removeListenersOf(this);
    _ns->close();
    _ns.reset();
}

void VideoController::closeConnection() {
    if (!_ak)
        return;
    _ak->removeListenersOf(this);
    _ak->close();
    _ak.reset();
}

// ---- new source ----

void VideoController::onNewSource(rt::Event&) { newSource(); }

void VideoController::newSource() {
    _view->clearVideo();
    // The old stream stays in place until connected() or connect() replaces it, which may take as
    // long as a description load. Pausing keeps it from playing on meanwhile.
    if (_ns)
        _ns->pause();
    // Authentication text belongs to one source; left in place it would be sent with the next one,
    // and it would also alter the connection key.
    _connectionAuthParameters.clear();
    _streamAuthParameters.clear();
    _isMultiBitrate = false;
    // The views follow the model's flag: a single stream after a set must not keep the set's controls.
    if (_model->isMultiBitrate())
        _model->setIsMultiBitrate(false);
    // A description still loading for the previous source would start the wrong stream.
    stopParsers();

    const QString src = _model->src();
    const QString type = _model->srcType();
    if (type == Model::TYPE_AMD_ONDEMAND) {
        const rt::StreamAddress a = rt::StreamAddress::onDemand(src);
        // The one query serves both the connection and the stream.
        _connectionAuthParameters = a.auth;
        _streamAuthParameters = a.auth;
        _streamName = a.streamName;
        connect(a.host, a.protocol);
    } else if (type == Model::TYPE_AMD_LIVE) {
        const rt::StreamAddress a = rt::StreamAddress::live(src);
        // The query is still part of a live stream name, so the authentication fields stay empty;
        // otherwise startPlaying() would append a second "?".
        _streamName = a.streamName;
        _model->setIsLive(true);
        connect(a.host, a.protocol);
    } else if (type == Model::TYPE_BOSS_STREAM) {
        _boss->load(src);
    } else if (type == Model::TYPE_MEDIA_RSS) {
        _rss->load(src);
    } else if (type == Model::TYPE_BOSS_PROGRESSIVE || type == Model::TYPE_AMD_PROGRESSIVE) {
        // A progressive file has no server to connect to: the host is empty and the whole address
        // acts as the stream name.
        _streamName = src;
        connect(QString(), ANY);
    } else if (type == Model::TYPE_MBR_SMIL) {
        // The SMIL parser yields no authentication text, so the query of the description's own
        // address is used for the connection and the renditions.
        if (src.contains(QLatin1Char('?'))) {
            _connectionAuthParameters = rt::StreamAddress::queryText(src);
            _streamAuthParameters = _connectionAuthParameters;
        }
        _SMILparser->load(src);
    }
}

// ---- connecting ----

void VideoController::connect(const QString& host, const QString& protocol) {
    // The authentication text is part of the key because a connection made with other credentials
    // must not be reused.
    const QString key = host + _connectionAuthParameters;
    // On reuse no connect event will come, so connected() is called directly. The stream may
    // therefore be playing before connect() returns, and callers must have set all their fields
    // beforehand.
    if (key == _lastConnectionKey && !_needsRestart && _ak && _ak->connected()) {
        connected();
        return;
    }
    // The previous connection is closed, not left open: its socket and its reports would outlive
    // the source they served.
    closeStream();
    closeConnection();
    // A backend given to the constructor takes precedence over the platform's.
    rt::MediaBackend* media = _media.get();
    if (!media) {
        auto* p = rt::Platform::currentOrNull();
        if (!p) {
            _model->debug(QStringLiteral("No media backend: cannot connect"));
            return;
        }
        media = &p->media();
    }
    _ak = media->createConnection();
    _notFoundShown = false;
    // Listeners are attached before connect(), so an early report is not lost.
    _ak->addEventListener(rt::NetStatusEvent::NET_STATUS, this, &VideoController::onConnectionStatus);
    _ak->addEventListener(rt::StreamDataEvent::STREAM_LENGTH, this, &VideoController::onLength);
    _ak->addEventListener(rt::MediaErrorEvent::MEDIA_ERROR, this, &VideoController::onConnectionError);

    const auto [port, successfulProtocol] = successfulFor(host);
    QString proto = protocol.isEmpty() ? ANY : protocol;
    // Either name asks for both, so the backend may use whichever gets through.
    if (proto == QLatin1String("rtmpe") || proto == QLatin1String("rtmpte"))
        proto = QStringLiteral("rtmpe,rtmpte");
    // The remembered port is used whatever the source asks for. The remembered protocol is used
    // only when the source leaves the protocol open: "rtmpt" stays "rtmpt", while "any" becomes
    // the one that last worked.
    _ak->setRequestedPort(port);
    _ak->setRequestedProtocol(proto == ANY ? successfulProtocol : proto);
    if (!_connectionAuthParameters.isEmpty())
        _ak->setConnectionAuth(_connectionAuthParameters);
    // Stays hidden until the buffer-full report in onStreamStatus() shows it.
    if (!_model->autoStart())
        _view->hideVideo();
    // The model gets the connection before it is opened, so its listeners can hook on in time.
    _model->connectionCreated(_ak, host);
    _ak->connect(host);
    _lastConnectionKey = key;
}

// Reached from the connect-success status and from connect() when it reuses a connection. Each
// call makes a new stream.
void VideoController::connected() {
    if (!_ak || !_ak->hasNetConnection())
        return;
    // Progressive connections use no port or protocol of their own: nothing to remember.
    if (!_ak->hostName().isEmpty() && !_ak->actualPort().isEmpty() && !_ak->actualProtocol().isEmpty())
        _successful.insert(serverOf(_ak->hostName()), {_ak->actualPort(), _ak->actualProtocol()});
    _model->debug(QStringLiteral("Connected to ") + _ak->serverAddress());
    _model->setIsLive(_ak->isLive());
    // On a reused connection the previous source's stream is still here.
    closeStream();
    // Cleared here as well as in connect(), because a reused connection can meet a second missing
    // file, which needs its own message.
    _notFoundShown = false;
    _ns = _ak->createStream();
    _ns->addEventListener(rt::NetStatusEvent::NET_STATUS, this, &VideoController::onStreamStatus);
    _ns->addEventListener(rt::NetStatusEvent::PLAY_STATUS, this, &VideoController::onPlayStatus);
    for (const QString& type : {rt::StreamDataEvent::DEBUG, rt::StreamDataEvent::END, rt::StreamDataEvent::METADATA,
                                rt::StreamDataEvent::CUE_POINT, rt::StreamDataEvent::SUBSCRIBE_ATTEMPT,
                                rt::StreamDataEvent::SWITCH_REQUESTED, rt::StreamDataEvent::SWITCH_ACKNOWLEDGED,
                                rt::StreamDataEvent::SWITCH_COMPLETE})
        _ns->addEventListener(type, this, &VideoController::onStreamData);
    _ns->addEventListener(rt::StreamDataEvent::STREAM_LENGTH, this, &VideoController::onLength);
    // A cue point manager that was set while no stream existed is still waiting for one.
    if (_needToSetCuePointMgr)
        handOverCuePointManager();
    _ns->setReportPausesForProgressive(true);
    _ns->setSoundLevel(_model->volume());
    _ns->setManualSwitchMode(!_model->useAutoDynamicSwitching());
    // The view gets the stream before startPlaying(), so the first picture has somewhere to go.
    _view->attachStream(_ns);
    startPlaying();
}

// Called by connected(), and again by onAdEnd() if an ad held it back. The stream is already
// created and attached by then; only playing is put off.
void VideoController::startPlaying() {
    if (_adPlaying) {
        _startPlayPending = true;
        return;
    }
    _startPlayPending = false;
    if (!_ns || !_ak)
        return;
    // _dsi is not cleared for a new source, so the flag decides and the pointer is merely checked.
    if (_isMultiBitrate && _dsi) {
        // Indexes start at 0: three renditions give a maximum of 2.
        _model->setMaxIndex(_dsi->count() - 1);
        _ns->setUseFastStartBuffer(false);
        _model->netStreamCreated(_ns, {}, std::nan(""), std::nan(""), _dsi);
        // Fills in the text only where the stream has none, so a value already there is kept.
        if (_ns->hasLiveStreamAuthParams() && _ns->liveStreamAuthParams().isEmpty() && !_streamAuthParameters.isEmpty())
            _ns->setLiveStreamAuthParams(_streamAuthParameters);
        _ns->playSet(*_dsi);
        _progressTimer->start();
        if (_ak->isLive()) {
            _ns->setMaxBufferLength(LIVE_SET_BUFFER);
        } else {
            // A set that is not live also asks for its length, using the lowest rendition. If the
            // description gave a length, onLength() uses that instead of the answer.
            _ns->setMaxBufferLength(SET_BUFFER);
            if (_dsi->count() > 0)
                _ak->requestStreamLength(_dsi->streams.front().name);
        }
    } else {
        // "folder/clip" with "auth=abc" plays as "folder/clip?auth=abc".
        const QString name =
            _streamAuthParameters.isEmpty() ? _streamName : _streamName + QLatin1Char('?') + _streamAuthParameters;
        _ns->setUseFastStartBuffer(!_ak->isLive());
        _ns->setMaxBufferLength(SINGLE_STREAM_BUFFER);
        _model->netStreamCreated(_ns, name);
        _ns->play(name);
        // Without auto-start the stream plays muted until its buffer is full: a preview.
        _ns->setVolume(_model->autoStart() ? _model->volume() : 0);
        _progressTimer->start();
        const QString type = _model->srcType();
        // The length is asked for by the plain name, without the authentication text. Live sources
        // are left out.
        if (type == Model::TYPE_AMD_ONDEMAND || type == Model::TYPE_BOSS_STREAM)
            _ak->requestStreamLength(_streamName);
    }
    if (_model->autoStart())
        _model->showPauseButton();
    // Set by onSeek() when the seek first had to restart the source. It comes after play, since
    // there is nothing to seek in before that.
    if (_needsSeek && _ns) {
        _needsSeek = false;
        _ns->seek(_model->seekTarget());
    }
}

// ---- the poll ----

void VideoController::progressTick() {
    // The timer keeps running between sources, so a tick may find no stream or a closed
    // connection.
    if (!_ns || !_ns->connection() || !_ns->connection()->connected())
        return;
    // Model listeners run inside the calls below and may drop this controller.
    auto hold = keepAlive();
    _model->setTime(_ns->time());
    if (!_ns)
        return; // a progress listener changed the source
    const double bufferTime = _ns->bufferTime();
    // Can exceed 100: 3 seconds held against a target of 2 gives 150. Without a target there is no
    // percentage, hence NaN.
    _model->setBufferPercentage(bufferTime > 0 ? _ns->bufferLength() * 100 / bufferTime : std::nan(""));
    _model->setBytesLoaded(_ns->bytesLoaded());
    _model->setBytesTotal(_ns->bytesTotal());
    _model->setBufferLength(_ns->bufferLength());
    const QString type = _model->srcType();
    if (_isMultiBitrate && _dsi) {
        // The set's rates are already in kbit/s and need no conversion.
        _model->setMaxBandwidth(rounded(_ns->bandwidth()));
        _model->setCurrentStreamBitrate(rounded(_dsi->bitrateAt(_model->currentIndex())));
    } else if (type == Model::TYPE_AMD_ONDEMAND || type == Model::TYPE_AMD_LIVE || type == Model::TYPE_BOSS_STREAM) {
        // From bytes per second to kilobits of 1024: 128000 * 8 / 1024 = 1000. Progressive sources
        // get neither figure.
        _model->setMaxBandwidth(rounded(_ns->maxBytesPerSecond() * 8 / 1024));
        _model->setCurrentStreamBitrate(rounded(_ns->playbackBytesPerSecond() * 8 / 1024));
    }
    _view->invokeResize();
}

// ---- notifications ----

void VideoController::onStreamStatus(rt::NetStatusEvent& e) {
    if (!_ns)
        return;
    auto hold = keepAlive();
    const QString& code = e.code;
    _model->debug(code + QStringLiteral(" at stream time ") + QString::number(_ns->time()));
    if (code == rt::NetStatusEvent::PLAY_STREAM_NOT_FOUND) {
        _model->streamNotFound();
        // An RTMP server's missing stream comes as this status only, with no error 7.
        showNotFound();
    } else if (code == rt::NetStatusEvent::BUFFER_FULL) {
        // The volume is restored before closing because startPlaying() muted the preview. _ns and
        // _ak are closed but not reset, and _needsRestart makes the next play command go through
        // newSource() instead of resuming a closed stream.
        if (!_model->autoStart()) {
            // The preview has shown its first buffer: stop it and wait for the user's play.
            _ns->pause();
            _ns->setVolume(_model->volume());
            _needsRestart = true;
            _ns->close();
            if (_ak)
                _ak->close();
            _model->closeAfterPreview();
        }
        _view->showVideo();
        _model->bufferFull();
    } else if (code == rt::NetStatusEvent::BUFFER_FLUSH) {
        _model->bufferFull();
    } else if (code == rt::NetStatusEvent::PLAY_START) {
        // Playing is announced here for progressive streams and at PLAY_RESET for the others, so a
        // stream that reports both statuses does not announce it twice.
        _model->setIsBuffering(true);
        if (_ns->isProgressive())
            _model->playStart();
    } else if (code == rt::NetStatusEvent::PLAY_RESET) {
        if (!_ns->isProgressive())
            _model->playStart();
    } else if (code == rt::NetStatusEvent::PLAY_TRANSITION) {
        _model->debug(QStringLiteral("Transition to new stream starting ..."));
    }
}

// The index moves when the transition is complete, not when it is requested, so the bit rate shown
// by the poll belongs to the rendition on screen.
void VideoController::onPlayStatus(rt::NetStatusEvent& e) {
    if (_ns && e.code == rt::NetStatusEvent::PLAY_TRANSITION_COMPLETE)
        _model->setCurrentIndex(_ns->renderingIndex());
}

void VideoController::onStreamData(rt::StreamDataEvent& e) {
    if (!_ns)
        return;
    auto hold = keepAlive();
    const QString& t = e.type();
    if (t == rt::StreamDataEvent::END) {
        // Rewound before the model hears of the end: its listeners may start another source, and
        // these calls would then hit the new stream.
        _ns->pause();
        _ns->seek(0);
        _model->endOfItem();
    } else if (t == rt::StreamDataEvent::METADATA) {
        // In full screen the video keeps its present scale.
        if (!_view->displayState().startsWith(QLatin1String("fullScreen")))
            _view->scaleVideo(e.width(), e.height());
    } else if (t == rt::StreamDataEvent::CUE_POINT) {
        _model->cuePointReached(e.data);
    } else if (t == rt::StreamDataEvent::SWITCH_REQUESTED) {
        _model->switchRequested(e.data);
    } else if (t == rt::StreamDataEvent::SWITCH_ACKNOWLEDGED) {
        _model->switchAcknowledged(e.data);
    } else if (t == rt::StreamDataEvent::SWITCH_COMPLETE) {
        _model->switchComplete(e.data);
    } else if (t == rt::StreamDataEvent::SUBSCRIBE_ATTEMPT) {
        _model->debug(QStringLiteral("Trying to re-subscribe to the live stream ..."));
    } else if (t == rt::StreamDataEvent::DEBUG) {
        _model->debug(e.text);
    }
}

// Serves length reports from both the connection and the stream. A set's stated length wins: with
// dur="10s" the result is 10 whatever the server answers. A stated length of 0 falls back to the
// reported value.
void VideoController::onLength(rt::StreamDataEvent& e) {
    if (_isMultiBitrate && _dsi && _dsi->length > 0)
        _model->setStreamLength(_dsi->length);
    else
        _model->setStreamLength(e.value);
}

void VideoController::onConnectionStatus(rt::NetStatusEvent& e) {
    auto hold = keepAlive();
    _model->debug(e.code);
    if (e.code == rt::NetStatusEvent::CONNECT_SUCCESS) {
        connected();
    } else if (e.code == rt::NetStatusEvent::CONNECT_IDLE_TIMEOUT || e.code == rt::NetStatusEvent::CONNECT_CLOSED) {
        // Nothing reconnects by itself; the flag waits for the next play or seek.
        _needsRestart = true;
        if (_ns)
            _ns->pause();
    }
}

void VideoController::onConnectionError(rt::MediaErrorEvent& e) {
    auto hold = keepAlive();
    // An empty code means the model has no message for this number, so it goes to the debug log
    // only.
    const QString code = Model::errorCodeOfMediaError(e.number);
    if (code.isEmpty()) {
        _model->debug(QStringLiteral("Connection error %1 ignored").arg(e.number));
        return;
    }
    if (e.number == rt::MediaErrorEvent::FILE_NOT_FOUND) {
        showNotFound();
        return;
    }
    // A failed connection sets the restart flag and also forgets the remembered port and protocol;
    // a time-out only forgets them.
    if (e.number == rt::MediaErrorEvent::CONNECTION_FAILED)
        _needsRestart = true;
    // A server that gave up or broke is tried afresh: "any" port and protocol next time.
    if (e.number == rt::MediaErrorEvent::TIME_OUT_CONNECTING || e.number == rt::MediaErrorEvent::CONNECTION_FAILED)
        forgetSuccessful(_ak ? _ak->hostName() : QString());
    _model->showError(code);
}

// A missing file comes as error 7, as the stream's "not found" status, or as both (HTTP): one message.
void VideoController::showNotFound() {
    // The flag holds until connect() or connected() begins anew.
    if (_notFoundShown)
        return;
    _notFoundShown = true;
    _model->showError(Model::ERROR_FILE_NOT_FOUND);
}

void VideoController::onParserError(rt::Event& e) {
    static const QHash<int, QString> codes = {
        {StreamDescriptionParser::ERROR_HTTP_LOAD_FAILED, Model::ERROR_HTTP_LOAD_FAILED},
        {StreamDescriptionParser::ERROR_BAD_XML, Model::ERROR_BAD_XML},
        {StreamDescriptionParser::ERROR_XML_NOT_RSS, Model::ERROR_XML_NOT_RSS},
        {StreamDescriptionParser::ERROR_XML_NOT_BOSS, Model::ERROR_XML_NOT_BOSS},
        {StreamDescriptionParser::ERROR_LOAD_TIME_OUT, Model::ERROR_LOAD_TIME_OUT},
    };
    auto* de = dynamic_cast<rt::DataEvent*>(&e);
    if (!de)
        return;
    // A number outside the table gives an empty code and shows no message.
    const QString code = codes.value(de->code);
    if (code.isEmpty()) {
        _model->debug(QStringLiteral("Parser error %1 ignored").arg(de->code));
        return;
    }
    _model->showError(code);
}

// ---- parsed descriptions ----

void VideoController::onMetafileParsed(rt::Event&) {
    // All fields are set before connect(), which may start playing at once on a reused connection.
    _connectionAuthParameters = _boss->connectAuthParams();
    _streamAuthParameters = _boss->playAuthParams();
    _streamName = _boss->streamName();
    connect(_boss->hostName(), _boss->protocol().isEmpty() ? ANY : _boss->protocol());
}

void VideoController::onSmilParsed(rt::Event&) {
    _isMultiBitrate = true;
    _model->setIsMultiBitrate(true);
    // Shares the parser's set instead of copying it. A later parser reset lets go only of the
    // parser's own pointer, so the playing set stays valid.
    _dsi = _SMILparser->dsi();
    connect(_SMILparser->hostName(), _SMILparser->protocol().isEmpty() ? ANY : _SMILparser->protocol());
}

// A feed opens no connection here; it only gives the model its items.
void VideoController::onRssParsed(rt::Event&) { _model->setPlaylistItems(_rss->itemArray()); }

// ---- model commands ----

void VideoController::onPlay(rt::Event&) {
    // Cleared before newSource(), so one break causes one restart. connect() then goes by
    // connected() alone when deciding whether to reuse the connection.
    if (_needsRestart) {
        _needsRestart = false;
        newSource();
    } else if (_ns) {
        _ns->resume();
    }
}

void VideoController::onPause(rt::Event&) {
    if (!_ns)
        return;
    // A failing pause is only logged, so the exception does not escape into the model's event
    // dispatch.
    try {
        _ns->pause();
    } catch (const std::exception& ex) {
        _model->debug(QStringLiteral("Pause failed: ") + QString::fromUtf8(ex.what()));
    }
}

// Stop: paused at the start, so the Play button the bar then shows plays from there.
void VideoController::onStop(rt::Event&) {
    if (!_ns)
        return;
    _ns->pause();
    _ns->seek(0);
}

void VideoController::onSeek(rt::Event&) {
    if (_needsRestart) {
        _needsRestart = false;
        // Must be set before newSource(), since on a reused connection startPlaying() runs inside
        // that call. The target is read from the model only when the seek is made.
        _needsSeek = true;
        newSource();
    } else if (_ns) {
        _ns->seek(_model->seekTarget());
    }
}

// Handles both the final volume and the preview while it is being changed. With no stream nothing
// is lost, as connected() reads the model's volume.
void VideoController::onVolume(rt::Event&) {
    if (_ns)
        _ns->setSoundLevel(_model->volume());
}

void VideoController::onSwitchUp(rt::Event&) {
    if (_ns)
        _ns->switchUp();
}

void VideoController::onSwitchDown(rt::Event&) {
    if (_ns)
        _ns->switchDown();
}

void VideoController::onToggleAutoSwitch(rt::Event&) {
    // The stream's switch is the inverse of the model's: automatic on means manual off.
    if (_ns)
        _ns->setManualSwitchMode(!_model->useAutoDynamicSwitching());
}

// Holds back only a start still to come; a stream already playing is not paused here.
void VideoController::onAdStart(rt::Event&) { _adPlaying = true; }

void VideoController::onAdEnd(rt::Event&) {
    // Cleared first, or startPlaying() would put itself off again.
    _adPlaying = false;
    if (_startPlayPending)
        startPlaying();
}

void VideoController::onSetCuePointMgr(rt::Event&) { handOverCuePointManager(); }

void VideoController::handOverCuePointManager() {
    // The request stays open until both a stream and a manager exist; if the stream is missing,
    // connected() tries again.
    _needToSetCuePointMgr = true;
    if (_ns && _model->cuePointManager()) {
        _model->cuePointManager()->setNetStream(_ns);
        _needToSetCuePointMgr = false;
    }
}

} // namespace fenmark::player
