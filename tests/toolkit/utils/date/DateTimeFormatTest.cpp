#include "toolkit/utils/date/DateTimeFormat.h"
#include "platform/Platform.h"
#include "platform/time/Scheduler.h"

#include <QTimeZone>
#include "support/PhoneZone.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

using fenmark::DateTimeFormat;

namespace {

using ScopedTimeZone = PhoneZone;

const char* const ZONES[] = {"UTC", "Europe/London", "America/Los_Angeles", "Asia/Kolkata", "Pacific/Chatham",
                             "Australia/Lord_Howe"};

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); // local time
}

} // namespace

TEST(DateTimeFormat, DatePatternsInEveryZone) {
    struct Case {
        QDate date;
        const char* pattern;
        const char* result;
    } cases[] = {
        {{2011, 7, 14}, "ddd dd mmm yyyy", "Thu 14 Jul 2011"},
        {{2011, 7, 14}, "dddd dp mmmm", "Thursday 14th July"},
        {{2011, 7, 14}, "ddd dp mmmm", "Thu 14th July"},
        {{2011, 7, 14}, "mmmm dd p", "July 14 th"},
        {{2011, 3, 5}, "d/m/yy", "5/3/11"},
        {{2011, 3, 5}, "dd.mm.yyyy", "05.03.2011"},
        {{2011, 3, 5}, "DD.MM.YYYY", "05.03.2011"},          // runs are looked up in lower case
        {{2011, 3, 5}, "Dd", "55"},                          // D and d are two runs
        {{2011, 3, 5}, "yyy ddddd HH y", "yyy ddddd HH y"}, // lengths the table lacks stay
        {{2005, 1, 2}, "yy", "05"},
        {{987, 1, 2}, "yyyy", "0987"},
        {{2011, 7, 10}, "dddd, ddd", "Sunday, Sun"},
    };
    for (const char* zone : ZONES) {
        ScopedTimeZone tz(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.pattern);
            EXPECT_EQ(DateTimeFormat::formatDate(QDateTime(c.date, QTime(12, 0)), c.pattern), c.result);
            EXPECT_EQ(DateTimeFormat::formatDate(QDateTime(c.date, QTime(0, 0)), c.pattern), c.result);
        }
    }
}

TEST(DateTimeFormat, OrdinalSuffixes) {
    const std::pair<int, const char*> days[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                {22, "22nd"}, {23, "23rd"}, {24, "24th"}, {31, "31st"}};
    for (auto [day, text] : days)
        EXPECT_EQ(DateTimeFormat::formatDate(at(2011, 1, day), "dp"), text) << day;
}

TEST(DateTimeFormat, TimePatternsInEveryZone) {
    struct Case {
        QTime time;
        const char* pattern;
        const char* result;
    } cases[] = {
        {{13, 5, 9}, "HH:mm:ss", "13:05:09"},
        {{13, 5, 9}, "hh:mm tt", "01:05 PM"},
        {{12, 30, 0}, "hh:mm tt", "00:30 PM"},
        {{0, 7, 0}, "h:mm t", "0:07 A"},
        {{23, 59, 58}, "H:m:s", "11:59:58"}, // only "HH" is the 24-hour clock
        {{23, 4, 5}, "Hh hH h:m:s", "1111 1111 11:4:5"}, // "Hh" is two runs of one letter
        {{9, 4, 5}, "MM SS TT", "04 05 AM"},
        {{9, 4, 5}, "dd yyyy", "dd yyyy"}, // date letters are copied
        {{18, 0, 0}, "HHH", "HHH"},
    };
    for (const char* zone : ZONES) {
        ScopedTimeZone tz(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.pattern);
            EXPECT_EQ(DateTimeFormat::formatTime(QDateTime(QDate(2011, 7, 14), c.time), c.pattern), c.result);
        }
    }
}

TEST(DateTimeFormat, InstantsAreShownInThePhonesZone) {
    const QDateTime instant(QDate(2011, 7, 14), QTime(23, 30), QTimeZone::utc());
    const struct {
        const char* zone;
        const char* date;
        const char* time;
    } cases[] = {
        {"UTC", "Thu 14 Jul", "23:30"},
        {"Europe/London", "Fri 15 Jul", "00:30"},
        {"America/Los_Angeles", "Thu 14 Jul", "16:30"},
        {"Asia/Kolkata", "Fri 15 Jul", "05:00"},
        {"Pacific/Chatham", "Fri 15 Jul", "12:15"},
    };
    for (const auto& c : cases) {
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(DateTimeFormat::formatDate(instant, "ddd dd mmm"), c.date) << c.zone;
        EXPECT_EQ(DateTimeFormat::formatTime(instant, "HH:mm"), c.time) << c.zone;
    }
}

