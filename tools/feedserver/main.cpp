// fenmark-feedserver: serves the sample championship on 127.0.0.1.
#include "feedserver/FeedServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Serves the sample championship's feeds on 127.0.0.1.");
    parser.addHelpOption();
    parser.addOption({"root", "The sample folder.", "DIR", "sample"});
    parser.addOption({"port", "Port to listen on; 0 takes a free one.", "N", "0"});
    parser.addOption({"date", "Fixed date: the championship is laid around it and the clock "
                              "stands still at it (ISO 8601).", "ISO"});
    parser.addOption({"now", "Moves the clock only (ISO 8601), after --date.", "ISO"});
    parser.addOption({"fault", "A fault, [PATH:]FAULT, e.g. /feeds/news.xml:status=503 or "
                               "*:delay=300,truncate. Repeatable.", "FAULT"});
    parser.addOption({"live", "The live streams' application, rtmp or rtmpt (default " +
                                  QString::fromLatin1(feedserver::FeedServer::DEFAULT_LIVE_URL) + ").",
                      "URL"});
    parser.addOption({"log-clips", "Prints a line for each request of a clip, with its range."});
    parser.process(app);

    feedserver::FeedServer server(parser.value("root"));
    if (!server.isReady()) {
        std::fprintf(stderr, "fenmark-feedserver: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    for (const char* option : {"date", "now"}) {
        if (!parser.isSet(option))
            continue;
        const QDateTime date = QDateTime::fromString(parser.value(option), Qt::ISODate);
        if (!date.isValid()) {
            std::fprintf(stderr, "fenmark-feedserver: --%s needs an ISO 8601 date\n", option);
            return 2;
        }
        if (QLatin1String(option) == QLatin1String("date"))
            server.setBaseDate(date);
        else
            server.setNow(date);
    }
    if (parser.isSet("live") && !server.setLiveUrl(parser.value("live"))) {
        std::fprintf(stderr, "fenmark-feedserver: --live needs an rtmp or rtmpt address, not %s\n",
                     qPrintable(parser.value("live")));
        return 2;
    }
    if (parser.isSet("log-clips"))
        QObject::connect(&server, &feedserver::FeedServer::clipAsked,
                         [](const QString& path, const QByteArray& range) {
                             std::printf("clip %s %s\n", qPrintable(path),
                                         range.isEmpty() ? "whole" : range.constData());
                             std::fflush(stdout);
                         });
    for (const QString& arg : parser.values("fault")) {
        QString path = QStringLiteral("*");
        QString faultText = arg;
        const qsizetype colon = arg.indexOf(u':');
        if (colon > 0 && (arg.startsWith(u'/') || arg.startsWith(u"*:"))) {
            path = arg.left(colon);
            faultText = arg.mid(colon + 1);
        }
        const auto fault = feedserver::Fault::parse(faultText);
        if (!fault) {
            std::fprintf(stderr, "fenmark-feedserver: cannot read the fault %s\n", qPrintable(arg));
            return 2;
        }
        server.setFault(path, *fault);
    }
    bool portOk = false;
    const uint port = parser.value("port").toUInt(&portOk);
    if (!portOk || port > 65535 || !server.listen(quint16(port))) {
        std::fprintf(stderr, "fenmark-feedserver: cannot listen on port %s\n",
                     qPrintable(parser.value("port")));
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
