/*
 * Declares a counter-only panel that takes its completion type and countdown helpers from
 * DigitalClockView but derives from MovieClip directly, so it is not a DigitalClockView itself.
 */
#pragma once
#include "app/clock/DigitalClockView.h"
#include "platform/display/MovieClip.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace fenmark {

class CountdownEvent;
class CountdownTimer;
class MainSwf;

// The countdown panel of the top stories page: the counter alone.
class DigitalClockViewNews : public rt::MovieClip {
public:
    using Completion = DigitalClockView::Completion;

    explicit DigitalClockViewNews(Completion onComplete, QVariantList args = {});
    ~DigitalClockViewNews() override;
    QString className() const override { return QStringLiteral("DigitalClockViewNews"); }

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // Reads the start date from the shell at the moment of the call, so setDocClass comes first; a
    // date changed later needs another call.
    void startTimer();
    void onCountdownUpdate(CountdownEvent& e);
    void onCountdownComplete(CountdownEvent& e);
    void removeTool();

    const CountdownTimer* countdown() const { return _countdown.get(); }

private:
    void _showCounter();

    // Weak, so the panel does not keep the shell alive.
    std::weak_ptr<MainSwf> _docClass;
    // Null until the first startTimer, and kept after removeTool.
    std::shared_ptr<CountdownTimer> _countdown;
    Completion _onComplete;
    QVariantList _args;
};

} // namespace fenmark
