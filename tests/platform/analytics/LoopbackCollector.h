/*
 * Stands in for an analytics service on the local machine, so tests can see precisely what was
 * sent over HTTP. Bytes from each socket gather in a buffer until the headers and the announced
 * body are complete. The request then becomes a Hit, gets the set status as its answer and the
 * connection is closed. It works through Qt signals, so hits appear only while the event loop is
 * being served.
 */
#pragma once
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <vector>

// A tiny analytics collector on 127.0.0.1: records each request (method, path, query, headers,
// body) and answers a fixed status with an empty body.
class LoopbackCollector : public QObject {
public:
    struct Hit {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
        // Missing or malformed JSON gives empty objects all the way down, so a test fails on its
        // comparison and does not crash.
        QJsonObject event() const { return json().value("events").toArray().at(0).toObject(); }
        QJsonObject params() const { return event().value("params").toObject(); }
    };

    LoopbackCollector() {
        // Port 0 lets the system choose a free port, which url() then reads back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { onRead(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path = QStringLiteral("/mp/collect")) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    void setStatus(int status) { status_ = status; }
    void close() { server_.close(); }
    const std::vector<Hit>& hits() const { return hits_; }

private:
    void onRead(QTcpSocket* s) {
        QByteArray& buf = pending_[s];
        buf += s->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Hit hit;
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        hit.method = first.value(0);
        const QUrl target(QString::fromLatin1(first.value(1)));
        hit.path = target.path();
        hit.query = QUrlQuery(target);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                hit.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const int length = hit.headers.value("content-length", "0").toInt();
        // The 4 is the blank line's two CRLF pairs. With headers ending at 100 and a length of 20,
        // parsing waits for 124 bytes and starts afresh at the next read.
        if (buf.size() < end + 4 + length)
            return; // the body is still coming
        hit.body = buf.mid(end + 4, length);
        // buf refers to this entry, so the body has to be copied out before the entry is removed.
        pending_.remove(s);
        hits_.push_back(hit);
        s->write("HTTP/1.1 " + QByteArray::number(status_) + " Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    std::vector<Hit> hits_;
    int status_ = 204;
};
