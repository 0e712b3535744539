/*
 * Answers HTTP requests from a sample store that is loaded once, in the constructor. handle()
 * counts a request and sends it either to control(), which changes the clock, the live address or
 * the faults, or to get(), which builds a whole Reply without touching the connection. deliver()
 * then holds the reply for the fault's delay, and respond() writes it, intact or spoiled as the
 * fault asks. The clock and the calendar are shared state: they decide which document a feed
 * gives, so a control request changes the answers that come after it. Nothing arrives until
 * listen() has succeeded.
 */
#include "feedserver/FeedServer.h"

#include "feedserver/ByteRange.h"
#include "feedserver/SampleLayout.h"
#include "feedserver/TokenExpander.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <sys/socket.h>

namespace feedserver {

namespace {

using StatusCode = QHttpServerResponder::StatusCode;

const QByteArray XML_TYPE = "text/xml; charset=utf-8";
const QByteArray PNG_TYPE = "image/png";
const QByteArray TEXT_TYPE = "text/plain; charset=utf-8";
const QByteArray MP4_TYPE = "video/mp4";

// The added newline is part of the body and so of its length: "ok" goes out as 3 bytes.
FeedServer::Reply text(int status, const QByteArray& body) {
    return {status, TEXT_TYPE, body + '\n', {}};
}

// Ids and guids are data: only these shapes are ever looked up.
bool matches(const QString& value, const char* pattern) {
    // The pattern has to cover the whole value. Unanchored, "[0-9]{1,9}" would also accept "12/x",
    // and the values checked here become parts of file names.
    const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    return re.match(value).hasMatch();
}

// A number that Qt's enum does not name becomes 500: 503 stays 503, while 299 is sent as 500.
StatusCode statusCode(int status) {
    const QMetaEnum codes = QMetaEnum::fromType<StatusCode>();
    return codes.valueToKey(status) ? StatusCode(status) : StatusCode::InternalServerError;
}

// A reset instead of an orderly close: linger with a zero timeout makes close() send RST.
void resetConnection(QTcpSocket* socket) {
    // The option has to be set while the descriptor is still open, so this comes before abort(). A
    // socket without a descriptor gives -1 and is only aborted.
    const qintptr fd = socket->socketDescriptor();
    if (fd >= 0) {
        linger l{1, 0};
        ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    socket->abort();
}

// Status line and headers of an answer whose body (of `length` bytes) follows.
void writeHead(QHttpServerResponder& responder, StatusCode status, const FeedServer::Reply& reply,
               qsizetype length) {
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", reply.contentType);
    // The length is passed in because it may exceed what is written next: Truncate and Trickle
    // announce the full body and then write only a part of it.
    responder.writeHeader("Content-Length", QByteArray::number(length));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
}

}  // namespace

FeedServer::FeedServer(QString rootDir, QObject* parent)
    : QObject(parent), _http(new QHttpServer(this)),
      _calendar(SampleCalendar::venueDayOf(QDateTime::currentDateTimeUtc())) {
    // A failed load does not stop the server: it can still listen, and "/ping" and the control
    // paths still answer.
    _ready = _store.load(rootDir);
    // No routes are registered, so the missing handler receives every request and handle() does
    // all the dispatching.
    _http->setMissingHandler(
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            handle(request, std::move(responder));
        });
}

FeedServer::~FeedServer() = default;

// The port is stored only on success, and it is the one really bound, so after listen(0) baseUrl()
// holds the number the system picked. Before that it holds port 0.
bool FeedServer::listen(quint16 port) {
    const quint16 bound = _http->listen(QHostAddress::LocalHost, port);
    if (bound == 0)
        return false;
    _port = bound;
    return true;
}

QUrl FeedServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port));
}

QUrl FeedServer::configUrl() const {
    QUrl url = baseUrl();
    url.setPath(SampleLayout::configPath());
    url.setQuery(SampleLayout::configQuery());
    return url;
}

bool FeedServer::setLiveUrl(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != u"rtmp" && scheme != u"rtmpt") || u.host().isEmpty() ||
        u.hasQuery() || u.hasFragment())
        return false;
    _liveUrl = url.endsWith(u'/') ? url.chopped(1) : url;
    return true;
}

// The calendar takes only the venue's day, the clock the exact instant. 2024-07-12T23:30Z is
// already 13 July at the venue, so round 1 falls on 11 July while the clock stays at 23:30Z on the
// 12th. Nothing sets the clock running again afterwards.
void FeedServer::setBaseDate(const QDateTime& base) {
    _calendar = SampleCalendar(SampleCalendar::venueDayOf(base));
    _fixedNow = base.toUTC();
}

