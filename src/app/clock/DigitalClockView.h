#pragma once
#include "platform/display/MovieClip.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace fenmark {

class CountdownEvent;
class CountdownTimer;
class MainSwf;

// The countdown panel of the live video and live audio pages: a two-line title and the counter
// "dd : hh : mm : ss" to the championship's start. When the start is reached it calls its
// completion operation with its extra arguments, once.
class DigitalClockView : public rt::MovieClip {
public:
    using Completion = std::function<void(const QVariantList& args)>;

    DigitalClockView(bool showBars, Completion onComplete, QVariantList args = {});
    ~DigitalClockView() override;
    QString className() const override { return QStringLiteral("DigitalClockView"); }

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    void startTimer();
    void onCountdownUpdate(CountdownEvent& e);
    void onCountdownComplete(CountdownEvent& e);
    void removeTool();

    const CountdownTimer* countdown() const { return _countdown.get(); }

    // A count with a leading "0" below 10; a text that is not a count reads as 0.
    static QString zeroFill(const QString& count);
    // The counter of a countdown: days, hours, minutes and seconds joined by " : ".
    static QString counterText(const CountdownTimer& countdown);
    // A countdown to a date; an invalid date gives one that never reaches its target.
    static std::shared_ptr<CountdownTimer> countdownTo(const QDateTime& target);

private:
    void _showCounter();

    std::weak_ptr<MainSwf> _docClass;
    std::shared_ptr<CountdownTimer> _countdown;
    Completion _onComplete;
    QVariantList _args;
    bool _showBars;
};

} // namespace fenmark
