#pragma once

#include <QByteArray>

namespace feedserver {

// One byte range of an HTTP Range header, worked out against a body of a known size. Players
// ask for `bytes=A-`, `bytes=A-B` or `bytes=-N` and seek by asking again from elsewhere.
class ByteRange {
public:
    enum class Kind {
        Whole,          // no Range, or one the server may ignore (not bytes, several ranges, A > B): 200
        Partial,        // [first, last] within the body: 206
        Unsatisfiable,  // starts at or after the end of the body: 416
    };

    static ByteRange parse(const QByteArray& header, qint64 size);

    Kind kind() const { return _kind; }
    qint64 first() const { return _first; }
    qint64 last() const { return _last; }
    qint64 length() const { return _last - _first + 1; }
    // The Content-Range value: "bytes A-B/SIZE", or "bytes */SIZE" when unsatisfiable.
    QByteArray contentRange() const;

private:
    Kind _kind = Kind::Whole;
    qint64 _first = 0;
    qint64 _last = -1;
    qint64 _size = 0;
};

}  // namespace feedserver
