/*
 * Checks how the shell turns configuration rows and broadcast schedules into settings, live
 * statuses and dates, and how it keeps reloading its configuration. The settings cases put
 * schedule rows into the shell, call configureAppSettings, then move the scheduler's wall clock
 * and ask for a status, so the clock and the stored windows together decide the answer. The reload
 * cases load configuration text through a stubbed network, advance virtual time and count
 * requests. Schedule and start dates are read as UK time but leaderboard and weather dates as UTC,
 * and many cases guard that difference on phones in other zones.
 */
#include "../feeds/FeedsTestSupport.h"

#include <climits>

using namespace fenmark;
using namespace fenmark::testing_support;

namespace {

// Bypasses the network and hands rows straight to the shell, so a case controls exact positions
// and row counts. Calls within one test share the same shell, which several cases use to see what
// a later configuration replaces and what it leaves alone.
class SettingsTest : public FeedsFixture {
protected:
    // Seventeen settings rows with the values given by position; the rest empty.
    static MainSwf::Rows settings(std::initializer_list<std::pair<int, QString>> values, int count = 17) {
        MainSwf::Rows rows;
        for (int i = 0; i < count; ++i)
            rows.append({QStringLiteral("s%1").arg(i), QString()});
        // Each index must be below count, because the rows already exist and only column 1 is
        // overwritten. With count 5, positions 0 to 4 may be given.
        for (const auto& [i, v] : values)
            rows[i][1] = v;
        return rows;
    }
    // Switches on video (2), audio (4) and the second stream (15), with a start at 06:30 UK time
    // and both event ids. Cases copy it and change single rows, so a different result can be
    // traced to those rows.
    static MainSwf::Rows allOn() {
        return settings({{0, "300000"}, {2, "on"}, {4, "on"}, {7, "14-07-2011T06:30:00"}, {9, "4501"},
                         {10, "4500"}, {15, "on"}});
    }
    // Raw schedule rows as the feeds manager leaves them in the shell.
    static QList<QVariant> rows(std::initializer_list<QStringList> list) {
        // Each string list becomes one QVariant, so a row stays nested as date, start, end and
        // label. Rows may be shorter, which is how a missing end time is produced.
        QList<QVariant> out;
        for (const QStringList& r : list)
            out.append(r);
        return out;
    }
    // Video rows: coverage 14 to 17 July 09:00-19:00, then the second stream 10:00-18:00.
    static QList<QVariant> fullVideo() {
        // Order carries meaning here: the first four rows answer for "video" and the following
        // four for "ropes". The narrower hours of the second group let a case tell the two apart,
        // for instance at 09:00, when only the first is on air.
        return rows({{"14-07-2011", "09:00:00", "19:00:00", "R1"}, {"15-07-2011", "09:00:00", "19:00:00", "R2"},
                     {"16-07-2011", "09:00:00", "19:00:00", "R3"}, {"17-07-2011", "09:00:00", "19:00:00", "R4"},
                     {"14-07-2011", "10:00:00", "18:00:00", "P1"}, {"15-07-2011", "10:00:00", "18:00:00", "P2"},
                     {"16-07-2011", "10:00:00", "18:00:00", "P3"}, {"17-07-2011", "10:00:00", "18:00:00", "P4"}});
    }
    void apply(const MainSwf::Rows& s, const QList<QVariant>& video = fullVideo(), const QList<QVariant>& audio = {}) {
        // Both arrays are filled before configureAppSettings, which works from what it finds in
        // them. Leaving out the audio argument clears the radio rows rather than keeping those of
        // an earlier call.
        shell->videoArray = video;
        shell->audioArray = audio;
        shell->configureAppSettings(s);
    }
    // The status methods take the current time from this clock, so one configuration can be
    // questioned at many instants, in any order.
    void at(const QDateTime& t) { platform->scheduler().setWallTime(t); }
};

TEST_F(SettingsTest, SettingsByPosition) {
    auto s = settings({{0, "300000.9"}, {1, "Round 3"}, {2, "on"}, {3, "rtmp://v"}, {4, "On"}, {5, "rtmp://a"},
                       {6, "x"}, {7, "14-07-2011T06:30:00"}, {8, "true"}, {9, "4501"}, {10, "4500"},
                       {11, "http://f"}, {12, "http://t"}, {13, "http://o"}, {15, "on"}, {16, "rtmp://r"}});
    // An eighteenth row after the known positions must not disturb the settings before it.
    s.append(QStringList{"extra", "off"});
    apply(s);
    EXPECT_EQ(shell->config_refresh_ms, 300000) << "a fraction is cut";
    EXPECT_EQ(shell->championship_status, "Round 3");
    EXPECT_TRUE(shell->live_video);
    EXPECT_FALSE(shell->live_audio) << "only the exact text \"on\" switches on";
    EXPECT_EQ(shell->live_videostream, "rtmp://v");
    EXPECT_EQ(shell->live_audiostream, "rtmp://a");
    EXPECT_EQ(shell->event_Start_DateTime, "14-07-2011T06:30:00");
    EXPECT_EQ(shell->play_off, "true");
    EXPECT_EQ(shell->eventid, "4501");
    EXPECT_EQ(shell->practice_eventid, "4500");
    EXPECT_EQ(shell->facebook_link, "http://f");
    EXPECT_EQ(shell->twitter_link, "http://t");
    EXPECT_EQ(shell->ostrelapp_link, "http://o");
    EXPECT_TRUE(shell->live_ropes);
    EXPECT_EQ(shell->live_ropes_stream, "rtmp://r");
    // 06:30 on a July day in the UK is summer time, one hour ahead of UTC, hence 05:30.
    EXPECT_EQ(shell->tournamentStartDate.toUTC(), QDateTime(QDate(2011, 7, 14), QTime(5, 30), QTimeZone::utc()));
    EXPECT_EQ(shell->returnLive("audio"), "OFF AIR");

    // The stored interval keeps zero and negative results as they are; the lower limit takes
    // effect only when the reload timer is armed, as the reload cases show. Exponent notation
    // counts as a number here, so "1e3" gives 1000, while unreadable text gives 0.
    for (auto [text, ms] : {std::pair{"abc", 0}, {"", 0}, {"-5", -5}, {"1e3", 1000}}) {
        apply(settings({{0, text}}));
        EXPECT_EQ(shell->config_refresh_ms, ms) << text;
    }
}

TEST_F(SettingsTest, TeeTimeDaysAreBuiltOnceFromTheFirstConfiguration) {
    apply(allOn());
    ASSERT_EQ(shell->teeTimesList.size(), 8);
    // Entries 0 to 3 are practice days under the practice id and 4 to 7 are the event days. Entry
    // i falls on the start date plus i - 4 days: entry 1 is 14 July minus 3, Monday 11 July, and
    // entry 7 is 14 July plus 3, Sunday 17 July.
    EXPECT_EQ(shell->teeTimesList[1], (QStringList{"4500&day=2", "Practice Day 2", "Monday, July 11th"}));
    EXPECT_EQ(shell->teeTimesList[4], (QStringList{"4501&day=1", "Day 1", "Thursday, July 14th"}));
    EXPECT_EQ(shell->teeTimesList[7], (QStringList{"4501&day=4", "Day 4", "Sunday, July 17th"}));
    // The second configuration changes both ids and has no start date. The ids held by the shell
    // follow it, but the day list stays as first built, so its links still carry 4500 and 4501.
    apply(settings({{9, "9901"}, {10, "9900"}}));
    EXPECT_EQ(shell->eventid, "9901");
    EXPECT_EQ(shell->teeTimesList[1][0], "4500&day=2");
    EXPECT_EQ(shell->teeTimesList[7][0], "4501&day=4");
}

TEST_F(SettingsTest, ShortConfigurationsReadMissingRowsAsEmpty) {
    apply(allOn());
    // Proves the second stream has live windows first, so the checks below show that a short
    // configuration replaces them instead of leaving old ones in force.
    ASSERT_EQ(shell->checkVideoStatusLive("ropes"), "PRE");

    // Five settings, three video rows, no radio: nothing indexes past the end.
    apply(settings({{0, "120000"}, {2, "on"}, {4, "on"}}, 5),
          rows({{"14-07-2011", "09:00:00", "19:00:00", "R1"}, {"15-07-2011", "09:00:00"},
                {"16-07-2011", "09:00:00", "19:00:00", "R3"}}));
    EXPECT_EQ(shell->config_refresh_ms, 120000);
    EXPECT_TRUE(shell->live_video);
    EXPECT_TRUE(shell->eventid.isEmpty());
    EXPECT_FALSE(shell->live_ropes) << "the missing row 15 reads as empty, so off";
    EXPECT_EQ(shell->videoArray.size(), 3);
    // Three video rows are all used up by the main coverage, so nothing remains for the second
    // stream.
    EXPECT_EQ(shell->ropesArray.size(), 0);
    EXPECT_TRUE(log->contains("short configuration"));

    at(uk(2011, 7, 15, 12));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "BAD DATE") << "row 1 has no end time, so never matches";
    EXPECT_EQ(shell->returnLive("audio"), "POST") << "a kind without windows";
    at(uk(2011, 7, 16, 12));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "ON AIR");

    // The second stream switched on but without rows of its own.
    apply(settings({{15, "on"}}, 17), rows({{"14-07-2011", "09:00:00", "19:00:00", "R1"}}));
    // A stream that is switched on but has no windows reports POST, whereas one that is switched
    // off reports OFF AIR. Callers can therefore tell a missing schedule from a disabled stream.
    EXPECT_EQ(shell->checkVideoStatusLive("ropes"), "POST");

    // No settings at all.
    apply({}, {});
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "OFF AIR");
    // Even an empty configuration must arm the timer, or the app would never ask for a better one.
    EXPECT_TRUE(shell->pollTimerPending());
}

