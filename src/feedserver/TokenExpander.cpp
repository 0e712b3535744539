/*
 * Fills {{...}} tokens in a document in one pass from left to right, and builds such tokens as
 * text. expand() finds each token and hands its inside to expandOne(), which picks a value from
 * the context and sends times through format(). Inserted text is not scanned again, so braces
 * inside a value come out as they are. The functions keep no state between calls.
 */
#include "feedserver/TokenExpander.h"

#include <QLocale>

namespace feedserver {

namespace {

const QByteArray OPEN = "{{";
const QByteArray CLOSE = "}}";

// Returns nullopt for a token it cannot read, which tells expand() to leave it in place. The
// number of parts is checked along with the kind, so "base:x" is refused and not taken for "base".
std::optional<QString> expandOne(const QString& token, const TokenExpander::Context& c) {
    const QStringList parts = token.split(u':');
    const QString& kind = parts.first();
    if (kind == u"base" && parts.size() == 1)
        return c.baseUrl;
    if (kind == u"live" && parts.size() == 1)
        return c.liveUrl;
    if (kind == u"now" && (parts.size() == 2 || parts.size() == 3)) {
        if (!TokenExpander::isLayout(parts[1]))
            return std::nullopt;
        int minutes = 0;
        if (parts.size() == 3) {
            bool ok = false;
            minutes = parts[2].toInt(&ok);
            // The minus sign is part of the number: "now:utc:-90" gives -90. A positive offset
            // would name a future time and is refused.
            if (!ok || minutes > 0)
                return std::nullopt;
        }
        QDateTime t = c.now.toUTC();
        // Rebuilding the time from hour and minute drops seconds and milliseconds: 10:05:42 with
        // an offset of -10 gives 09:55:00.
        t.setTime(QTime(t.time().hour(), t.time().minute()));
        return TokenExpander::format(t.addSecs(qint64(minutes) * 60), parts[1]);
    }
    if (kind == u"date" && parts.size() == 5) {
        bool okDay = false, okH = false, okM = false;
        const int day = parts[2].toInt(&okDay);
        const QTime time(parts[3].toInt(&okH), parts[4].toInt(&okM), 0);
        // toInt() gives 0 when it fails, so without the flags an hour of "xx" would pass as
        // midnight; isValid() turns down an hour of 24.
        if (!TokenExpander::isLayout(parts[1]) || !okDay || !okH || !okM || !time.isValid())
            return std::nullopt;
        return TokenExpander::format(c.calendar.at(day, time), parts[1]);
    }
    if (kind == u"pick") {
        // The texts are cut from the whole token and not taken from parts, so they may hold
        // colons, as addresses do. 5 is the length of "pick:".
        const QStringList alternatives = token.mid(5).split(u'|');
        if (!token.startsWith(u"pick:") || (alternatives.size() != 3 && alternatives.size() != 4))
            return std::nullopt;
        switch (c.state) {
        case ChampionshipState::Pre: return alternatives[0];
        case ChampionshipState::Mid: return alternatives[1];
        // With three texts index 2 is also the last one, so playoff and final share it; with four
        // they differ.
        case ChampionshipState::Playoff: return alternatives[2];
        case ChampionshipState::Final: return alternatives.last();
        }
    }
    return std::nullopt;
}

}  // namespace

bool TokenExpander::isLayout(const QString& layout) {
    static const QStringList layouts = {"uk", "ukday", "utc", "weather", "rfc822", "news"};
    return layouts.contains(layout);
}

QString TokenExpander::format(const QDateTime& instant, const QString& layout) {
    const QLocale c = QLocale::c();
    const QDateTime venue = instant.toTimeZone(SampleCalendar::venueZone());
    const QDateTime utc = instant.toUTC();
    if (layout == u"uk")
        return c.toString(venue, QStringLiteral("dd-MM-yyyy'T'HH:mm:ss"));
    if (layout == u"ukday")
        return c.toString(venue, QStringLiteral("dd-MM-yyyy"));
    if (layout == u"utc")
        return c.toString(utc, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (layout == u"weather")
        return c.toString(utc, QStringLiteral("ddMMyyyy'T'HHmmss"));
    if (layout == u"rfc822")
        return c.toString(venue, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QStringLiteral(" +0100");
    if (layout == u"news")
        return c.toString(venue, QStringLiteral("ddd, dd MMM yyyy HH:mm"));
    // expandOne() asks isLayout() first, so the names listed there and the branches here have to
    // match, or a token would turn into nothing.
    return QString();
}

QByteArray TokenExpander::expand(const QByteArray& document, const Context& context,
                                 QStringList* problems) {
    QByteArray out;
    out.reserve(document.size() + document.size() / 8);
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = document.indexOf(OPEN, pos);
        if (open < 0)
            break;
        const qsizetype close = document.indexOf(CLOSE, open + OPEN.size());
        if (close < 0)
            break;
        out.append(document.constData() + pos, open - pos);
        const QString token =
            QString::fromUtf8(document.mid(open + OPEN.size(), close - open - OPEN.size()));
        if (const auto value = expandOne(token, context)) {
            out.append(value->toUtf8());
        } else {
            out.append(document.mid(open, close + CLOSE.size() - open));
            if (problems)
                problems->append(token);
        }
        pos = close + CLOSE.size();
    }
    out.append(document.constData() + pos, document.size() - pos);
    return out;
}

QString TokenExpander::base() { return QStringLiteral("{{base}}"); }

QString TokenExpander::live() { return QStringLiteral("{{live}}"); }

QString TokenExpander::now(const QString& layout, int minutesBefore) {
    if (minutesBefore == 0)
        return QStringLiteral("{{now:%1}}").arg(layout);
    // The caller gives a positive count and the minus sign is written here: 90 gives
    // {{now:utc:-90}}.
    return QStringLiteral("{{now:%1:-%2}}").arg(layout).arg(minutesBefore);
}

QString TokenExpander::date(const QString& layout, int dayOffset, QTime venueTime) {
    return QStringLiteral("{{date:%1:%2:%3}}")
        .arg(layout)
        .arg(dayOffset)
        .arg(venueTime.toString(QStringLiteral("HH:mm")));
}

QString TokenExpander::pick(const QString& pre, const QString& mid, const QString& final) {
    // A single arg() call fills all places in one pass, so a "%2" inside one of the texts is not
    // replaced by the next.
    return QStringLiteral("{{pick:%1|%2|%3}}").arg(pre, mid, final);
}

QString TokenExpander::pick(const QString& pre, const QString& mid, const QString& playoff, const QString& final) {
    return QStringLiteral("{{pick:%1|%2|%3|%4}}").arg(pre, mid, playoff, final);
}

}  // namespace feedserver
