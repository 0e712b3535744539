/*
 * Carries one status report as an event with two levels of naming: the event type picks the
 * channel a listener subscribes to, and the code says what happened. The codes are plain strings
 * compared exactly, case included, and their prefix tells a connection report from a stream
 * report. The constants are inline, so every source file that includes them shares one copy.
 */
#pragma once
#include "platform/events/Event.h"

#include <QString>

namespace rt {

// A status report of a CDN connection or stream: the server's (or the client's own) code, as the
// streaming runtime names them. Net status uses NET_STATUS, play status PLAY_STATUS.
class NetStatusEvent : public Event {
public:
    // These two are event types, passed as the first constructor argument; the constants after
    // them are codes and belong in the second.
    static inline const QString NET_STATUS = QStringLiteral("netStatus");
    static inline const QString PLAY_STATUS = QStringLiteral("playStatus");

    // Connection codes.
    static inline const QString CONNECT_SUCCESS = QStringLiteral("NetConnection.Connect.Success");
    static inline const QString CONNECT_REJECTED = QStringLiteral("NetConnection.Connect.Rejected");
    static inline const QString CONNECT_FAILED = QStringLiteral("NetConnection.Connect.Failed");
    static inline const QString CONNECT_CLOSED = QStringLiteral("NetConnection.Connect.Closed");
    static inline const QString CONNECT_IDLE_TIMEOUT = QStringLiteral("NetConnection.Connect.IdleTimeOut");
    // Stream codes.
    static inline const QString PLAY_START = QStringLiteral("NetStream.Play.Start");
    static inline const QString PLAY_STOP = QStringLiteral("NetStream.Play.Stop");
    static inline const QString PLAY_RESET = QStringLiteral("NetStream.Play.Reset");
    static inline const QString PLAY_FAILED = QStringLiteral("NetStream.Play.Failed");
    static inline const QString PLAY_STREAM_NOT_FOUND = QStringLiteral("NetStream.Play.StreamNotFound");
    static inline const QString PLAY_TRANSITION = QStringLiteral("NetStream.Play.Transition");
    static inline const QString PLAY_TRANSITION_COMPLETE = QStringLiteral("NetStream.Play.TransitionComplete");
    static inline const QString PLAY_COMPLETE = QStringLiteral("NetStream.Play.Complete");
    static inline const QString BUFFER_FULL = QStringLiteral("NetStream.Buffer.Full");
    static inline const QString BUFFER_EMPTY = QStringLiteral("NetStream.Buffer.Empty");
    static inline const QString BUFFER_FLUSH = QStringLiteral("NetStream.Buffer.Flush");
    static inline const QString PAUSE_NOTIFY = QStringLiteral("NetStream.Pause.Notify");
    static inline const QString UNPAUSE_NOTIFY = QStringLiteral("NetStream.Unpause.Notify");
    static inline const QString SEEK_NOTIFY = QStringLiteral("NetStream.Seek.Notify");
    static inline const QString SEEK_FAILED = QStringLiteral("NetStream.Seek.Failed");

    // The level is not derived from the code: NetStatusEvent(NET_STATUS, CONNECT_FAILED) still has
    // level "status", so a sender reporting a failure passes "error" itself. The strings are taken
    // by value and moved, and the initialisers read the parameters, not the members of the same
    // name.
    NetStatusEvent(QString type, QString code, QString level = QStringLiteral("status"), QString description = {})
        : Event(std::move(type)), code(std::move(code)), level(std::move(level)), description(std::move(description)) {}

    // Not checked against the constants, so a code that is not listed here is carried unchanged
    // and listeners need a path for unknown ones.
    QString code;
    QString level; // "status" or "error"
    QString description;
};

} // namespace rt