void FeedServer::setNow(const QDateTime& now) { _fixedNow = now.toUTC(); }

QDateTime FeedServer::now() const {
    return _fixedNow ? *_fixedNow : QDateTime::currentDateTimeUtc();
}

// Removing a path's entry uncovers "*" again, so setting "none" on one path does not exempt it
// from a fault set for all. A second fault for the same path replaces the first.
void FeedServer::setFault(const QString& pathOrStar, const Fault& fault) {
    if (fault.isNone())
        _faults.remove(pathOrStar);
    else
        _faults.insert(pathOrStar, fault);
}

void FeedServer::clearFaults() { _faults.clear(); }

// The order of the tests is the rule. Control paths come first, so a fault can always be cleared;
// an exact path wins over "*"; "/ping" is tested between the two, so that only its own entry can
// reach it.
std::optional<Fault> FeedServer::faultFor(const QString& path) const {
    if (path.startsWith(u"/_control/"))
        return std::nullopt;
    if (const auto it = _faults.constFind(path); it != _faults.constEnd())
        return *it;
    if (path == u"/ping")
        return std::nullopt;
    if (const auto it = _faults.constFind(QStringLiteral("*")); it != _faults.constEnd())
        return *it;
    return std::nullopt;
}

FeedServer::Reply FeedServer::document(const QString& relativePath) const {
    const QByteArray* bytes = _store.file(relativePath);
    if (!bytes)
        return text(404, "no such document");
    if (relativePath.endsWith(u".png"))
        return {200, PNG_TYPE, *bytes, {}};
    // The context is built anew for each request from the stored bytes, so a changed clock, base
    // day or live address shows in the next answer without reloading the sample.
    TokenExpander::Context context{baseUrl().toString(), _calendar, now(), state(), _liveUrl};
    return {200, XML_TYPE, TokenExpander::expand(*bytes, context), {}};
}

// Serves the whole clip, a part of it or a refusal, as the parsed Range header decides. For a
// part, the body holds only the bytes asked for, so the Content-Length written later is the part's
// length and Content-Range tells where it lies.
FeedServer::Reply FeedServer::clip(const QString& relativePath, const QByteArray& range) const {
    const QByteArray* bytes = _store.file(relativePath);
    if (!bytes)
        return text(404, "no such clip");
    const ByteRange r = ByteRange::parse(range, bytes->size());
    Reply reply{200, MP4_TYPE, {}, {{"Accept-Ranges", "bytes"}}};
    switch (r.kind()) {
    case ByteRange::Kind::Whole:
        reply.body = *bytes;
        break;
    case ByteRange::Kind::Partial:
        reply.status = 206;
        reply.body = bytes->mid(r.first(), r.length());
        reply.headers.append({"Content-Range", r.contentRange()});
        break;
    case ByteRange::Kind::Unsatisfiable:
        reply.status = 416;
        reply.contentType = TEXT_TYPE;
        reply.body = "range not satisfiable\n";
        reply.headers.append({"Content-Range", r.contentRange()});
        break;
    }
    return reply;
}

// Both addresses of a feed end here, its own path and the configuration path with FeedName. Three
// feeds look at the query, and what they take from it is checked before it goes into a file name;
// a malformed value gives 400, a well-formed one without a document 404.
FeedServer::Reply FeedServer::feed(const QString& urlPath, const QUrlQuery& query) const {
    const SampleLayout::Feed* feed = SampleLayout::feedByPath(urlPath);
    if (!feed)
        return text(404, "no such document");
    const QString name = feed->configName;
    if (name == u"PlayerScorecards") {
        const QString id = query.queryItemValue(QStringLiteral("playerID"), QUrl::FullyDecoded);
        if (!matches(id, "[0-9]{1,9}"))
            return text(400, "playerID must be a number");
        return document(SampleLayout::statisticsFile(state(), id));
    }
    if (name == u"News" && query.hasQueryItem(QStringLiteral("newsid"))) {
        // Decoding comes first, so braces sent as %7B and %7D are recognised too. "{ab-12}" is
        // looked up as "ab-12", with or without its braces. An empty newsid fails the pattern;
        // only a request without the item gets the news list.
        QString guid = query.queryItemValue(QStringLiteral("newsid"), QUrl::FullyDecoded);
        if (guid.startsWith(u'{') && guid.endsWith(u'}'))
            guid = guid.mid(1, guid.size() - 2);
        if (!matches(guid, "[0-9A-Fa-f-]{1,64}"))
            return text(400, "newsid must be a guid");
        return document(SampleLayout::articleFile(guid));
    }
    if (name == u"TeeTimes") {
        const QString event = query.queryItemValue(QStringLiteral("eventid"), QUrl::FullyDecoded);
        const QString day = query.queryItemValue(QStringLiteral("day"), QUrl::FullyDecoded);
        // Both values are required, since a missing item reads as an empty string and fails its
        // pattern. Event 4501 and day 1 give "teetimes/4501-1.xml".
        if (!matches(event, "[0-9]{1,9}") || !matches(day, "[0-9]{1,2}"))
            return text(400, "eventid and day must be numbers");
        return document(SampleLayout::teeTimesFile(event, day));
    }
    // Documents that follow the championship have one file per state.
    return document(SampleLayout::feedFile(name, state()));
}