TEST_F(SettingsTest, BroadcastStatusOfTheCoverageDays) {
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "OFF AIR") << "before any configuration";
    EXPECT_EQ(shell->returnLive("audio"), "OFF AIR");
    // The radio schedule leaves out 15 July on purpose. A day between the first start and the last
    // end that has no row of its own gives BAD DATE, not an off-air status.
    apply(allOn(), fullVideo(),
          rows({{"14-07-2011", "08:00:00", "20:00:00", "A1"}, {"16-07-2011", "08:00:00", "20:00:00", "A3"}}));
    // The rows walk through the order of decisions: before the first start is PRE, after the last
    // end is POST, and in between the row for the current UK day decides. Both ends of a window
    // are inclusive, so 19:00:00 is still ON AIR and 19:00:01 is OFF AIR END. On the last day the
    // end of the window is also the end of the schedule, so the status goes from ON AIR directly
    // to POST.
    struct Case {
        QDateTime now;
        const char* video;
        const char* ropes;
        const char* audio;
    } cases[] = {
        {uk(2011, 7, 13, 12), "PRE", "PRE", "PRE"},
        {uk(2011, 7, 15, 8), "OFF AIR START", "OFF AIR START", "BAD DATE"},
        {uk(2011, 7, 15, 9), "ON AIR", "OFF AIR START", "BAD DATE"},
        {uk(2011, 7, 15, 12), "ON AIR", "ON AIR", "BAD DATE"},
        {uk(2011, 7, 15, 19), "ON AIR", "OFF AIR END", "BAD DATE"},
        {uk(2011, 7, 15, 19, 0, 1), "OFF AIR END", "OFF AIR END", "BAD DATE"},
        {uk(2011, 7, 15, 20), "OFF AIR END", "OFF AIR END", "BAD DATE"},
        {uk(2011, 7, 16, 7, 59), "OFF AIR START", "OFF AIR START", "OFF AIR START"},
        {uk(2011, 7, 16, 19, 30), "OFF AIR END", "OFF AIR END", "ON AIR"},
        {uk(2011, 7, 17, 19), "ON AIR", "POST", "POST"}, // the second stream ended at 18:00
        {uk(2011, 7, 18, 9), "POST", "POST", "POST"},
    };
    for (const Case& c : cases) {
        at(c.now);
        EXPECT_EQ(shell->checkVideoStatusLive("video"), c.video) << c.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(shell->checkVideoStatusLive("ropes"), c.ropes) << c.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(shell->returnLive("audio"), c.audio) << c.now.toString(Qt::ISODate).toStdString();
    }
    // The outer limits come from the first row's start and the last row's end of each kind. The
    // video end is 19:00 from the fourth coverage row, not 18:00 from the second stream's rows
    // that follow it.
    EXPECT_EQ(shell->videoStartDate.toUTC(), uk(2011, 7, 14, 9).toUTC());
    EXPECT_EQ(shell->videoEndDate.toUTC(), uk(2011, 7, 17, 19).toUTC());
    EXPECT_EQ(shell->audioEndDate.toUTC(), uk(2011, 7, 16, 20).toUTC());

    // The clock goes back to a moment when both windows are open, so OFF AIR can only come from
    // the switches, which are checked before the schedule. An empty value counts as off just as
    // "off" does.
    auto off = allOn();
    off[2][1] = "off";
    off[15][1] = "";
    apply(off);
    at(uk(2011, 7, 15, 12));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "OFF AIR");
    EXPECT_EQ(shell->checkVideoStatusLive("ropes"), "OFF AIR");
}

