#pragma once

#include <QString>
#include <optional>

namespace feedserver {

// What the server does wrong on purpose for one path, so that clients can be tested against
// a peer that misbehaves. A delay may come with any other kind.
struct Fault {
    enum class Kind {
        None,       // answer normally (after the delay, if any)
        Status,     // answer with `status` and a short text body
        Truncate,   // announce the full length, send half the body, close the connection
        Malformed,  // a complete 200 answer whose XML is cut short and so not well-formed
        Empty,      // a 200 answer with an empty body
        Reset,      // drop the connection with a TCP reset, no answer at all
        Trickle,    // the whole answer, `trickleBytes` every `trickleIntervalMs`
    };

    Kind kind = Kind::None;
    int delayMs = 0;
    int status = 500;
    int trickleBytes = 16;
    int trickleIntervalMs = 50;

    bool isNone() const { return kind == Kind::None && delayMs <= 0; }

    static Fault delay(int ms);
    static Fault error(int status);
    static Fault of(Kind kind);
    static Fault trickle(int bytes, int intervalMs);

    // Comma-separated items: "delay=MS", "status=CODE", "truncate", "malformed", "empty",
    // "reset", "trickle" or "trickle=BYTES/MS", "none". Gives nothing when the text is not
    // understood, or names two kinds.
    static std::optional<Fault> parse(const QString& text);
    QString toString() const;
};

}  // namespace feedserver
