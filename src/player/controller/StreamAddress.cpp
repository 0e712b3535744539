/*
 * Cuts a source address at its slashes into server, application and stream name. On-demand
 * addresses then have their query and extension taken off the name, while live ones keep both.
 */
#include "player/controller/StreamAddress.h"

#include <QStringList>

namespace fenmark::player {

namespace {
StreamAddress split(const QString& src) {
    StreamAddress a;
    const QStringList pieces = src.split(QLatin1Char('/'));
    const QString server = pieces.value(2);
    const QString app = pieces.value(3);
    a.host = server + QLatin1Char('/') + app;
    // The stream name starts after "scheme:" "//" server "/" app "/".
    const qsizetype start = pieces.value(0).size() + 1 + pieces.value(1).size() + 1 + a.host.size() + 1;
    a.streamName = start < src.size() ? src.mid(start) : QString();
    const qsizetype colon = src.indexOf(QLatin1Char(':'));
    a.protocol = colon < 0 ? QString() : src.left(colon).toLower();
    // A query never belongs to the server or the application.
    if (const qsizetype q = a.host.indexOf(QLatin1Char('?')); q >= 0)
        a.host.truncate(q);
    return a;
}
} // namespace

QString StreamAddress::queryText(const QString& src) {
    const qsizetype q = src.indexOf(QLatin1Char('?'));
    return q < 0 ? QString() : src.mid(q + 1);
}

StreamAddress StreamAddress::onDemand(const QString& src) {
    StreamAddress a = split(src);
    if (src.contains(QLatin1Char('?'))) {
        a.auth = queryText(src);
        // The query goes before the extension test: "clip.flv?a=b" becomes "clip.flv", then
        // "clip".
        const qsizetype q = a.streamName.indexOf(QLatin1Char('?'));
        if (q >= 0)
            a.streamName.truncate(q);
    }
    if (a.streamName.endsWith(QLatin1String(".flv")) || a.streamName.endsWith(QLatin1String(".mp3")))
        a.streamName.chop(4);
    return a;
}

StreamAddress StreamAddress::live(const QString& src) { return split(src); }

} // namespace fenmark::player
