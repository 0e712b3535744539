/*
 * Formats dates and times by cutting a pattern into runs of one repeated character and replacing
 * the runs it knows, and counts the days of a month to validate dates. The static methods each
 * build a temporary object with the English names and call the matching instance method, so name
 * lists changed on another object do not affect them. Dates pass through local() first, which
 * converts to local time and supplies the current time for an invalid date. checkDate() and
 * countDaysIn() both rest on daycount(), whose NaN means that no count exists.
 */
#include "toolkit/utils/date/DateTimeFormat.h"
#include "platform/Platform.h"
#include "platform/time/Scheduler.h"

#include <QTimeZone>
#include <cmath>

namespace fenmark {

namespace {

// The width is a minimum: 7 gives "07".
QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString ordinal(int day) {
    // 11, 12 and 13 match none of the tests and so get "th".
    if (day == 1 || day == 21 || day == 31)
        return QStringLiteral("st");
    if (day == 2 || day == 22)
        return QStringLiteral("nd");
    if (day == 3 || day == 23)
        return QStringLiteral("rd");
    return QStringLiteral("th");
}

} // namespace

// The order of the names is fixed by the lookups: the day lists are indexed from Sunday = 0 and
// the month lists from January = 0.
DateTimeFormat::DateTimeFormat()
    : dddd_array{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
      ddd_array{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      mmmm_array{"January", "February", "March",     "April",   "May",      "June",
                 "July",    "August",   "September", "October", "November", "December"},
      mmm_array{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"} {}

QString DateTimeFormat::formatDate(const QDateTime& date, const QString& pattern) {
    return DateTimeFormat().dateFormat(date, pattern);
}

QString DateTimeFormat::formatTime(const QDateTime& date, const QString& pattern) {
    return DateTimeFormat().timeFormat(date, pattern);
}

bool DateTimeFormat::isValidDate(quint32 day, quint32 month, quint32 year) {
    return DateTimeFormat().checkDate(day, month, year);
}

quint32 DateTimeFormat::countDaysIn(int month, int year) {
    const double n = DateTimeFormat().daycount(month, year);
    // NaN has to be caught before the conversion to an unsigned integer, which would be undefined
    // for it; such a month counts 0 days.
    return std::isnan(n) || n < 0 ? 0u : quint32(n);
}

QStringList DateTimeFormat::runs(const QString& pattern) {
    QStringList out;
    for (qsizetype i = 0; i < pattern.size();) {
        qsizetype j = i + 1;
        // "dd/mm" is cut into "dd", "/" and "mm". Case matters here, so "Dd" makes two runs.
        while (j < pattern.size() && pattern.at(j) == pattern.at(i))
            ++j;
        out << pattern.mid(i, j - i);
        i = j;
    }
    return out;
}

// A missing date is the runtime's now, the clock every other "now" of the app reads (virtual in
// headless runs and tests), not the machine's.
QDateTime DateTimeFormat::local(const QDateTime& date) {
    if (date.isValid())
        return date.toLocalTime();
    if (auto* p = rt::Platform::currentOrNull())
        return p->scheduler().wallNow().toLocalTime();
    return QDateTime::currentDateTime();
}

QString DateTimeFormat::dateFormat(const QDateTime& date, const QString& pattern) const {
    const QDate d = local(date).date();
    // The remainder turns Sunday's 7 into 0, the first place in the name lists.
    const int dow = d.dayOfWeek() % 7; // Qt counts Monday = 1 .. Sunday = 7
    const int month0 = d.month() - 1;
    QString out;
    for (const QString& run : runs(pattern)) {
        // The whole run must match, ignoring case: "MM" equals "mm", but "ddddd" is copied
        // unchanged. Letters of plain words are replaced too, so the "d" in "day" becomes the day
        // number.
        const QString key = run.toLower();
        if (key == QLatin1String("dddd"))
            out += dddd_array.value(dow);
        else if (key == QLatin1String("ddd"))
            out += ddd_array.value(dow);
        else if (key == QLatin1String("dd"))
            out += two(d.day());
        else if (key == QLatin1String("d"))
            out += QString::number(d.day());
        else if (key == QLatin1String("mmmm"))
            out += mmmm_array.value(month0);
        else if (key == QLatin1String("mmm"))
            out += mmm_array.value(month0);
        else if (key == QLatin1String("mm"))
            out += two(d.month());
        else if (key == QLatin1String("m"))
            out += QString::number(d.month());
        else if (key == QLatin1String("yyyy"))
            out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        else if (key == QLatin1String("yy"))
            out += two(std::abs(d.year()) % 100);
        else if (key == QLatin1String("p"))
            out += ordinal(d.day());
        else
            out += run;
    }
    return out;
}

QString DateTimeFormat::timeFormat(const QDateTime& date, const QString& pattern) const {
    const QTime t = local(date).time();
    const int h12 = t.hour() > 11 ? t.hour() - 12 : t.hour();
    const bool pm = t.hour() >= 12;
    QString out;
    for (const QString& run : runs(pattern)) {
        const QString key = run.toLower();
        // The run itself is compared here, before the lowercase key, because only "HH" means the
        // 24-hour clock. At 15:07, "HH:mm" gives "15:07" and "hh:mm tt" gives "03:07 PM".
        if (run == QLatin1String("HH"))
            out += two(t.hour());
        else if (key == QLatin1String("hh"))
            out += two(h12);
        else if (key == QLatin1String("h"))
            out += QString::number(h12);
        else if (key == QLatin1String("mm"))
            out += two(t.minute());
        else if (key == QLatin1String("m"))
            out += QString::number(t.minute());
        else if (key == QLatin1String("ss"))
            out += two(t.second());
        else if (key == QLatin1String("s"))
            out += QString::number(t.second());
        else if (key == QLatin1String("tt"))
            out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
        else if (key == QLatin1String("t"))
            out += pm ? QStringLiteral("P") : QStringLiteral("A");
        else
            out += run;
    }
    return out;
}

double DateTimeFormat::daycount(double month, double year) const {
    // Checked before any conversion to int: a month or year far out of range has no day count,
    // and converting it would be undefined.
    if (!std::isfinite(month) || !std::isfinite(year) || std::abs(month) > 1.2e6 || std::abs(year) > 100000.0)
        return std::nan("");
    const double m = std::trunc(month) - 1.0;
    // Flooring carries months in both directions. Month 14 of 2023 has m = 13, giving 2024 and m0
    // = 1, February; month 0 of 2024 has m = -1, giving 2023 and m0 = 11, December.
    double y = std::trunc(year) + std::floor(m / 12.0);
    const int m0 = int(m - 12.0 * std::floor(m / 12.0));
    // The carried months can push a year that passed the first test beyond the range, so it is
    // tested again before the conversion to int.
    if (std::abs(y) > 100000.0)
        return std::nan("");
    const QDate first(y <= 0 ? int(y) - 1 : int(y), m0 + 1, 1); // Qt's calendar has no year 0
    const QDate next = first.addMonths(1);
    // Local midnights, rounded to whole days, so a summer-time change inside the month is absorbed.
    const QDateTime a(first, QTime(0, 0));
    const QDateTime b(next, QTime(0, 0));
    // Where a clock change skips midnight the local time may be invalid; plain calendar days are
    // counted then.
    if (!a.isValid() || !b.isValid())
        return double(first.daysTo(next));
    // A 31-day month that loses an hour spans about 30.96 days and still rounds to 31.
    return std::round(double(a.msecsTo(b)) / 86400000.0);
}

bool DateTimeFormat::checkDate(double day, double month, double year) const {
    // Comparisons with NaN are false, so a NaN day would slip through the range test below.
    if (std::isnan(day) || std::isnan(month) || std::isnan(year))
        return false;
    const double days = daycount(month, year);
    if (day < 1 || std::isnan(days) || day > days)
        return false;
    if (month == 2 && day > 28 && std::fmod(year, 4.0) != 0)
        return false;
    return true;
}

} // namespace fenmark