TEST(DateTimeFormat, NullDateMeansTheRuntimesNow) {
    // With a runtime, now is its clock (the virtual clock of tests and headless runs).
    {
        ScopedTimeZone tz("Europe/London");
        rt::Platform p{rt::Scheduler::Virtual};
        p.scheduler().setWallTime(QDateTime(QDate(2011, 7, 14), QTime(9, 5, 7), QTimeZone::utc()));
        EXPECT_EQ(DateTimeFormat::formatDate(QDateTime(), "ddd dp mmmm yyyy"), "Thu 14th July 2011");
        EXPECT_EQ(DateTimeFormat::formatTime(QDateTime(), "HH:mm:ss"), "10:05:07"); // summer time
        p.scheduler().advance(3000);
        EXPECT_EQ(DateTimeFormat::formatTime(QDateTime(), "HH:mm:ss"), "10:05:10");
    }
    // Without one, the machine's clock.
    const QDateTime before = QDateTime::currentDateTime();
    const QString date = DateTimeFormat::formatDate(QDateTime(), "yyyy-mm-dd");
    const QString time = DateTimeFormat::formatTime(QDateTime(), "HH:mm");
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(date == before.toString("yyyy-MM-dd") || date == after.toString("yyyy-MM-dd")) << date.toStdString();
    EXPECT_TRUE(time == before.toString("HH:mm") || time == after.toString("HH:mm")) << time.toStdString();
}

TEST(DateTimeFormat, DayCountAndValidity) {
    for (const char* zone : ZONES) {
        ScopedTimeZone tz(zone);
        SCOPED_TRACE(zone);
        EXPECT_EQ(DateTimeFormat::countDaysIn(2, 2012), 29u);
        EXPECT_EQ(DateTimeFormat::countDaysIn(2, 2011), 28u);
        EXPECT_EQ(DateTimeFormat::countDaysIn(12, 2011), 31u);
        // Months with a summer-time change in one zone or another.
        EXPECT_EQ(DateTimeFormat::countDaysIn(3, 2011), 31u);
        EXPECT_EQ(DateTimeFormat::countDaysIn(4, 2011), 30u);
        EXPECT_EQ(DateTimeFormat::countDaysIn(10, 2011), 31u);
        EXPECT_EQ(DateTimeFormat::countDaysIn(11, 2011), 30u);

        EXPECT_FALSE(DateTimeFormat::isValidDate(29, 2, 2011));
        EXPECT_TRUE(DateTimeFormat::isValidDate(29, 2, 2012));
        EXPECT_FALSE(DateTimeFormat::isValidDate(31, 4, 2011));
        EXPECT_TRUE(DateTimeFormat::isValidDate(30, 4, 2011));
        EXPECT_FALSE(DateTimeFormat::isValidDate(0, 4, 2011));
        EXPECT_TRUE(DateTimeFormat::isValidDate(31, 12, 2011));
    }
    DateTimeFormat f;
    EXPECT_FALSE(f.checkDate(std::nan(""), 1, 2011));
    EXPECT_FALSE(f.checkDate(1, std::nan(""), 2011));
    EXPECT_FALSE(f.checkDate(1, 1, std::nan("")));
    EXPECT_FALSE(f.checkDate(29, 2, 1900)); // not a leap year
    EXPECT_TRUE(f.checkDate(29, 2, 2000));
    EXPECT_TRUE(std::isnan(f.daycount(std::nan(""), 2011)));
    // Months past December roll into the next year, before January into the last.
    EXPECT_EQ(f.daycount(14, 2011), 29); // February 2012
    EXPECT_EQ(f.daycount(0, 2012), 31);  // December 2011
    EXPECT_EQ(DateTimeFormat::countDaysIn(13, 2011), 31u);
}

TEST(DateTimeFormat, TablesCanBeReadPerInstance) {
    DateTimeFormat f;
    ASSERT_EQ(f.dddd_array.size(), 7);
    ASSERT_EQ(f.mmm_array.size(), 12);
    EXPECT_EQ(f.dddd_array.at(0), "Sunday");
    EXPECT_EQ(f.mmmm_array.at(11), "December");
    f.mmm_array[6] = "jul";
    EXPECT_EQ(f.dateFormat(at(2011, 7, 14), "mmm"), "jul");
}
