/*
 * Turns a Range header and a body size into a whole, partial or unsatisfiable result. parse starts
 * from the whole body and returns that when it can't read the text, so a malformed header is not
 * an error. contentRange formats the bounds that parse stored.
 */
#include "feedserver/ByteRange.h"

#include <limits>

namespace feedserver {

namespace {

// Digits only (no sign, no blanks inside); false for an empty text or one that overflows.
bool readNumber(const QByteArray& text, qint64* out) {
    // Eighteen digits always fit in a qint64, so the sum below can't overflow. Leading zeros count
    // towards the limit.
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    *out = value;
    return true;
}

}  // namespace

ByteRange ByteRange::parse(const QByteArray& header, qint64 size) {
    ByteRange r;
    r._size = size;
    r._last = size - 1;
    const QByteArray h = header.trimmed();
    if (!h.startsWith("bytes="))
        return r;
    const QByteArray spec = h.mid(6).trimmed();
    // Several ranges would need a multipart answer; the whole body is as correct.
    if (spec.contains(','))
        return r;
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return r;
    const QByteArray from = spec.left(dash).trimmed();
    const QByteArray to = spec.mid(dash + 1).trimmed();
    qint64 first = 0, last = 0;
    if (from.isEmpty()) {
        // The last N bytes.
        if (!readNumber(to, &last))
            return r;
        // "bytes=-0" asks for nothing, and an empty body has no last bytes to give.
        if (last == 0 || size == 0) {
            r._kind = Kind::Unsatisfiable;
            return r;
        }
        r._kind = Kind::Partial;
        // Of 1000 bytes, "-200" gives 800 to 999, and "-5000" is cut to start at 0.
        r._first = qMax<qint64>(0, size - last);
        return r;
    }
    if (!readNumber(from, &first))
        return r;
    if (to.isEmpty())
        last = std::numeric_limits<qint64>::max();
    else if (!readNumber(to, &last) || last < first)
        return r;
    if (first >= size) {
        r._kind = Kind::Unsatisfiable;
        return r;
    }
    r._kind = Kind::Partial;
    r._first = first;
    // "900-2000" of 1000 bytes ends at 999; an open end is cut the same way.
    r._last = qMin(last, size - 1);
    return r;
}

QByteArray ByteRange::contentRange() const {
    if (_kind == Kind::Unsatisfiable)
        return "bytes */" + QByteArray::number(_size);
    return "bytes " + QByteArray::number(_first) + '-' + QByteArray::number(_last) + '/' +
           QByteArray::number(_size);
}

}  // namespace feedserver
