/*
 * Answers requests through the Qt event loop of the thread that made it, so a test must keep that
 * loop running while it waits. Each connection is read until its request headers are complete,
 * then the path picks an answer, which is sent at once or by timers tied to the socket.
 * Connections and paths are counted apart, so a test can tell whether an address was asked for or
 * even reached the server.
 */
#pragma once
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A tiny HTTP server on 127.0.0.1 answering fixed responses by path, for loader tests.
//   /ok            200 "hello"
//   /missing       404
//   /tofile        302 to file:///etc/passwd
//   /redirect      302 to /ok on the same server
//   /trickle       200, Content-Length 1000, one byte every 20 ms
//   /big           200, Content-Length 2000
//   /bignolength   200, 2000 bytes ended by closing the connection, sent in pieces
//   /reset         the connection is reset after the request
//   /slow          200 "late" after 300 ms
//   /image         a 12x8 PNG
class LoopbackServer : public QObject {
public:
    LoopbackServer() {
        // Port 0 lets the system pick a free port, so tests running side by side do not collide;
        // url() reads the chosen port back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                ++connections_;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { onRead(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    // The path is joined straight to the port, so it must begin with a slash.
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    int connections() const { return connections_; }
    const QStringList &paths() const { return paths_; }

    static QByteArray png(int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(Qt::red);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return bytes;
    }

private:
    // A negative length leaves Content-Length out, and then the end of the body is the close of
    // the connection. The extra text must be whole header lines, each with its own line end.
    static QByteArray head(int status, const char *text, qint64 length, const QByteArray &extra = {}) {
        QByteArray h = "HTTP/1.1 " + QByteArray::number(status) + " " + text + "\r\n";
        if (length >= 0)
            h += "Content-Length: " + QByteArray::number(length) + "\r\n";
        h += extra + "Connection: close\r\n\r\n";
        return h;
    }

    void onRead(QTcpSocket *s) {
        QByteArray &buf = pending_[s];
        // A request may arrive in pieces, so the bytes are gathered per socket until the blank
        // line that ends the headers.
        buf += s->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Copied out first, because buf refers into the hash and is gone after the remove() below.
        const QByteArray line = buf.left(buf.indexOf("\r\n"));
        pending_.remove(s);
        // The path is the second word of a line such as "GET /ok HTTP/1.1". A line without one
        // gives an empty path, which falls through to the 500 answer.
        const QString path = QString::fromLatin1(line.split(' ').value(1));
        paths_.append(path);
        // The socket deletes itself on disconnect, so the timer handlers below look through this
        // pointer, which turns null by then.
        QPointer<QTcpSocket> sock(s);

        if (path == "/ok") {
            s->write(head(200, "OK", 5) + "hello");
            // Closes only after the bytes already written have been sent, so the answer is not cut
            // off.
            s->disconnectFromHost();
        } else if (path == "/missing") {
            s->write(head(404, "Not Found", 9) + "not found");
            s->disconnectFromHost();
        } else if (path == "/tofile") {
            s->write(head(302, "Found", 0, "Location: file:///etc/passwd\r\n"));
            s->disconnectFromHost();
        } else if (path == "/redirect") {
            s->write(head(302, "Found", 0, "Location: /ok\r\n"));
            s->disconnectFromHost();
        } else if (path == "/big") {
            s->write(head(200, "OK", 2000) + QByteArray(2000, 'x'));
            s->disconnectFromHost();
        } else if (path == "/bignolength") {
            s->write(head(200, "OK", -1));
            auto *t = new QTimer(s);
            // The count is shared because the handler needs it from one tick to the next: eight
            // pieces of 250 bytes make 2000, then the close ends the body.
            auto sent = std::make_shared<int>(0);
            QObject::connect(t, &QTimer::timeout, s, [sock, t, sent] {
                if (!sock)
                    return;
                sock->write(QByteArray(250, 'y'));
                if ((*sent += 250) >= 2000) {
                    t->stop();
                    sock->disconnectFromHost();
                }
            });
            t->start(5);
        } else if (path == "/trickle") {
            s->write(head(200, "OK", 1000));
            // The timer is a child of the socket and goes with it, so it needs no other stop. A
            // full answer would take 1000 times 20 ms, or 20 seconds, which leaves a short
            // time-out plenty of room to strike first.
            auto *t = new QTimer(s);
            QObject::connect(t, &QTimer::timeout, s, [sock] {
                if (sock && sock->state() == QAbstractSocket::ConnectedState)
                    sock->write("z");
            });
            t->start(20);
        } else if (path == "/reset") {
            // Drops the connection without a byte of answer and without the orderly close of the
            // other paths.
            s->abort();
        } else if (path == "/slow") {
            QTimer::singleShot(300, s, [sock] {
                if (!sock)
                    return;
                sock->write(head(200, "OK", 4) + "late");
                sock->disconnectFromHost();
            });
        } else if (path == "/image") {
            const QByteArray body = png(12, 8);
            s->write(head(200, "OK", body.size(), "Content-Type: image/png\r\n") + body);
            s->disconnectFromHost();
        } else {
            // An unknown path answers 500 and not 404, so a mistyped path in a test is not
            // mistaken for "/missing".
            s->write(head(500, "Server Error", 0));
            s->disconnectFromHost();
        }
    }

    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> pending_;
    QStringList paths_;
    int connections_ = 0;
};
