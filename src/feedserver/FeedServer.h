#pragma once

#include "feedserver/Fault.h"
#include "feedserver/SampleCalendar.h"
#include "feedserver/SampleStore.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

namespace feedserver {

// Serves the sample championship on 127.0.0.1: the app's embedded default and the feeds'
// test peer. Documents come from the sample folder, read once; dates in them are laid
// around the base day (the day the server was made, or the one given), addresses point back
// at this server, and the leaderboard's state follows the server's clock.
class FeedServer : public QObject {
    Q_OBJECT

public:
    struct Reply {
        int status = 404;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;  // beside Content-Type and Content-Length
    };

    // The loopback media fixture's live application (scripts/media-fixture).
    static constexpr const char* DEFAULT_LIVE_URL = "rtmp://127.0.0.1:19350/live";

    explicit FeedServer(QString rootDir, QObject* parent = nullptr);
    ~FeedServer() override;

    // Whether the sample folder was found and read; when not, every feed answers 404.
    bool isReady() const { return _ready; }
    QString errorString() const { return _store.errorString(); }

    // Listens on 127.0.0.1 only; port 0 picks a free one. False when the port is taken.
    bool listen(quint16 port = 0);
    quint16 port() const { return _port; }
    QUrl baseUrl() const;
    QUrl configUrl() const;

    // Where the sample's live streams and radio are published (the {{live}} token): an rtmp or
    // rtmpt address of an application. False, and nothing changed, for any other address.
    bool setLiveUrl(const QString& url);
    QString liveUrl() const { return _liveUrl; }

    // A fixed date for tests: the championship is laid around its venue day and the
    // server's clock stands still at it.
    void setBaseDate(const QDateTime& base);
    // Moves the server's clock only (the championship stays where it is), to show the
    // leaderboard before the start or after the finish.
    void setNow(const QDateTime& now);
    QDateTime now() const;
    SampleCalendar calendar() const { return _calendar; }
    ChampionshipState state() const { return _calendar.stateAt(now()); }

    // A fault for one request path ("/feeds/news.xml") or for every feed, picture and clip ("*").
    // The control paths are never faulted, and "/ping" only when named.
    void setFault(const QString& pathOrStar, const Fault& fault);
    void clearFaults();
    std::optional<Fault> faultFor(const QString& path) const;

    // The answer to a GET of a path and query, without faults, as the server would send it;
    // `range` is the request's Range header (clips only).
    Reply get(const QString& path, const QUrlQuery& query = QUrlQuery(),
              const QByteArray& range = QByteArray()) const;
    // How many requests reached a path since the server started.
    int requestCount(const QString& path) const { return _hits.value(path); }
    // The Range headers asked of a path, in order ("" for a request without one): a player's
    // seek shows here as a request from a later byte. The latest MAX_RANGES_KEPT of each path.
    static constexpr int MAX_RANGES_KEPT = 200;
    QList<QByteArray> rangesAsked(const QString& path) const { return _ranges.value(path); }

signals:
    // A request for a clip arrived, with its Range header ("" without one).
    void clipAsked(const QString& path, const QByteArray& range);

private:
    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    Reply control(const QHttpServerRequest& request);
    Reply document(const QString& relativePath) const;
    Reply feed(const QString& urlPath, const QUrlQuery& query) const;
    Reply clip(const QString& relativePath, const QByteArray& range) const;
    void deliver(QHttpServerResponder&& responder, const Reply& reply, const Fault& fault);
    void respond(QHttpServerResponder&& responder, const Reply& reply, const Fault& fault);

    QHttpServer* _http = nullptr;
    SampleStore _store;
    bool _ready = false;
    quint16 _port = 0;
    SampleCalendar _calendar;
    std::optional<QDateTime> _fixedNow;
    QHash<QString, Fault> _faults;
    QHash<QString, int> _hits;
    QHash<QString, QList<QByteArray>> _ranges;
    QString _liveUrl = QString::fromLatin1(DEFAULT_LIVE_URL);
};

}  // namespace feedserver
