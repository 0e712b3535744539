/*
 * Loads a small XML configuration and, once it is accepted, reports a stream's playback as GET
 * requests. Two things must meet before anything is sent: a valid beacon_, set at the end of
 * onConfigLoaded, and a stream given to setStream. Whichever comes second calls attach, so their
 * order is free. From then on the stream's status events reach onStreamStatus, which keeps
 * playing_ and the heartbeat in step and calls send. Stream and connection are held weakly, so
 * this object does not keep playback alive.
 */
#include "player/liveHoles/StreamAnalytics.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/CdnConnection.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/net/UrlLoader.h"
#include "platform/net/UrlPolicy.h"
#include "platform/xml/XmlDocument.h"

#include <QUrlQuery>
#include <algorithm>
#include <cmath>

namespace fenmark::player {

namespace {
void logLine(const QString& text) {
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(QStringLiteral("[StreamAnalytics] ") + text);
}
QString withoutQuery(const QString& address) {
    const qsizetype q = address.indexOf(QLatin1Char('?'));
    return q < 0 ? address : address.left(q);
}
constexpr int MAX_DATA_PAIRS = 32;
} // namespace

std::shared_ptr<StreamAnalytics> StreamAnalytics::fromSettings() {
    auto* p = rt::Platform::currentOrNull();
    // Without a platform there are no settings to read, so the caller gets an idle sender instead
    // of a null pointer.
    if (!p)
        return std::make_shared<StreamAnalytics>(QString());
    return std::make_shared<StreamAnalytics>(p->settings().value(BEACON_SETTING), p->settings().value(MODULE_SETTING));
}

StreamAnalytics::StreamAnalytics(const QString& beaconConfigUrl, const QString& moduleUrl) {
    if (!moduleUrl.trimmed().isEmpty())
        logLine(QStringLiteral("the analytics module address is not loaded: beacons are sent natively"));
    if (beaconConfigUrl.trimmed().isEmpty())
        return;
    QString why;
    configUrl_ = rt::UrlPolicy::parseWebUrl(beaconConfigUrl, &why);
    if (!configUrl_.isValid()) {
        logLine(QStringLiteral("beacon configuration address refused: ") + why);
        return;
    }
    loader_ = std::make_shared<rt::UrlLoader>();
    loader_->addEventListener(rt::Event::COMPLETE, this, &StreamAnalytics::onConfigLoaded);
    loader_->addEventListener(rt::DataEvent::IO_ERROR, this, &StreamAnalytics::onConfigFailed);
    loader_->load(configUrl_.toString());
}

StreamAnalytics::~StreamAnalytics() {
    // The heartbeat and the request callbacks hold a bare this, so both are cancelled before the
    // object goes.
    stopHeartbeat();
    if (loader_) {
        loader_->removeListenersOf(this);
        loader_->close();
    }
    if (auto* p = rt::Platform::currentOrNull())
        for (auto h : inFlight_)
            p->network().cancel(h);
}

void StreamAnalytics::setData(const QString& key, const QString& value) {
    // A known key is updated in place even when the list is full; with 32 pairs stored, a new key
    // is dropped without a log line.
    for (auto& pair : data_)
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    if (data_.size() < MAX_DATA_PAIRS && !key.isEmpty())
        data_.append({key, value});
}

void StreamAnalytics::setStream(const std::shared_ptr<rt::CdnConnection>& connection,
                                const std::shared_ptr<rt::DynamicStream>& stream, const QString& sourceAddress) {
    // The same stream may be given again: its listener is removed here and attached_ cleared
    // below, so attach adds just one. Clearing playing_ lets the next PLAY_START count as a new
    // play.
    if (auto old = stream_.lock())
        old->removeListenersOf(this);
    stopHeartbeat();
    attached_ = false;
    playing_ = false;
    connection_ = connection;
    stream_ = stream;
    source_ = withoutQuery(sourceAddress);
    streamGiven_ = stream != nullptr;
    if (ready())
        attach();
}

void StreamAnalytics::onConfigLoaded(rt::Event&) {
    const QByteArray body = loader_->data();
    rt::XmlDocument doc;
    // A parse failure or another root name yields an empty element, which takes the same exit as a
    // missing beacon child.
    const rt::XmlElement beacon =
        doc.parse(body) && doc.root().is(rt::XmlName::none("beaconConfig"))
            ? doc.root().child(rt::XmlName::none("beacon"))
            : rt::XmlElement();
    if (!beacon) {
        logLine(QStringLiteral("beacon configuration unreadable: no beacons are sent"));
        return;
    }
    QString why;
    const QUrl url = rt::UrlPolicy::parseWebUrl(beacon.attribute("url"), &why);
    if (!url.isValid()) {
        logLine(QStringLiteral("beacon address refused: ") + why);
        return;
    }
    // Beacons go only where the configuration came from.
    if (url.host().compare(configUrl_.host(), Qt::CaseInsensitive) != 0) {
        logLine(QStringLiteral("beacon host %1 is not the configuration's host %2: no beacons are sent")
                    .arg(url.host(), configUrl_.host()));
        return;
    }
    bool ok = false;
    const double interval = beacon.attribute("interval").toDouble(&ok);
    // Cut to whole seconds, then limited: 2 gives 5, 12.7 gives 12, 7200 gives 3600, and text that
    // is not a number gives the default.
    interval_ = ok && std::isfinite(interval) ? std::clamp(int(interval), 5, 3600) : DEFAULT_INTERVAL_S;
    // Set last, because a valid beacon_ is what ready() tests: each refusal above returns with the
    // sender still idle.
    beacon_ = url;
    if (streamGiven_)
        attach();
}

void StreamAnalytics::onConfigFailed(rt::Event& e) {
    auto* de = dynamic_cast<rt::DataEvent*>(&e);
    logLine(QStringLiteral("beacon configuration not loaded: ") + (de ? de->text : QString()));
}

void StreamAnalytics::attach() {
    auto stream = stream_.lock();
    if (!stream || attached_)
        return;
    attached_ = true;
    stream->addEventListener(rt::NetStatusEvent::NET_STATUS, this, &StreamAnalytics::onStreamStatus);
}

void StreamAnalytics::onStreamStatus(rt::NetStatusEvent& e) {
    // A second PLAY_START during play is ignored; it would send another "play" and overwrite
    // heartbeat_, leaving the first timer with no handle to cancel it by.
    if (e.code == rt::NetStatusEvent::PLAY_START && !playing_) {
        playing_ = true;
        send(QStringLiteral("play"));
        if (auto* p = rt::Platform::currentOrNull())
            heartbeat_ = p->scheduler().callEvery(
                qint64(interval_) * 1000, [this] { send(QStringLiteral("heartbeat")); }, this);
    } else if (e.code == rt::NetStatusEvent::PLAY_STOP && playing_) {
        playing_ = false;
        stopHeartbeat();
        send(QStringLiteral("stop"));
    }
}

void StreamAnalytics::close() {
    // Sent before the pointers are reset, since send reads the server address and the stream time
    // through them.
    if (playing_)
        send(QStringLiteral("stop"));
    playing_ = false;
    stopHeartbeat();
    if (auto s = stream_.lock())
        s->removeListenersOf(this);
    attached_ = false;
    stream_.reset();
    connection_.reset();
    streamGiven_ = false;
}

void StreamAnalytics::stopHeartbeat() {
    if (!heartbeat_)
        return;
    if (auto* p = rt::Platform::currentOrNull())
        p->scheduler().cancel(heartbeat_);
    heartbeat_ = 0;
}

void StreamAnalytics::send(const QString& event) {
    auto* p = rt::Platform::currentOrNull();
    if (!p || !ready())
        return;
    QUrl url = beacon_;
    QUrlQuery q(url);
    q.addQueryItem(QStringLiteral("event"), event);
    q.addQueryItem(QStringLiteral("stream"), source_);
    auto conn = connection_.lock();
    q.addQueryItem(QStringLiteral("server"), conn ? withoutQuery(conn->serverAddress()) : QString());
    auto stream = stream_.lock();
    // A stream already gone, or a time that is not finite, is reported as 0; 12.9 is reported as
    // 12.
    const double t = stream ? stream->time() : 0;
    q.addQueryItem(QStringLiteral("t"), QString::number(std::isfinite(t) ? qint64(t) : 0));
    for (const auto& [k, v] : data_)
        q.addQueryItem(k, v);
    // Every value is encoded, so no pair can add a parameter or change the address.
    QString encoded;
    // Items are read decoded and encoded afresh: the value a&b=1 goes out as a%26b%3D1 and stays
    // one value.
    for (const auto& [k, v] : q.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(k)) + QLatin1Char('=') +
                   QString::fromLatin1(QUrl::toPercentEncoding(v));
    }
    url.setQuery(encoded, QUrl::StrictMode);
    rt::RequestOptions options;
    options.totalTimeoutMs = 10000;
    options.maxBytes = 64 * 1024;
    // The callbacks are built before get returns the handle, so they share this cell and read it
    // when the request ends.
    auto handle = std::make_shared<rt::NetworkBackend::Handle>(0);
    auto finish = [this, handle] { inFlight_.erase(*handle); };
    rt::RequestCallbacks cb;
    cb.done = [finish](const QByteArray&, int) { finish(); };
    cb.failed = [finish](const QString& reason, int) {
        logLine(QStringLiteral("beacon not delivered: ") + reason);
        finish();
    };
    *handle = p->network().get(url.toString(QUrl::FullyEncoded), options, std::move(cb));
    inFlight_.insert(*handle);
}

} // namespace fenmark::player
