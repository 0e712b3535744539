/*
 * Builds a countdown panel from library art, then in startTimer writes the title, starts a
 * CountdownTimer to the shell's tournament start date and shows the counter. An update event
 * rewrites the counter from the countdown's strings; the completion event detaches the panel and
 * runs the stored operation with its stored arguments. setDocClass has to come before startTimer,
 * because the date is read only there. The static helpers use no panel state, so
 * DigitalClockViewNews shares them.
 */
#include "app/clock/DigitalClockView.h"
#include "app/clock/CountdownEvent.h"
#include "app/clock/CountdownTimer.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/utils/TextFieldUtils.h"
#include "toolkit/utils/date/DateTimeFormat.h"

#include <QRectF>
#include <algorithm>

#include <limits>

namespace fenmark {

namespace {

const QString CLOCK_TEXT = QStringLiteral("clockText");
const QString TITLE_TEXT = QStringLiteral("titleText");
const QString BOTTOM_BARS = QStringLiteral("bottom_bars");
constexpr unsigned TITLE_MIN_SIZE = 7;

} // namespace

DigitalClockView::DigitalClockView(bool showBars, Completion onComplete, QVariantList args)
    : _onComplete(std::move(onComplete)), _args(std::move(args)), _showBars(showBars) {
    // The art's children must exist before the lookups by name below can find them.
    Library::instance().build(className(), *this);
    if (auto bars = getChildByName(BOTTOM_BARS))
        bars->setVisible(_showBars);
    // Hidden until startTimer has a counter to put in it.
    if (auto clock = getChildByName(CLOCK_TEXT))
        clock->setVisible(false);
}

DigitalClockView::~DigitalClockView() { removeTool(); }

QString DigitalClockView::zeroFill(const QString& count) {
    bool ok = false;
    // Null text, which a countdown gives before its first tick, fails to parse and ends as "00".
    // "7" becomes "07", and "07" is read as 7 and padded again, so it does not gain a second zero.
    const qint64 n = count.toLongLong(&ok);
    const qint64 v = ok ? n : 0;
    return v > 9 ? QString::number(v) : QStringLiteral("0") + QString::number(v);
}

QString DigitalClockView::counterText(const CountdownTimer& c) {
    const QString sep = QStringLiteral(" : ");
    // The countdown leaves its days unpadded, so "3", "04", "05", "06" needs zeroFill to become
    // "03 : 04 : 05 : 06".
    return zeroFill(c.days()) + sep + zeroFill(c.hours()) + sep + zeroFill(c.minutes()) + sep + zeroFill(c.seconds());
}

std::shared_ptr<CountdownTimer> DigitalClockView::countdownTo(const QDateTime& target) {
    if (!target.isValid()) {
        // CountdownTimer turns fields that are not finite into an invalid end date, and its tick
        // then returns before announcing anything.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return std::make_shared<CountdownTimer>(nan, nan, nan, nan, nan, nan);
    }
    // The timer reads its fields as local time with January as 0, so a target in June passes 5.
    // Fractions of a second are dropped.
    const QDateTime t = target.toLocalTime();
    return std::make_shared<CountdownTimer>(t.date().year(), t.date().month() - 1, t.date().day(), t.time().hour(),
                                            t.time().minute(), t.time().second());
}

void DigitalClockView::startTimer() {
    const MainSwf* shell = docClass();
    // Without a shell the date is invalid: the panel still appears, but its countdown never
    // completes.
    const QDateTime target = shell ? shell->tournamentStartDate : QDateTime();

    // Exactly one argument, the string "Live Video", selects the streaming label; other argument
    // lists give the audio label.
    const bool video = _args.size() == 1 && _args.front().typeId() == QMetaType::QString &&
                       _args.front().toString() == u"Live Video";
    const QString label = video ? QStringLiteral("Live Streaming") : QStringLiteral("Live Audio");
    if (auto title = child<rt::TextField>(TITLE_TEXT)) {
        // The art gives the title a band of two lines as wide as the panel: each paragraph keeps
        // to its line, in a smaller size when a long day or month needs it, centred in the band.
        const QRectF band(title->x(), title->y(), title->width(), title->height());
        const double size = title->defaultTextFormat().size.value_or(TITLE_MIN_SIZE);
        // The band is measured before this point because auto-sizing makes the field's width and
        // height follow its text.
        title->setWordWrap(false);
        title->setAutoSize(rt::TextFieldAutoSize::LEFT);
        // An unreadable start date is left out rather than shown as some other day.
        const QString when = target.isValid() ? DateTimeFormat::formatDate(target, QStringLiteral("ddd dp mmmm")) : QString();
        title->setHtmlText(QStringLiteral("<p>") + rt::html::escape(label + QStringLiteral(" Begins ") + when) +
                           QStringLiteral("</p><p>") + rt::html::escape(QStringLiteral("Countdown to Kelderwick 2011")) +
                           QStringLiteral("</p>"));
        TextFieldUtils::maxWidth(*title, band.width() - 2 * rt::TextField::GUTTER, unsigned(size), TITLE_MIN_SIZE,
                                 false, false);
        if (title->height() > band.height() && title->multiline())
            TextFieldUtils::maxHeight(*title, band.height(), unsigned(size), TITLE_MIN_SIZE, false, false);
        // A title 200 wide in a band of 300 moves 50 to the right. One taller than the band would
        // get a negative vertical offset, so the maximum with 0 keeps it at the band's top.
        title->setPosition(band.x() + (band.width() - title->width()) / 2,
                           band.y() + std::max(0.0, (band.height() - title->height()) / 2));
    }

    // Detaches from the countdown of an earlier start, so that after a restart only the new one
    // drives the panel.
    removeTool();
    _countdown = countdownTo(target);
    _countdown->addEventListener(CountdownEvent::COUNTDOWN_UPDATE, this, &DigitalClockView::onCountdownUpdate);
    _countdown->addEventListener(CountdownEvent::COUNTDOWN_COMPLETE, this, &DigitalClockView::onCountdownComplete);
    // The new countdown has not ticked yet, so this shows "00 : 00 : 00 : 00" until the first
    // update, one interval later.
    _showCounter();
    if (auto clock = getChildByName(CLOCK_TEXT))
        clock->setVisible(true);
}

void DigitalClockView::_showCounter() {
    if (!_countdown)
        return;
    if (auto clock = child<rt::TextField>(CLOCK_TEXT))
        clock->setText(counterText(*_countdown));
}

void DigitalClockView::onCountdownUpdate(CountdownEvent&) { _showCounter(); }

void DigitalClockView::onCountdownComplete(CountdownEvent&) {
    removeTool(); // one completion only
    if (_onComplete) {
        auto hold = keepAlive(); // the operation may rebuild the page this panel sits on
        // The operation receives the member list by reference, so the panel has to outlive this
        // call.
        Completion run = _onComplete;
        run(_args);
    }
}

void DigitalClockView::removeTool() {
    if (!_countdown)
        return;
    // Only the listeners go. The countdown object stays until the next startTimer replaces it, so
    // countdown() still returns it and the clock keeps the text of its last update.
    _countdown->removeEventListener(CountdownEvent::COUNTDOWN_UPDATE, this, &DigitalClockView::onCountdownUpdate);
    _countdown->removeEventListener(CountdownEvent::COUNTDOWN_COMPLETE, this, &DigitalClockView::onCountdownComplete);
}

} // namespace fenmark
