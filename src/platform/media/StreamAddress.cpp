/*
 * Cuts a media address into the parts an RTMP connection needs, by string position alone and
 * without checking that the address is well formed. onDemand() and live() both start from split(),
 * which works out host, stream name and protocol; onDemand() then moves the query into auth and
 * trims the name. The other functions each read one part of an address. No state is kept, so the
 * calls need no order.
 */
#include "platform/media/StreamAddress.h"

#include <QStringList>

namespace rt {

namespace {
// A missing piece reads as empty, so a short address gives empty parts rather than an error. The
// name's offset is computed before the query is cut from the host, because it has to count the
// characters that are really in src. For the pieces "rtmp:", "", "host" and "app" it is
// 5+1+0+1+8+1 = 16.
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
        const qsizetype q = a.streamName.indexOf(QLatin1Char('?'));
        if (q >= 0)
            a.streamName.truncate(q);
    }
    // Tested after the query is gone, so "clip.flv?k=1" becomes "clip".
    if (a.streamName.endsWith(QLatin1String(".flv")) || a.streamName.endsWith(QLatin1String(".mp3")))
        a.streamName.chop(4);
    return a;
}

StreamAddress StreamAddress::live(const QString& src) { return split(src); }

QString StreamAddress::scheme(const QString& src) {
    if (src.isEmpty() || !(src[0].isLetter() && src[0].unicode() < 128))
        return {};
    for (qsizetype i = 1; i < src.size(); ++i) {
        const QChar c = src[i];
        if (c == QLatin1Char(':'))
            return src.left(i).toLower();
        const bool schemeChar = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('+') ||
                                                      c == QLatin1Char('-') || c == QLatin1Char('.'));
        if (!schemeChar)
            return {}; // a "/", "?" or "#" (or anything else) first: a relative address
    }
    return {};
}

QString StreamAddress::firstPathSegment(const QString& src) {
    const QStringList pieces = src.split(QLatin1Char('/'));
    return pieces.size() >= 4 ? pieces[3] : QString();
}

QString StreamAddress::extension(const QString& src) {
    qsizetype end = src.size();
    for (QChar stop : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = src.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    // Cutting first keeps dots in a query out of the search: "clip.MP4?v=1.2" gives "mp4".
    const QString part = src.left(end);
    const qsizetype dot = part.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? part : part.mid(dot + 1)).toLower();
}

bool StreamAddress::isRtmpFamily(const QString& scheme) {
    return scheme == QLatin1String("rtmp") || scheme == QLatin1String("rtmpt") || scheme == QLatin1String("rtmpe") ||
           scheme == QLatin1String("rtmpte");
}

bool StreamAddress::isLive(const QString& src) {
    return isRtmpFamily(scheme(src)) && firstPathSegment(src) == QLatin1String("live");
}

} // namespace rt
