#include "app/data/RecordText.h"

#include "app/feeds/FeedLimits.h"

#include <QtEndian>
#include <algorithm>
#include <bit>

namespace fenmark {

namespace {

// A name of at most this many bytes has at most as many UTF-16 units, so it is never cut.
constexpr qsizetype UNCUT = FeedLimits::NAME_LIMIT;

int sign(int c) { return (c > 0) - (c < 0); }

quint64 packed(QStringView s) {
    quint64 p = 0;
    for (qsizetype u = 0; u < 4; ++u)
        p = (p << 16) | (u < s.size() ? quint64(s[u].unicode()) : 0);
    return p;
}

} // namespace

QString RecordText::decoded() const {
    if (!isName())
        return QString::fromUtf8(utf8());
    if (nameBytes() <= UNCUT)
        return QString::fromUtf8(utf8(), nameBytes());
    // Only the head decides the cut: enough bytes for NAME_LIMIT + 2 whole characters (at most
    // four bytes each) and the sequence the last byte may begin, so a huge name costs no more.
    const qsizetype head = std::min(nameBytes(), 4 * (FeedLimits::NAME_LIMIT + 2) + 3);
    return FeedLimits::name(QString::fromUtf8(utf8(), head));
}

int RecordText::compare(const RecordText& a, const RecordText& b) {
    if (a.isName() && b.isName() && a.nameBytes() <= UNCUT && b.nameBytes() <= UNCUT) {
        // Names neither of which is cut, found equal eight bytes at a time up to the shorter's end.
        const char* x = a.utf8();
        const char* y = b.utf8();
        const qsizetype n = std::min(a.nameBytes(), b.nameBytes());
        auto differing = [x, y](qsizetype at) {
            return qFromLittleEndian<quint64>(x + at) ^ qFromLittleEndian<quint64>(y + at);
        };
        qsizetype d = 0;
        quint64 diff = 0;
        for (; d + 8 <= n; d += 8)
            if ((diff = differing(d)) != 0)
                break;
        if (diff != 0) {
            d += std::countr_zero(diff) / 8;
        } else if (d < n && n >= 8) {
            // The last eight bytes, overlapping those found equal: no byte-by-byte tail.
            diff = differing(n - 8);
            d = diff != 0 ? n - 8 + std::countr_zero(diff) / 8 : n;
        } else {
            while (d < n && x[d] == y[d])
                ++d;
        }
        // d: the first byte that differs, or the shorter name's end. Equal bytes up to an ASCII
        // one decode alike; ASCII bytes (and the end) then order as their UTF-16 units.
        const uchar cx = uchar(x[d]), cy = uchar(y[d]);
        if ((d == 0 || uchar(x[d - 1]) < 0x80) && cx < 0x80 && cy < 0x80)
            return cx < cy ? -1 : cx > cy ? 1 : 0;
    }
    const QString sa = a.size_ < 0 ? a.decoded() : QString();
    const QString sb = b.size_ < 0 ? b.decoded() : QString();
    const QStringView va = a.size_ < 0 ? QStringView(sa) : a.view();
    const QStringView vb = b.size_ < 0 ? QStringView(sb) : b.view();
    return sign(va.compare(vb, Qt::CaseSensitive));
}

quint64 RecordText::leadingUnits() const {
    if (size_ >= 0)
        return packed(view());
    if (isName() && nameBytes() <= UNCUT) {
        const auto* s = reinterpret_cast<const uchar*>(utf8());
        if (nameBytes() >= 4) {
            // Four ASCII bytes are the four units, read at once.
            const quint32 w = qFromLittleEndian<quint32>(s);
            if ((w & 0x80808080u) == 0)
                return quint64(w & 0xFF) << 48 | quint64((w >> 8) & 0xFF) << 32 |
                       quint64((w >> 16) & 0xFF) << 16 | quint64(w >> 24);
        }
        quint64 p = 0;
        bool ended = false;
        qsizetype u = 0;
        for (; u < 4; ++u) {
            const uchar c = ended ? 0 : s[u]; // nothing is read past the end
            if (c >= 0x80)
                break;
            ended = c == 0;
            p = (p << 16) | c;
        }
        if (u == 4)
            return p;
    }
    return packed(decoded());
}

} // namespace fenmark
