#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/net/NetworkBackend.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <memory>
#include <set>

namespace rt {
class CdnConnection;
class DynamicStream;
class NetStatusEvent;
class UrlLoader;
}

namespace fenmark::player {

// Stream analytics for the live players. The delivery network's way was to fetch an analytics
// module at run time and run it; we run no fetched code. This sender reads the beacon
// configuration as data and sends playback beacons itself, only to the host of the configuration's
// own address. What it is given before the configuration has arrived waits.
//
// Beacon configuration (our format):
//
//   <beaconConfig version="1">
//     <beacon url="http://stats.example.net/beacon" interval="30"/>   interval: seconds, 5 to 3600
//   </beaconConfig>
//
// Each beacon is an HTTP GET of the beacon address with the query parameters "event" ("play",
// "heartbeat", "stop"), "stream" (the source address without its query), "server" (the address
// connected to), "t" (stream time, whole seconds) and every data pair set, percent-encoded.
class StreamAnalytics : public rt::EventDispatcher {
public:
    static inline const QString MODULE_SETTING = QStringLiteral("streamAnalyticsModuleUrl");
    static inline const QString BEACON_SETTING = QStringLiteral("streamAnalyticsBeaconUrl");
    static constexpr int DEFAULT_INTERVAL_S = 30;

    // An empty configuration address leaves the sender idle: it sends nothing.
    explicit StreamAnalytics(const QString& beaconConfigUrl, const QString& moduleUrl = {});
    // From the current platform's settings.
    static std::shared_ptr<StreamAnalytics> fromSettings();
    ~StreamAnalytics() override;

    void setData(const QString& key, const QString& value);
    void setStream(const std::shared_ptr<rt::CdnConnection>& connection,
                   const std::shared_ptr<rt::DynamicStream>& stream, const QString& sourceAddress);
    // Sends "stop" for a stream that played, then stops listening, the heartbeat and every request.
    void close();

    bool ready() const { return beacon_.isValid(); }
    const QUrl& beaconUrl() const { return beacon_; }
    int intervalSeconds() const { return interval_; }
    int beaconsInFlight() const { return int(inFlight_.size()); }

private:
    void onConfigLoaded(rt::Event&);
    void onConfigFailed(rt::Event&);
    void attach();
    void onStreamStatus(rt::NetStatusEvent& e);
    void send(const QString& event);
    void stopHeartbeat();

    QUrl configUrl_;
    std::shared_ptr<rt::UrlLoader> loader_;
    QUrl beacon_;
    int interval_ = DEFAULT_INTERVAL_S;
    QList<QPair<QString, QString>> data_;
    std::weak_ptr<rt::CdnConnection> connection_;
    std::weak_ptr<rt::DynamicStream> stream_;
    QString source_;
    bool streamGiven_ = false;
    bool attached_ = false;
    bool playing_ = false;
    quint64 heartbeat_ = 0;
    std::set<rt::NetworkBackend::Handle> inFlight_;
};

} // namespace fenmark::player