TEST_F(SettingsTest, TwoWindowsOnOneDayLaterRowWinsForVideoEarlierForAudio) {
    const QList<QVariant> sameDay = rows({{"15-07-2011", "09:00:00", "12:00:00", "early"},
                                          {"15-07-2011", "13:00:00", "19:00:00", "late"}});
    // The same rows go to both kinds, so the opposite answers come from the lookup alone: video
    // lets a later match replace an earlier one, audio stops at the first.
    apply(allOn(), sameDay, sameDay);
    at(uk(2011, 7, 15, 10));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "OFF AIR START") << "the later row decides";
    EXPECT_EQ(shell->returnLive("audio"), "ON AIR") << "the first radio row decides";
    at(uk(2011, 7, 15, 14));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "ON AIR");
    // The first radio window closed at 12:00, yet the answer is not POST, because the last row
    // keeps the whole schedule open until 19:00.
    EXPECT_EQ(shell->returnLive("audio"), "OFF AIR END");
}

TEST_F(SettingsTest, UnreadableScheduleDatesNeverMatchAndBlockPreAndPost) {
    // The broken fields sit in two different places: the first row's start, which also sets the
    // limit for PRE, and the end of a middle row, which matters only on its own day.
    apply(allOn(),
          rows({{"14-07-2011", "9am", "19:00:00", "R1"}, {"15-07-2011", "09:00:00", "19:00:00", "R2"},
                {"16-07-2011", "09:00:00", "7pm", "R3"}, {"17-07-2011", "09:00:00", "19:00:00", "R4"}}));
    at(uk(2011, 7, 1, 12));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "BAD DATE") << "an unreadable first start blocks PRE";
    at(uk(2011, 7, 15, 12));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "ON AIR");
    at(uk(2011, 7, 16, 12));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "BAD DATE");
    at(uk(2011, 7, 20, 12));
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "POST") << "the readable end still holds";
}

