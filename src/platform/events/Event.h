/*
 * Defines the event objects that an EventDispatcher hands to its listeners: a base with the type,
 * the bubbling flag and the state of the journey, and subclasses that add data. The dispatcher, as
 * a friend, writes that state; handlers read it and can ask for a stop. Types are compared by
 * string value, so the text of a constant is what ties sender to listener. One object travels the
 * whole path by reference, so later handlers see what earlier ones changed in it.
 */
#pragma once
#include <QString>

namespace rt {

class EventDispatcher;

class Event {
public:
    static inline const QString ADDED = QStringLiteral("added");
    static inline const QString REMOVED = QStringLiteral("removed");
    static inline const QString ADDED_TO_STAGE = QStringLiteral("addedToStage");
    static inline const QString REMOVED_FROM_STAGE = QStringLiteral("removedFromStage");
    static inline const QString ENTER_FRAME = QStringLiteral("enterFrame");
    static inline const QString COMPLETE = QStringLiteral("complete");
    static inline const QString OPEN = QStringLiteral("open");
    static inline const QString CHANGE = QStringLiteral("change");
    static inline const QString RESIZE = QStringLiteral("resize");
    static inline const QString CLOSE = QStringLiteral("close");

    // NONE holds before and after a dispatch; the dispatcher sets the others in ascending order.
    enum Phase { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

    explicit Event(QString type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    // Being virtual, it also makes the class polymorphic, which the dynamic_cast in typed
    // listeners needs.
    virtual ~Event() = default;

    const QString& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    Phase eventPhase() const { return phase_; }

    // The current dispatcher's remaining listeners still run; the event goes no further after
    // them.
    void stopPropagation() { stopped_ = true; }
    // Also skips the current dispatcher's remaining listeners. A new dispatch clears both flags,
    // so an event can be sent again.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }

private:
    friend class EventDispatcher;
    QString type_;
    bool bubbles_;
    // Not owned. It stays set after the dispatch, whereas currentTarget_ returns to null.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    Phase phase_ = NONE;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

// Events that carry a text: errors, status reports, key/value data.
class DataEvent : public Event {
public:
    static inline const QString IO_ERROR = QStringLiteral("ioError");
    static inline const QString SECURITY_ERROR = QStringLiteral("securityError");
    static inline const QString STATUS = QStringLiteral("status");
    DataEvent(QString type, QString text, bool bubbles = false) : Event(std::move(type), bubbles), text(std::move(text)) {}
    QString text;
    int code = 0;
};

class ProgressEvent : public Event {
public:
    static inline const QString PROGRESS = QStringLiteral("progress");
    // Does not bubble, so ancestors receive it only through capture listeners.
    ProgressEvent(QString type, qint64 loaded, qint64 total) : Event(std::move(type)), bytesLoaded(loaded), bytesTotal(total) {}
    qint64 bytesLoaded;
    qint64 bytesTotal;
};

class MouseEvent : public Event {
public:
    static inline const QString MOUSE_DOWN = QStringLiteral("mouseDown");
    static inline const QString MOUSE_UP = QStringLiteral("mouseUp");
    static inline const QString MOUSE_MOVE = QStringLiteral("mouseMove");
    static inline const QString CLICK = QStringLiteral("click");
    static inline const QString ROLL_OVER = QStringLiteral("rollOver");
    static inline const QString ROLL_OUT = QStringLiteral("rollOut");
    static inline const QString MOUSE_OVER = QStringLiteral("mouseOver");
    static inline const QString MOUSE_OUT = QStringLiteral("mouseOut");

    MouseEvent(QString type, bool bubbles, double stageX, double stageY)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}
    double stageX;
    double stageY;
    double localX = 0; // in the current target's coordinates, set as the event travels
    double localY = 0;
};

class KeyboardEvent : public Event {
public:
    static inline const QString KEY_DOWN = QStringLiteral("keyDown");
    static inline const QString KEY_UP = QStringLiteral("keyUp");
    // Bubbles, so an ancestor can handle keys for its descendants.
    KeyboardEvent(QString type, int keyCode) : Event(std::move(type), true), keyCode(keyCode) {}
    int keyCode;
};

// Adds no data; the separate type is what a listener taking TimerEvent& is matched against.
class TimerEvent : public Event {
public:
    static inline const QString TIMER = QStringLiteral("timer");
    static inline const QString TIMER_COMPLETE = QStringLiteral("timerComplete");
    using Event::Event;
};

} // namespace rt
