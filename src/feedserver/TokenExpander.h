#pragma once

#include "feedserver/SampleCalendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace feedserver {

// The committed sample documents carry tokens where a value depends on the server instance or
// on the day it runs; they are filled in when a document is served:
//   {{base}}                       the server's own address, http://127.0.0.1:PORT
//   {{live}}                       the live streams' application, rtmp://127.0.0.1:19350/live
//                                  unless the server was given another
//   {{now:LAYOUT}}                 the server's clock, to the minute
//   {{now:LAYOUT:-MINUTES}}        that many minutes before it
//   {{date:LAYOUT:DAY:HH:MM}}      a venue time on the day DAY days from the base day
//   {{pick:PRE|MID|FINAL}}         the text for the championship's state now (the playoff takes FINAL)
//   {{pick:PRE|MID|PLAYOFF|FINAL}} the same with a text of its own for the playoff
// Layouts: "uk" dd-mm-yyyyThh:mm:ss venue time; "ukday" dd-mm-yyyy venue time;
// "utc" yyyy-mm-ddThh:mm:ss UTC; "weather" ddmmyyyyThhmmss UTC;
// "rfc822" Thu, 14 Jul 2011 10:05:00 +0100; "news" Thu, 14 Jul 2011 10:05 (venue time).
class TokenExpander {
public:
    struct Context {
        QString baseUrl;
        SampleCalendar calendar;
        QDateTime now;
        ChampionshipState state = ChampionshipState::Mid;
        QString liveUrl;
    };

    // Every token replaced; a token that cannot be read is left as it stands and named in
    // `problems`, so that a broken sample shows up in tests instead of as a silent blank.
    static QByteArray expand(const QByteArray& document, const Context& context,
                             QStringList* problems = nullptr);

    static bool isLayout(const QString& layout);
    static QString format(const QDateTime& instant, const QString& layout);

    // Token builders for the generator.
    static QString base();
    static QString live();
    static QString now(const QString& layout, int minutesBefore = 0);
    static QString date(const QString& layout, int dayOffset, QTime venueTime);
    static QString pick(const QString& pre, const QString& mid, const QString& final);
    static QString pick(const QString& pre, const QString& mid, const QString& playoff, const QString& final);
};

}  // namespace feedserver
