#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace fenmark {

// Dates as English text by patterns of letter runs ("ddd dd mmm yyyy", "hh:mm tt"), in the
// phone's local time. A null date means now.
class DateTimeFormat {
public:
    DateTimeFormat();

    static QString formatDate(const QDateTime& date, const QString& pattern);
    static QString formatTime(const QDateTime& date, const QString& pattern);
    static bool isValidDate(quint32 day, quint32 month, quint32 year);
    static quint32 countDaysIn(int month, int year);

    QString dateFormat(const QDateTime& date, const QString& pattern) const;
    QString timeFormat(const QDateTime& date, const QString& pattern) const;
    // Month counted from 1 = January; NaN anywhere gives false.
    bool checkDate(double day, double month, double year) const;
    // Days of the month (1 = January) of the year; months outside 1-12 roll into the next or
    // previous years. NaN gives NaN.
    double daycount(double month, double year) const;

    QStringList dddd_array;
    QStringList ddd_array;
    QStringList mmmm_array;
    QStringList mmm_array;

private:
    void setDDDD(const QStringList& names) { dddd_array = names; }
    void setDDD(const QStringList& names) { ddd_array = names; }
    void setMMMM(const QStringList& names) { mmmm_array = names; }
    void setMMM(const QStringList& names) { mmm_array = names; }

    // Cuts the pattern into runs of one repeated character (compared exactly).
    static QStringList runs(const QString& pattern);
    static QDateTime local(const QDateTime& date);
};

} // namespace fenmark
