/*
 * Describes how a reply should be made to misbehave, and converts that to and from text such as
 * "delay=200,status=503". The factory functions fill a fresh Fault without checking ranges, while
 * parse checks every number it reads. The delay stands apart from the kind, so it can go with any
 * of them. toString writes the syntax that parse reads.
 */
#include "feedserver/Fault.h"

#include <QStringList>

namespace feedserver {

Fault Fault::delay(int ms) {
    Fault f;
    f.delayMs = ms;
    return f;
}

Fault Fault::error(int status) {
    Fault f;
    f.kind = Kind::Status;
    f.status = status;
    return f;
}

// Meant for kinds without numbers: Status or Trickle made this way keep the default values of
// their fields.
Fault Fault::of(Kind kind) {
    Fault f;
    f.kind = kind;
    return f;
}

Fault Fault::trickle(int bytes, int intervalMs) {
    Fault f;
    f.kind = Kind::Trickle;
    f.trickleBytes = bytes;
    f.trickleIntervalMs = intervalMs;
    return f;
}

namespace {

bool readInt(const QString& text, int min, int max, int* out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    // toInt fails on empty text, so "delay" without a value is refused. On failure *out keeps its
    // old value.
    if (!ok || v < min || v > max)
        return false;
    *out = v;
    return true;
}

}  // namespace

std::optional<Fault> Fault::parse(const QString& text) {
    Fault f;
    // Empty parts are dropped, so "reset," reads as "reset", while "" or "," leaves no items and
    // is refused.
    const QStringList items = text.split(u',', Qt::SkipEmptyParts);
    if (items.isEmpty())
        return std::nullopt;
    bool kindSet = false;
    // Accepts one kind per text; even "none,reset" or "reset,reset" fails. A repeated delay is
    // allowed and the last one wins.
    auto setKind = [&](Kind k) {
        if (kindSet)
            return false;
        kindSet = true;
        f.kind = k;
        return true;
    };
    for (const QString& raw : items) {
        const QString item = raw.trimmed().toLower();
        const QString name = item.section(u'=', 0, 0);
        // Takes everything after the first '=', so "status=500=1" yields "500=1" and fails as a
        // number.
        const QString value = item.section(u'=', 1);
        const bool hasValue = item.contains(u'=');
        if (name == u"none" && !hasValue) {
            if (!setKind(Kind::None))
                return std::nullopt;
        } else if (name == u"delay") {
            if (!readInt(value, 0, 600000, &f.delayMs))
                return std::nullopt;
        } else if (name == u"status") {
            if (!readInt(value, 100, 599, &f.status) || !setKind(Kind::Status))
                return std::nullopt;
        } else if (name == u"truncate" && !hasValue) {
            if (!setKind(Kind::Truncate))
                return std::nullopt;
        } else if (name == u"malformed" && !hasValue) {
            if (!setKind(Kind::Malformed))
                return std::nullopt;
        } else if (name == u"empty" && !hasValue) {
            if (!setKind(Kind::Empty))
                return std::nullopt;
        } else if (name == u"reset" && !hasValue) {
            if (!setKind(Kind::Reset))
                return std::nullopt;
        } else if (name == u"trickle") {
            if (!setKind(Kind::Trickle))
                return std::nullopt;
            // A bare "trickle" keeps the default pace, but "trickle=" is refused because its value
            // has no two parts.
            if (hasValue) {
                const QStringList parts = value.split(u'/');
                if (parts.size() != 2 || !readInt(parts[0], 1, 1 << 20, &f.trickleBytes) ||
                    !readInt(parts[1], 1, 60000, &f.trickleIntervalMs))
                    return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return f;
}

QString Fault::toString() const {
    QStringList items;
    // A zero delay is left out, so with no kind set the result is "none".
    if (delayMs > 0)
        items << QStringLiteral("delay=%1").arg(delayMs);
    switch (kind) {
    case Kind::None: break;
    case Kind::Status: items << QStringLiteral("status=%1").arg(status); break;
    case Kind::Truncate: items << QStringLiteral("truncate"); break;
    case Kind::Malformed: items << QStringLiteral("malformed"); break;
    case Kind::Empty: items << QStringLiteral("empty"); break;
    case Kind::Reset: items << QStringLiteral("reset"); break;
    case Kind::Trickle:
        items << QStringLiteral("trickle=%1/%2").arg(trickleBytes).arg(trickleIntervalMs);
        break;
    }
    return items.isEmpty() ? QStringLiteral("none") : items.join(u',');
}

}  // namespace feedserver
