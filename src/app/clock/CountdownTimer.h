#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/time/Timer.h"

#include <QDateTime>
#include <QString>

namespace fenmark {

// Counts down to a local date and time once a second: "countdownUpdate" on every tick before the
// target, one "countdownComplete" when it is reached, then nothing more.
class CountdownTimer : public rt::EventDispatcher {
public:
    static constexpr int INTERVAL_MS = 1000;

    // The month counts from 0 = January; fields out of range roll over into the next unit.
    // Starts at once; the first tick comes one interval later.
    CountdownTimer(double year, double month, double day, double hours = 0, double minutes = 0,
                   double seconds = 0);
    ~CountdownTimer() override;

    void updateEndDate(double year, double month, double day, double hours = 0, double minutes = 0,
                       double seconds = 0);
    // The tick no longer reacts; the timer itself keeps running.
    void removeListeners();

    // Unset (null) until the first tick.
    const QString& days() const { return _days; }
    const QString& hours() const { return _hours; }
    const QString& minutes() const { return _minutes; }
    const QString& seconds() const { return _seconds; }
    const QString& time() const { return _time; }

    const QDateTime& endDate() const { return _endDate; }
    bool running() const { return _countdownTimer.running(); }

    // A local date from the six fields; invalid when any is not a finite number or the year
    // leaves 1-9999.
    static QDateTime localDate(double year, double month, double day, double hours, double minutes,
                               double seconds);

private:
    void _onTick(rt::TimerEvent& e);
    void _listen();

    rt::Timer _countdownTimer{INTERVAL_MS};
    QDateTime _endDate;
    QString _days;
    QString _hours;
    QString _minutes;
    QString _seconds;
    QString _time;
};

} // namespace fenmark
