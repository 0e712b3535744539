#include "app/clock/CountdownTimer.h"
#include "app/clock/CountdownEvent.h"
#include "platform/Platform.h"

#include <cmath>

namespace fenmark {

namespace {

QString twoDigits(qint64 n) { return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

} // namespace

CountdownTimer::CountdownTimer(double year, double month, double day, double hours, double minutes, double seconds)
    : _endDate(localDate(year, month, day, hours, minutes, seconds)) {
    _listen();
    _countdownTimer.start();
}

CountdownTimer::~CountdownTimer() { _countdownTimer.stop(); }

void CountdownTimer::updateEndDate(double year, double month, double day, double hours, double minutes,
                                   double seconds) {
    _endDate = localDate(year, month, day, hours, minutes, seconds);
    _listen(); // counts once however often it is registered
    if (!_countdownTimer.running())
        _countdownTimer.start();
}

void CountdownTimer::removeListeners() {
    _countdownTimer.removeEventListener(rt::TimerEvent::TIMER, this, &CountdownTimer::_onTick);
}

void CountdownTimer::_listen() {
    _countdownTimer.addEventListener(rt::TimerEvent::TIMER, this, &CountdownTimer::_onTick);
}

QDateTime CountdownTimer::localDate(double year, double month, double day, double hours, double minutes,
                                    double seconds) {
    for (double v : {year, month, day, hours, minutes, seconds})
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            return {};
    const qint64 y = qint64(std::trunc(year));
    const qint64 m = qint64(std::trunc(month));
    // Months roll into years first, so an out-of-range month still lands on a real calendar month.
    const qint64 yearOf = y + (m >= 0 ? m / 12 : -((11 - m) / 12));
    const qint64 month0 = m - (yearOf - y) * 12;
    if (yearOf < 1 || yearOf > 9999)
        return {};
    qint64 secs = qint64(std::trunc(hours)) * 3600 + qint64(std::trunc(minutes)) * 60 + qint64(std::trunc(seconds));
    qint64 days = qint64(std::trunc(day)) - 1 + secs / 86400;
    secs %= 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    const QDate date = QDate(int(yearOf), int(month0) + 1, 1).addDays(days);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return QDateTime(date, QTime(0, 0).addSecs(int(secs)));
}

void CountdownTimer::_onTick(rt::TimerEvent&) {
    // No target that can be read: nothing to count and nothing to reach. Counting "NaN" each second
    // or completing at once would rebuild the page every second.
    if (!_endDate.isValid())
        return;
    const qint64 remaining = rt::Platform::current().scheduler().wallNow().msecsTo(_endDate);
    if (remaining <= 0) {
        removeListeners();
        _countdownTimer.stop();
        CountdownEvent done(CountdownEvent::COUNTDOWN_COMPLETE);
        dispatchEvent(done);
        return;
    }
    const qint64 totalSeconds = remaining / 1000;
    const qint64 totalMinutes = totalSeconds / 60;
    const qint64 totalHours = totalMinutes / 60;
    _days = QString::number(totalHours / 24);
    _hours = twoDigits(totalHours % 24);
    _minutes = twoDigits(totalMinutes % 60);
    _seconds = twoDigits(totalSeconds % 60);
    // Set before the announcement, so a listener reading it sees this second, not the last one.
    _time = _days + QLatin1Char(':') + _hours + QLatin1Char(':') + _minutes + QLatin1Char(':') + _seconds;
    CountdownEvent tick(CountdownEvent::COUNTDOWN_UPDATE);
    dispatchEvent(tick);
}

} // namespace fenmark
