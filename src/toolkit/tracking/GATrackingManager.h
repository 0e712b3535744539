#pragma once
#include "platform/events/EventDispatcher.h"

#include <QString>
#include <deque>
#include <memory>

namespace rt {
class Stage;
class Timer;
class TimerEvent;
} // namespace rt

namespace fenmark {

class GATracker;

// The web-analytics queue. Page views and events may be queued at any time, even before the
// account is known; a 500 ms timer hands one hit per tick to the tracker, which is made on the
// first tick after the account has been set, with a bounded number of attempts.
class GATrackingManager : public rt::EventDispatcher {
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    static inline const QString EVENT_TRACKING_DATA_XML_PARSED = QStringLiteral("eventTrackingDataXmlParsed");
    static constexpr int _TIMER_DELAY = 500;
    static constexpr bool _TRACE = true;
    static constexpr bool _DUMMY = false;
    static constexpr unsigned _MAX_CREATION_ATTEMPTS = 10;
    // Hits kept while nothing can be sent (no account, tracker given up); the oldest go first.
    static constexpr int _MAX_QUEUED = 300;

    struct TrackEntry {
        QString type; // "p" page view, "e" event
        QString page;
        QString category;
        QString action;
        QString label; // null: absent
    };

    // Only getInstance can make the key, so no second queue can be built.
    explicit GATrackingManager(SingletonKey);
    ~GATrackingManager() override;
    static std::shared_ptr<GATrackingManager> getInstance();

    bool parsed() const { return _parsed; }
    void setCodeAndSetStage(const QString& code, rt::Stage* stage, const QString& baseTrackingString = {});
    void trackPageView(const QString& page);
    void trackEvent(const QString& category, const QString& action, const QString& label = {});

    // Every run of characters other than ASCII letters, digits and "/" becomes one "_".
    static QString sanitise(const QString& name);

    // For inspection.
    const std::deque<TrackEntry>& queue() const { return _trackArray; }
    int tracksThisSession() const { return _tracksThisSession; }
    int droppedHits() const { return _droppedHits; }
    bool givenUp() const { return _creationFailureCount > _MAX_CREATION_ATTEMPTS; }
    bool timerRunning() const;

protected:
    void callTrack();
    void createTrackingInstance();
    void goTimer();
    GATracker* tracker();
    void manageTrackingTimerEvent(rt::TimerEvent& e);

private:
    void enqueue(TrackEntry entry);
    void trace(const QString& line) const;

    std::unique_ptr<GATracker> _trackingInstance;
    std::shared_ptr<rt::Timer> _trackingTimer;
    bool _parsed = false;
    rt::Stage* _stage = nullptr;
    QString _baseTrackingString;
    unsigned _creationFailureCount = 1;
    QString _trackingCode;
    std::deque<TrackEntry> _trackArray;
    int _tracksThisSession = 0;
    int _droppedHits = 0;
    bool _dropLogged = false;
};

} // namespace fenmark
