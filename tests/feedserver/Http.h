/*
 * Sends HTTP requests and hands back what arrived, in blocking form for use in tests. The three
 * request helpers share one pattern: signals are wired to a local event loop, the request starts,
 * and the loop runs until the answer is complete or a timer fires. Running the loop, rather than
 * blocking on the socket, lets a server in the same thread do its work meanwhile. fetch goes
 * through Qt's HTTP client, while rawStatus and rawGet write the request by hand.
 */
#pragma once

#include "feedserver/FeedServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>
#include <pugixml.hpp>

namespace feedserver::test {

inline QString sampleRoot() { return QStringLiteral(FENMARK_SOURCE_DIR "/sample"); }

// A fixed day for every test: the base day is Saturday 16 July 2011 at the venue.
inline QDateTime fixedBase() { return QDateTime::fromString("2011-07-16T12:00:00Z", Qt::ISODate); }

struct HttpResult {
    // Stays 0 when no status line arrived, for example on a refused connection or an early
    // timeout.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    // Counts signals, not the server's writes: two writes may arrive as one.
    int readyReads = 0;
    qint64 elapsedMs = 0;
    bool timedOut = false;
};

// One request over real loopback HTTP, waited for in a local event loop.
inline HttpResult fetch(const QUrl& url, const QByteArray& method = "GET", int timeoutMs = 10000) {
    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = nam.sendCustomRequest(request, method);
    HttpResult result;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        result.timedOut = true;
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        ++result.readyReads;
        result.body += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // quit() has no effect on a loop that is not yet running, so a reply already finished would
    // leave exec() waiting for the timer.
    if (!reply->isFinished())
        loop.exec();
    result.body += reply->readAll();
    result.elapsedMs = clock.elapsed();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Read before abort(), which would mark an unfinished reply as cancelled. After a timeout this
    // is therefore normally NoError, and timedOut is what tells the two apart.
    result.error = reply->error();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    reply->abort();
    reply->deleteLater();
    return result;
}

// A request line sent as raw bytes, so that nothing on the client side tidies the path.
// Gives the status code of the answer, or 0 when none came.
inline int rawStatus(quint16 port, const QByteArray& target) {
    QTcpSocket socket;
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        answer += socket.readAll();
        if (answer.contains("\r\n"))
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    const QList<QByteArray> statusLine = answer.left(answer.indexOf("\r\n")).split(' ');
    return statusLine.size() >= 2 ? statusLine[1].toInt() : 0;
}

// A GET sent as raw bytes with extra header lines, read to the end of its body, so that the
// status line and the headers are seen exactly as the server wrote them.
struct RawAnswer {
    int status = 0;
    QHash<QByteArray, QByteArray> headers;  // names lower-cased
    QByteArray body;
};

// headerLines goes into the request unchanged, so each line in it must end with \r\n, as in
// "Range: bytes=0-9\r\n".
inline RawAnswer rawGet(quint16 port, const QByteArray& target, const QByteArray& headerLines = {}) {
    QTcpSocket socket;
    QByteArray answer;
    QEventLoop loop;
    RawAnswer r;
    qsizetype headEnd = -1;
    qint64 length = -1;
    auto complete = [&] {
        if (headEnd < 0) {
            headEnd = answer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return false;
            const QList<QByteArray> lines = answer.left(headEnd).split('\n');
            const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
            r.status = statusLine.size() >= 2 ? statusLine[1].toInt() : 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // A missing length becomes -1, so complete() never returns true and the wait ends at
            // the disconnect or after 5 seconds.
            length = r.headers.value("content-length", "-1").toLongLong();
        }
        // With headEnd at 120 and 150 bytes received, the body so far is 150 - 124 = 26 bytes, the
        // 4 being the \r\n\r\n that closes the head.
        return length >= 0 && answer.size() - (headEnd + 4) >= length;
    };
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headerLines +
                     "Connection: close\r\n\r\n");
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        answer += socket.readAll();
        if (complete())
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    complete();
    if (headEnd >= 0)
        r.body = answer.mid(headEnd + 4);
    return r;
}

inline bool wellFormed(const QByteArray& body, pugi::xml_document* doc = nullptr) {
    pugi::xml_document local;
    // pugixml keeps its own copy of the buffer, so a caller's doc stays usable after body is gone.
    // An empty body counts as not well formed.
    pugi::xml_document& d = doc ? *doc : local;
    return d.load_buffer(body.constData(), size_t(body.size())).status == pugi::status_ok;
}

}  // namespace feedserver::test