// The schedule speaks UK time: a phone elsewhere sees the same status at the same instant.
TEST_F(SettingsTest, BroadcastStatusIsTheSameOnAPhoneAbroad) {
    for (const char* zone : {"UTC", "Europe/London", "America/New_York", "Asia/Tokyo", "Asia/Kolkata"}) {
        PhoneZone phone(zone);
        SCOPED_TRACE(zone);
        // The configuration is applied again inside each zone, so the windows are built under the
        // phone's local time being tested and not carried over from the previous round.
        apply(allOn());
        // 18:30 in the UK is already the next day in Tokyo; 08:30 is still the day before in New York.
        at(uk(2011, 7, 15, 18, 30));
        EXPECT_EQ(shell->checkVideoStatusLive("video"), "ON AIR");
        at(uk(2011, 7, 16, 8, 30));
        EXPECT_EQ(shell->checkVideoStatusLive("video"), "OFF AIR START");
        // 23:30 in the UK is 22:30 UTC, already 07:30 on the 16th in Tokyo. A lookup by the
        // phone's own date would pick the row for 16 July and answer OFF AIR START instead.
        at(uk(2011, 7, 15, 23, 30));
        EXPECT_EQ(shell->checkVideoStatusLive("video"), "OFF AIR END");
    }
}

