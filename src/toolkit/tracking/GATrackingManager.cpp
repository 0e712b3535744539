/*
 * Queues analytics hits and sends them one at a time from a timer. trackPageView and trackEvent
 * fill the queue through enqueue, which starts the timer; each tick runs callTrack, which gets the
 * tracker, takes the oldest hit and puts it back in front if sending fails. No tracker is made
 * until setCodeAndSetStage has supplied an account, so earlier hits wait. Ten failed creations
 * stop the ticking until that method is called again.
 */
#include "toolkit/tracking/GATrackingManager.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Timer.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/tracking/GATracker.h"
#include "toolkit/utils/URLUtils.h"

#include <QRegularExpression>

namespace fenmark {

GATrackingManager::GATrackingManager(SingletonKey) {}

// The timer is shared and could outlive this object, so it is stopped rather than just released.
GATrackingManager::~GATrackingManager() {
    if (_trackingTimer)
        _trackingTimer->stop();
}

std::shared_ptr<GATrackingManager> GATrackingManager::getInstance() {
    return AppContext::current().single<GATrackingManager>(
        [] { return std::make_shared<GATrackingManager>(SingletonKey{}); });
}

// A null name stays null, which keeps an absent label distinct from an empty one. "home page?id=1"
// becomes "home_page_id_1".
QString GATrackingManager::sanitise(const QString& name) {
    if (name.isNull())
        return name;
    static const QRegularExpression other(QStringLiteral("[^a-zA-Z0-9/]+"));
    return QString(name).replace(other, QStringLiteral("_"));
}

void GATrackingManager::trace(const QString& line) const {
    if (_TRACE)
        rt::Platform::current().log().write(line);
}

bool GATrackingManager::timerRunning() const { return _trackingTimer && _trackingTimer->running(); }

void GATrackingManager::setCodeAndSetStage(const QString& code, rt::Stage* stage, const QString& base) {
    if (code != _trackingCode)
        _trackingInstance.reset(); // a tracker speaks for one account only
    _trackingCode = code;
    _stage = stage;
    _baseTrackingString = base;
    _parsed = true;
    // Restores the full ten attempts, which brings a queue that had given up back to life even
    // when the code is unchanged.
    _creationFailureCount = 1;
    // Hits left waiting by a queue that had given up go out now rather than with the next hit.
    if (!_trackArray.empty())
        goTimer();
    // Sent last, so listeners already see parsed() true and the new account in place.
    rt::Event e(EVENT_TRACKING_DATA_XML_PARSED);
    dispatchEvent(e);
}

void GATrackingManager::enqueue(TrackEntry entry) {
    _trackArray.push_back(std::move(entry));
    // With 300 hits waiting, the 301st pushes out the oldest. The overflow is logged once, until a
    // hit gets through and clears _dropLogged.
    while (int(_trackArray.size()) > _MAX_QUEUED) {
        _trackArray.pop_front();
        ++_droppedHits;
        if (!_dropLogged)
            trace(QStringLiteral("[TrackingManager] Queue full, dropping the oldest hits (%1 kept)").arg(_MAX_QUEUED));
        _dropLogged = true;
    }
    // After giving up, hits are still kept but wait for setCodeAndSetStage to restart the timer.
    if (!givenUp())
        goTimer();
}

void GATrackingManager::trackPageView(const QString& page) {
    const QString p = URLUtils::withoutSecrets(page);
    trace(QStringLiteral("[TrackingManager] Added page: ") + p);
    enqueue(TrackEntry{QStringLiteral("p"), p, {}, {}, {}});
}

void GATrackingManager::trackEvent(const QString& category, const QString& action, const QString& label) {
    const QString c = URLUtils::withoutSecrets(category);
    const QString a = URLUtils::withoutSecrets(action);
    const QString l = URLUtils::withoutSecrets(label);
    trace(QStringLiteral("[TrackingManager] Added event: ") + c + QLatin1Char(':') + a + QLatin1Char(':') +
          (l.isNull() ? QStringLiteral("null") : l));
    enqueue(TrackEntry{QStringLiteral("e"), {}, c, a, l});
}

void GATrackingManager::goTimer() {
    // The timer is made once and restarted later, so its listener is not added twice.
    if (_trackingTimer) {
        if (!_trackingTimer->running())
            _trackingTimer->start();
        return;
    }
    _trackingTimer = std::make_shared<rt::Timer>(_TIMER_DELAY);
    _trackingTimer->addEventListener(rt::TimerEvent::TIMER, this, &GATrackingManager::manageTrackingTimerEvent);
    _trackingTimer->start();
}

void GATrackingManager::manageTrackingTimerEvent(rt::TimerEvent&) {
    if (!givenUp())
        callTrack();
    // Checked again because callTrack may just have failed for the tenth time, taking the count
    // from 10 to 11.
    if (givenUp() && _trackingTimer)
        _trackingTimer->stop();
}

GATracker* GATrackingManager::tracker() {
    // Having no account yet is not a failed attempt, so waiting does not use up the ten tries.
    if (!_parsed)
        return nullptr;
    if (!_trackingInstance)
        createTrackingInstance();
    return _trackingInstance.get();
}

void GATrackingManager::createTrackingInstance() {
    if (_trackingInstance)
        return;
    if (!_parsed) {
        trace(QStringLiteral("[TrackingManager] Could not create tracking instance. The tracking code has not been "
                             "set. This is not counted as a failure."));
        return;
    }
    _trackingInstance = GATracker::create(_stage, _trackingCode);
    if (!_trackingInstance) {
        trace(QStringLiteral("[TrackingManager] Could not create tracking instance. Attempt %1 of %2")
                  .arg(_creationFailureCount)
                  .arg(_MAX_CREATION_ATTEMPTS));
        ++_creationFailureCount;
    }
}

void GATrackingManager::callTrack() {
    GATracker* t = tracker();
    if (!t)
        return;
    // An idle timer stops here; enqueue starts it again with the next hit.
    if (_trackArray.empty()) {
        if (_trackingTimer)
            _trackingTimer->stop();
        return;
    }
    TrackEntry entry = std::move(_trackArray.front());
    _trackArray.pop_front();
    const QString at = rt::Platform::current().scheduler().wallNow().toLocalTime().toString(Qt::TextDate);

    if (entry.type == QLatin1String("p")) {
        // The base is added at sending time, so hits queued before the account was set get it too.
        const QString name = sanitise(_baseTrackingString + entry.page);
        // A hit the transport did not take stays first in line for the next tick.
        if (!_DUMMY && !t->trackPageView(name)) {
            _trackArray.push_front(std::move(entry));
            return;
        }
        ++_tracksThisSession;
        _dropLogged = false;
        trace(QStringLiteral("[TrackingManager] tracking pageView: ") + name + QStringLiteral(", at:") + at +
              QStringLiteral(", tot: ") + QString::number(_tracksThisSession));
        goTimer();
    } else if (entry.type == QLatin1String("e")) {
        const QString category = sanitise(entry.category);
        const QString action = sanitise(entry.action);
        const QString label = sanitise(entry.label);
        if (!_DUMMY && !t->trackEvent(category, action, label)) {
            _trackArray.push_front(std::move(entry));
            return;
        }
        ++_tracksThisSession;
        _dropLogged = false;
        trace(QStringLiteral("[TrackingManager] tracking event: ") + category + QLatin1Char(':') + action +
              QLatin1Char(':') + (label.isNull() ? QStringLiteral("null") : label) + QStringLiteral(", at:") + at +
              QStringLiteral(", tot: ") + QString::number(_tracksThisSession));
        goTimer();
    } else {
        // The entry is already off the queue, so an unknown type is dropped, not retried.
        trace(QStringLiteral("[TrackingManager] Could not track - unknown tracking type: ") + entry.type);
    }
}

} // namespace fenmark
