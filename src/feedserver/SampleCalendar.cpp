/*
 * Turns day offsets and venue times into UTC instants around the base day, and sorts an instant
 * into one of four states by comparing it with three of them.
 */
#include "feedserver/SampleCalendar.h"

namespace feedserver {

SampleCalendar::SampleCalendar(QDate baseDay) : _baseDay(baseDay) {}

QTimeZone SampleCalendar::venueZone() { return QTimeZone(3600); }

QDate SampleCalendar::venueDayOf(const QDateTime& instant) {
    return instant.toTimeZone(venueZone()).date();
}

QDateTime SampleCalendar::at(int offset, QTime venueTime) const {
    return QDateTime(day(offset), venueTime, venueZone()).toUTC();
}

QDateTime SampleCalendar::championshipStart() const { return at(FIRST_ROUND_DAY, startTime()); }

QDateTime SampleCalendar::championshipEnd() const { return at(LAST_ROUND_DAY, endTime()); }

QDateTime SampleCalendar::playoffEnd() const { return championshipEnd().addSecs(PLAYOFF_MINUTES * 60); }

// For base day 13 July the limits are 11 July 05:30, 14 July 18:30 and 19:15 UTC. Each limit
// belongs to the later state.
ChampionshipState SampleCalendar::stateAt(const QDateTime& now) const {
    if (now < championshipStart())
        return ChampionshipState::Pre;
    if (now >= playoffEnd())
        return ChampionshipState::Final;
    if (now >= championshipEnd())
        return ChampionshipState::Playoff;
    return ChampionshipState::Mid;
}

}  // namespace feedserver