TEST_F(SettingsTest, ChampionshipStatus) {
    const QDateTime start = uk(2011, 7, 14, 6, 30), end = uk(2011, 7, 17, 19);
    // The period includes its start but not its end, so "during" begins exactly at the start and
    // "post" exactly at the end. An absent or reversed period gives "post" whatever the time,
    // which is why those rows use an instant that would otherwise be "during".
    struct Case {
        QDateTime now, start, end;
        const char* status;
    } cases[] = {
        {uk(2011, 7, 14, 6, 29), start, end, "pre"},
        {start, start, end, "during"},
        {uk(2011, 7, 16, 12), start, end, "during"},
        {end, start, end, "post"},
        {uk(2011, 7, 16, 12), start, start, "post"},      // end not after start
        {uk(2011, 7, 16, 12), QDateTime(), end, "post"},  // start absent
        {uk(2011, 7, 16, 12), start, QDateTime(), "post"}, // end absent
    };
    for (const Case& c : cases) {
        at(c.now);
        EXPECT_EQ(shell->returnChampionshipStatus(c.start, c.end), c.status)
            << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(SettingsTest, FeedDatesInSeveralPhoneZones) {
    struct Case {
        const char* zone;
        // Counted as UTC minus local time in hours, so zones east of Greenwich are negative and
        // Kolkata's half hour needs a double.
        double utcOffset;   // on 15 July 2011
        // The input is UK summer time: 09:00 is 08:00 UTC, which is 04:00 in New York and 13:30 in
        // Kolkata.
        const char* start;  // _convertDate("14-07-2011T09:00:00"), phone's local time
        // The input is UTC: 23:30 becomes 19:30 on the same day in New York, but 05:00 on the next
        // day in Kolkata.
        const char* board;  // convertLeaderboardDate("2011-07-14T23:30:00")
    } cases[] = {
        {"UTC", 0, "2011-07-14T08:00:00", "2011-07-14T23:30:00"},
        {"Europe/London", -1, "2011-07-14T09:00:00", "2011-07-15T00:30:00"},
        {"America/New_York", 4, "2011-07-14T04:00:00", "2011-07-14T19:30:00"},
        {"Asia/Kolkata", -5.5, "2011-07-14T13:30:00", "2011-07-15T05:00:00"},
    };
    for (const Case& c : cases) {
        PhoneZone phone(c.zone);
        SCOPED_TRACE(c.zone);
        at(uk(2011, 7, 15, 12));
        apply(allOn());
        EXPECT_DOUBLE_EQ(shell->utcOffset, c.utcOffset);
        // The phone's wall clock, whatever form the date keeps it in.
        auto wall = [](const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); };
        const QDateTime start = shell->_convertDate("14-07-2011T09:00:00");
        EXPECT_EQ(wall(start), c.start);
        // QDateTime equality compares instants, so this holds whichever time specification the
        // returned date carries.
        EXPECT_EQ(start, QDateTime::fromString(c.start, Qt::ISODate)) << "the same instant as local time";
        EXPECT_EQ(wall(shell->convertLeaderboardDate("2011-07-14T23:30:00")), c.board);
        // Weather text packs day, month and year without separators, and like the leaderboard it
        // is UTC, so it must give the same wall time as the leaderboard text for that instant.
        const QDateTime weather = shell->convertWeatherDate("14072011T233000");
        EXPECT_EQ(wall(weather), c.board);
        EXPECT_EQ(shell->convertWeatherDate("14072011 233000"), weather) << "character 9 is any separator";
    }
    // Out-of-range fields roll over; unreadable ones give no date.
    PhoneZone utc("UTC");
    // Hour 24 on 31 July becomes hour 0 on 1 August. In the next check day 32 becomes 1 August,
    // and 00:30 UK summer time on that day is 23:30 UTC on 31 July.
    EXPECT_EQ(shell->convertLeaderboardDate("2011-07-31T24:30:00").toUTC(),
              QDateTime(QDate(2011, 8, 1), QTime(0, 30), QTimeZone::utc()));
    EXPECT_EQ(shell->_convertDate("32-07-2011T00:30:00").toUTC(),
              QDateTime(QDate(2011, 7, 31), QTime(23, 30), QTimeZone::utc()));
    // Fields are read from their digits: signs, exponents, points and blanks make no date, and no
    // field can become a number too large for its int (these once overflowed).
    for (const char* bad : {"", "14-07-2011", "14-07-2011T09", "ab-07-2011T09:00:00", "24-12-1e30T09:00:00",
                            "14-07-9e99T09:00:00", "14-07-2011T-1:00:00", "14-07-2011T 9:00:00", "1.-07-2011T09:00:00",
                            "14-07-2011T09:00:0x"})
        EXPECT_FALSE(shell->_convertDate(bad).isValid()) << bad;
    for (const char* bad : {"2011-07-14", "1e30-07-14T10:00:00", "2011-07-14T1e:00:00", "+011-07-14T10:00:00"})
        EXPECT_FALSE(shell->convertLeaderboardDate(bad).isValid()) << bad;
    for (const char* bad : {"1407201", "17071e30 120000", "1407-011 120000"})
        EXPECT_FALSE(shell->convertWeatherDate(bad).isValid()) << bad;
    // The largest time fields the layout can hold still roll over into a date.
    EXPECT_EQ(shell->convertLeaderboardDate("2011-12-31T99:99:99").toUTC(),
              QDateTime(QDate(2012, 1, 4), QTime(4, 40, 39), QTimeZone::utc()));
}

// A schedule whose dates cannot be read gives windows that never match and no crash, however large
// the text's numbers.
TEST_F(SettingsTest, HugeScheduleNumbersGiveNoDate) {
    MainSwf::Rows rows = allOn();
    rows[0] = {QStringLiteral("refresh"), QStringLiteral("1e30")};
    rows[7] = {QStringLiteral("start"), QStringLiteral("24-12-1e30T09:00:00")};
    // The local variable hides the fixture's rows() helper, so the call has to go through this->.
    apply(rows, this->rows({{"24-12-1e30", "09:00:00", "19:00:00", "R1"}, {"14-07-2011", "9e99:00:00", "1e30:00:00", "R2"}}),
          this->rows({{"1e30-07-2011", "08:00:00", "20:00:00", "Radio"}}));
    // A value beyond the int range is held at its maximum, since converting such a double to int
    // directly is undefined in C++.
    EXPECT_EQ(shell->config_refresh_ms, INT_MAX);
    EXPECT_FALSE(shell->tournamentStartDate.isValid());
    // With the first start and the last end both unreadable, neither PRE nor POST can apply, and
    // no row matches the current day.
    EXPECT_EQ(shell->checkVideoStatusLive("video"), "BAD DATE");
    EXPECT_EQ(shell->returnLive("audio"), "BAD DATE");
}

// Across the phone's own change of clocks, a date keeps its instant: the offset of today is not
// applied to a day on the other side of the change.
TEST_F(SettingsTest, DatesKeepTheirInstantAcrossAClockChange) {
    PhoneZone phone("America/New_York");
    at(QDateTime(QDate(2011, 3, 12), QTime(12, 0), QTimeZone::utc())); // New York still on winter time
    apply(allOn());
    // New York changed its clocks on 13 March 2011, so the current offset is 5 hours but the dates
    // converted below belong to an offset of 4. Using the stored offset for them would move the
    // result by an hour.
    EXPECT_DOUBLE_EQ(shell->utcOffset, 5);
    EXPECT_EQ(shell->convertLeaderboardDate("2011-03-14T10:00:00").toUTC(),
              QDateTime(QDate(2011, 3, 14), QTime(10, 0), QTimeZone::utc()));
    // UK dates follow the UK clock: GMT in March, summer time in July.
    EXPECT_EQ(shell->_convertDate("14-03-2011T10:00:00").toUTC(),
              QDateTime(QDate(2011, 3, 14), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(shell->_convertDate("14-07-2011T10:00:00").toUTC(),
              QDateTime(QDate(2011, 7, 14), QTime(9, 0), QTimeZone::utc()));
}

// On the UK's days of clock change every schedule time lands where the zone puts it, on either side
// of the change (the hour that the spring change skips has no wall time to compare).
TEST_F(SettingsTest, ScheduleTimesOnTheDaysOfAClockChange) {
    const QTimeZone london("Europe/London");
    // The expected values are computed with this zone, so without its time zone data the
    // comparisons below would mean nothing.
    ASSERT_TRUE(london.isValid());
    // The clocks went forward on 27 March and back on 30 October 2011; the other two days are
    // neighbours where the offset is constant.
    for (const QDate day : {QDate(2011, 3, 27), QDate(2011, 10, 30), QDate(2011, 10, 29), QDate(2011, 3, 28)}) {
        for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
            const QTime t(minutes / 60, minutes % 60);
            if (day == QDate(2011, 3, 27) && t.hour() == 1)
                continue;
            const QString text = day.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('T') + t.toString(QStringLiteral("HH:mm:ss"));
            // On 30 October the times 01:00 and 01:30 occur twice. The expected side takes the
            // instant that QDateTime picks for them, so the conversion has to make the same
            // choice.
            EXPECT_EQ(shell->_convertDate(text).toUTC(), QDateTime(day, t, london).toUTC()) << text.toStdString();
        }
    }
}

// ---- the reload cycle ----

class ReloadTest : public FeedsFixture {
protected:
    int configRequests() const { return requests(CONFIG_URL); }
};

TEST_F(ReloadTest, ReloadsAtTheIntervalWhileEachSucceeds) {
    loadConfig(configXml("2011-07-14T10:00:00", "300000"));
    EXPECT_EQ(configRequests(), 1);
    // Stops one second before the 300000 ms interval ends; the next wait goes one second beyond
    // it, so exactly one reload falls between the two counts.
    wait(299000);
    EXPECT_EQ(configRequests(), 1);
    wait(2000);
    EXPECT_EQ(configRequests(), 2);
    wait(300000);
    EXPECT_EQ(configRequests(), 3);
    // Three successful loads still leave eight days, so reloads do not append to the list.
    EXPECT_EQ(shell->teeTimesList.size(), 8);
}

TEST_F(ReloadTest, AFailedOrSkippedReloadDoesNotEndTheCycle) {
    loadConfig(configXml("2011-07-14T10:00:00", "300000"));
    net->setBody(CONFIG_URL, "", 503);
    wait(300010);
    EXPECT_EQ(configRequests(), 2);
    // A feed table from the first load is still in use, so a failed reload stays silent. The alert
    // is for a failure that leaves the app with no table at all.
    EXPECT_FALSE(alert()->alertAdded);
    EXPECT_TRUE(shell->pollTimerPending()) << "armed again after the failure";

    // Offline when the timer expires: skipped, and tried again an interval later.
    shell->connection = false;
    wait(300010);
    EXPECT_EQ(configRequests(), 2);
    EXPECT_TRUE(shell->pollTimerPending());
    shell->connection = true;
    net->setBody(CONFIG_URL, configXml("2011-07-14T11:00:00", "300000"));
    wait(300010);
    EXPECT_EQ(configRequests(), 3);
    // The new time shows that the reload replaced the table's content and did not merely send a
    // request.
    EXPECT_EQ(fm->feedTable()[0][2], "2011-07-14T11:00:00");
}

TEST_F(ReloadTest, AnIntervalThatIsEmptyZeroOrNegativeIsFloored) {
    // The last value is a readable positive number, so the limit must also catch intervals that
    // are merely too short.
    for (const char* interval : {"", "0", "-1000", "soon", "10"}) {
        SCOPED_TRACE(interval);
        net->clearRequests();
        loadConfig(configXml("2011-07-14T10:00:00", interval));
        wait(MainSwf::MIN_CONFIG_REFRESH_MS - 100);
        EXPECT_EQ(configRequests(), 1) << "no reload storm";
        wait(200);
        EXPECT_EQ(configRequests(), 2);
        // Lets the reload just counted finish, so its response does not fall into the next round
        // after the requests are cleared.
        wait(10);
    }
}

TEST_F(ReloadTest, OneReloadChainOnlyWhateverStartsTheLoads) {
    // First start fails: the alert shows and the cycle is armed.
    net->setBody(CONFIG_URL, "", 500);
    ASSERT_TRUE(fm->loadConfig());
    wait(10);
    ASSERT_TRUE(alert()->alertAdded);
    EXPECT_TRUE(shell->pollTimerPending());

    // The alert's retry succeeds 30 s later: its arming replaces the pending timer.
    wait(30000);
    net->setBody(CONFIG_URL, configXml("2011-07-14T10:00:00", "120000"));
    alert()->pressButton();
    wait(10);
    // One failed start and one retry. The 30 s wait was too short for the timer armed by the
    // failure to add a request.
    EXPECT_EQ(configRequests(), 2);

    // Direct arming also cancels what is pending.
    shell->addPollTimer();
    shell->addPollTimer();
    // Ten intervals of 120000 ms, plus 100 ms of room for the loads themselves. A second chain
    // would add about ten more requests.
    wait(10 * 120000 + 100);
    EXPECT_EQ(configRequests(), 2 + 10) << "one reload per interval, never two chains";
}

} // namespace
