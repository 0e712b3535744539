/*
 * Shows a bare counter to the shell's tournament start date and runs a stored operation when that
 * date is reached. startTimer creates the countdown and registers both handlers; updates redraw
 * the text, and completion detaches before calling out. Making the countdown and formatting its
 * text are left to DigitalClockView's static helpers, so a change there alters both panels.
 */
#include "app/clock/DigitalClockViewNews.h"
#include "app/clock/CountdownEvent.h"
#include "app/clock/CountdownTimer.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

const QString CLOCK_TEXT = QStringLiteral("clockText");

} // namespace

DigitalClockViewNews::DigitalClockViewNews(Completion onComplete, QVariantList args)
    : _onComplete(std::move(onComplete)), _args(std::move(args)) {
    Library::instance().build(className(), *this);
    if (auto clock = getChildByName(CLOCK_TEXT))
        clock->setVisible(false);
}

DigitalClockViewNews::~DigitalClockViewNews() { removeTool(); }

void DigitalClockViewNews::startTimer() {
    const MainSwf* shell = docClass();
    // Has to run before _countdown is overwritten, while the earlier countdown can still be
    // reached to take its listeners off.
    removeTool();
    // A missing shell gives an invalid date, and with it a countdown that neither updates nor
    // completes.
    _countdown = DigitalClockView::countdownTo(shell ? shell->tournamentStartDate : QDateTime());
    _countdown->addEventListener(CountdownEvent::COUNTDOWN_UPDATE, this, &DigitalClockViewNews::onCountdownUpdate);
    _countdown->addEventListener(CountdownEvent::COUNTDOWN_COMPLETE, this, &DigitalClockViewNews::onCountdownComplete);
    // Fills the clock with zeros before it becomes visible, since the first tick is still one
    // interval away.
    _showCounter();
    if (auto clock = getChildByName(CLOCK_TEXT))
        clock->setVisible(true);
}

void DigitalClockViewNews::_showCounter() {
    if (!_countdown)
        return;
    if (auto clock = child<rt::TextField>(CLOCK_TEXT))
        clock->setText(DigitalClockView::counterText(*_countdown));
}

void DigitalClockViewNews::onCountdownUpdate(CountdownEvent&) { _showCounter(); }

void DigitalClockViewNews::onCountdownComplete(CountdownEvent&) {
    removeTool(); // one completion only
    if (_onComplete) {
        auto hold = keepAlive(); // the operation reloads the page this panel sits on
        Completion run = _onComplete;
        run(_args);
    }
}

void DigitalClockViewNews::removeTool() {
    // The destructor also comes here, possibly before startTimer has created a countdown.
    if (!_countdown)
        return;
    _countdown->removeEventListener(CountdownEvent::COUNTDOWN_UPDATE, this, &DigitalClockViewNews::onCountdownUpdate);
    _countdown->removeEventListener(CountdownEvent::COUNTDOWN_COMPLETE, this,
                                    &DigitalClockViewNews::onCountdownComplete);
}

} // namespace fenmark