// The order matters: "/ping" is answered before the sample is checked, so it tells that the server
// runs even when the sample could not be read. Being const, a direct call leaves the request
// counts and the recorded ranges alone.
FeedServer::Reply FeedServer::get(const QString& path, const QUrlQuery& query,
                                  const QByteArray& range) const {
    if (path == u"/ping")
        return text(200, "ok");
    if (!_ready)
        return text(404, "no sample");
    if (path == SampleLayout::configPath()) {
        // One address for every feed, chosen by name, as a production server has it.
        const QString name = query.queryItemValue(QStringLiteral("FeedName"), QUrl::FullyDecoded);
        if (name.compare(u"Config", Qt::CaseInsensitive) == 0)
            return document(SampleLayout::configFile());
        if (const SampleLayout::Feed* f = SampleLayout::feedByName(name))
            return feed(f->urlPath, query);
        return text(404, "no such feed");
    }
    if (path.startsWith(u"/feeds/"))
        return feed(path, query);
    // Dropping the leading slash turns the address into the store's key: "/pics/news/1.png"
    // becomes "pics/news/1.png".
    if (path.startsWith(u'/' + SampleLayout::picturesFolder() + u'/') && path.endsWith(u".png"))
        return document(path.mid(1));
    // The clip's own query (a quality, a format) does not choose anything here.
    if (path.startsWith(u'/' + SampleLayout::mediaFolder() + u'/') && path.endsWith(u".mp4"))
        return clip(path.mid(1), range);
    return text(404, "no such document");
}

// Each command checks its values before it changes anything, so a 400 leaves the server as it was.
FeedServer::Reply FeedServer::control(const QHttpServerRequest& request) {
    if (!request.remoteAddress().isLoopback())
        return text(403, "control from loopback only");
    if (request.method() != QHttpServerRequest::Method::Post)
        return text(405, "control takes POST");
    const QString path = request.url().path();
    const QUrlQuery query = request.query();
    auto value = [&](const char* key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    };
    if (path == u"/_control/fault") {
        const QString target = value("path");
        const auto fault = Fault::parse(value("fault"));
        if (target.isEmpty() || (target != u"*" && !target.startsWith(u'/')) || !fault)
            return text(400, "usage: POST /_control/fault?path=/feeds/news.xml&fault=status=503");
        setFault(target, *fault);
        return text(200, "ok");
    }
    if (path == u"/_control/clear") {
        clearFaults();
        return text(200, "ok");
    }
    if (path == u"/_control/now" || path == u"/_control/base") {
        // Give the date with a "Z" or an offset; without one Qt reads it as local time, and the
        // result depends on the machine.
        const QDateTime date = QDateTime::fromString(value("date"), Qt::ISODate);
        if (!date.isValid())
            return text(400, "usage: POST /_control/now?date=2024-07-13T12:00:00Z");
        if (path == u"/_control/now")
            setNow(date);
        else
            setBaseDate(date);
        return text(200, "ok");
    }
    if (path == u"/_control/live") {
        if (!setLiveUrl(value("url")))
            return text(400, "usage: POST /_control/live?url=rtmp://127.0.0.1:19350/live");
        return text(200, "ok");
    }
    return text(404, "no such control");
}

