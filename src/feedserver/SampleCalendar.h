#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace feedserver {

// Before the start; round 3 in play; the playoff after the last round; the result.
enum class ChampionshipState { Pre, Mid, Playoff, Final };

// Lays the sample championship's days around a base day, so that a run on the base day finds
// round 3 in play. Day offsets are counted from the base day; times of day are the venue's,
// UK summer time (UTC+1), which is what the feeds speak.
class SampleCalendar {
public:
    static constexpr int FIRST_PRACTICE_DAY = -6;  // practice days 1 to 4: -6 .. -3
    static constexpr int FIRST_ROUND_DAY = -2;     // championship days 1 to 4: -2 .. +1
    static constexpr int LAST_ROUND_DAY = 1;

    explicit SampleCalendar(QDate baseDay = QDate());

    static QTimeZone venueZone();
    // The venue's calendar day at an instant.
    static QDate venueDayOf(const QDateTime& instant);

    QDate baseDay() const { return _baseDay; }
    QDate day(int offset) const { return _baseDay.addDays(offset); }
    // The instant of a venue time of day on the day at `offset`.
    QDateTime at(int offset, QTime venueTime) const;

    // The first tee time of round 1, the moment the last round is over (the playoff starts), and the
    // moment the playoff is decided.
    QDateTime championshipStart() const;
    QDateTime championshipEnd() const;
    QDateTime playoffEnd() const;
    ChampionshipState stateAt(const QDateTime& now) const;

    static QTime startTime() { return QTime(6, 30); }
    static QTime endTime() { return QTime(19, 30); }
    static constexpr int PLAYOFF_MINUTES = 45;

private:
    QDate _baseDay;
};

}  // namespace feedserver