void FeedServer::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    const QString path = request.url().path();
    _hits[path] += 1;
    if (path.startsWith(u"/_control/")) {
        // Control answers skip deliver() and carry an empty fault, so they are neither delayed nor
        // spoiled.
        respond(std::move(responder), control(request), Fault());
        return;
    }
    const QByteArray range = request.value("Range");
    if (path.startsWith(u'/' + SampleLayout::mediaFolder() + u'/')) {
        // Recorded before the method and the file are checked, so a request for a missing clip
        // counts too. The 201st range pushes out the oldest.
        QList<QByteArray>& asked = _ranges[path];
        asked.append(range);
        if (asked.size() > MAX_RANGES_KEPT)
            asked.removeFirst();
        emit clipAsked(path, range);
    }
    // The reply and its fault are both settled on arrival. During a delay, moving the clock or
    // clearing the faults does not change an answer already held.
    const Reply reply = request.method() == QHttpServerRequest::Method::Get
                            ? get(path, request.query(), range)
                            : text(405, "GET only");
    deliver(std::move(responder), reply, faultFor(path).value_or(Fault()));
}

void FeedServer::deliver(QHttpServerResponder&& responder, const Reply& reply,
                         const Fault& fault) {
    if (fault.delayMs <= 0) {
        respond(std::move(responder), reply, fault);
        return;
    }
    // A responder can only be moved, so shared ownership keeps it alive until the timer fires.
    // With "delay=2000,status=503" the client waits two seconds and then gets the 503. The timer's
    // context is this server, so a pending answer is dropped when the server is destroyed.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    QPointer<QTcpSocket> socket = held->socket();
    Fault rest = fault;
    rest.delayMs = 0;
    QTimer::singleShot(fault.delayMs, this, [this, held, socket, reply, rest]() {
        // The client may have given up meanwhile; its socket is gone then.
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            respond(std::move(*held), reply, rest);
    });
}

// Status, Empty and Malformed send complete answers of their own, without the reply's extra
// headers and with their own status. None, Truncate and Trickle keep the reply's status and
// headers and differ in how the body is sent.
void FeedServer::respond(QHttpServerResponder&& responder, const Reply& reply,
                         const Fault& fault) {
    QTcpSocket* socket = responder.socket();
    switch (fault.kind) {
    case Fault::Kind::None:
        writeHead(responder, statusCode(reply.status), reply, reply.body.size());
        responder.writeBody(reply.body);
        return;
    case Fault::Kind::Status:
        responder.write(QByteArray("fault: status ") + QByteArray::number(fault.status) + '\n',
                        TEXT_TYPE, statusCode(fault.status));
        return;
    case Fault::Kind::Empty:
        responder.write(QByteArray(), reply.contentType, StatusCode::Ok);
        return;
    case Fault::Kind::Malformed: {
        // Cut inside the document and leave a comment open: no parser can accept it.
        QByteArray body = reply.body.left(reply.body.size() * 2 / 3);
        // A body of 900 bytes becomes its first 600 plus these 8, and the length sent is 608: the
        // transfer is complete and only the XML is broken.
        body += "<!-- cut";
        responder.write(body, reply.contentType, StatusCode::Ok);
        return;
    }
    case Fault::Kind::Reset:
        resetConnection(socket);
        return;
    case Fault::Kind::Truncate: {
        writeHead(responder, statusCode(reply.status), reply, reply.body.size());
        // For 1001 bytes announced, 500 are sent. disconnectFromHost() lets pending data go out
        // before it closes, where abort() would discard it.
        responder.writeBody(reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    case Fault::Kind::Trickle: {
        const QByteArray body = reply.body;
        // At least one byte a step, or the count sent would never advance. A body of 40 bytes with
        // a step of 16 goes out as 16 at once, then 16 and 8 on the timer.
        const int step = qMax(1, fault.trickleBytes);
        writeHead(responder, statusCode(reply.status), reply, body.size());
        responder.writeBody(body.left(step));
        if (body.size() <= step)
            return;
        // The timer lives on the socket, so it dies with the connection.
        auto* timer = new QTimer(socket);
        // The count is shared because the lambda's own captures are const and it has to survive
        // from one tick to the next.
        auto sent = std::make_shared<qsizetype>(step);
        QPointer<QTcpSocket> guard = socket;
        QObject::connect(timer, &QTimer::timeout, socket, [timer, guard, body, step, sent]() {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            guard->write(body.mid(*sent, step));
            *sent += step;
            if (*sent >= body.size()) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start(qMax(1, fault.trickleIntervalMs));
        return;
    }
    }
}

}  // namespace feedserver
