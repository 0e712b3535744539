/*
 * Small helpers that bring feed strings into the form the app uses: a null string made empty, and
 * percent escapes turned into characters. Each escape yields one UTF-16 unit, with no UTF-8
 * decoding across neighbours.
 */
#pragma once
#include <QString>

namespace fenmark::feedtext {

// Absent feed text reads as empty.
inline QString orEmpty(const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; }

inline int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// "%XX" and "%uXXXX" (either case of u) decoded to the code unit they name; anything else stays
// as written.
inline QString urlUnescape(const QString& in) {
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] == QLatin1Char('%')) {
            if (i + 5 < n && (in[i + 1] == QLatin1Char('u') || in[i + 1] == QLatin1Char('U'))) {
                int v = 0;
                bool ok = true;
                for (int k = 2; k <= 5 && ok; ++k) {
                    const int h = hexValue(in[i + k]);
                    ok = h >= 0;
                    // A bad digit adds -1 here, but ok is then false, so the loop ends and v is
                    // not used.
                    v = v * 16 + h;
                }
                if (ok) {
                    out += QChar(char16_t(v));
                    i += 5;
                    continue;
                }
            }
            if (i + 2 < n) {
                const int a = hexValue(in[i + 1]), b = hexValue(in[i + 2]);
                if (a >= 0 && b >= 0) {
                    out += QChar(char16_t(a * 16 + b));
                    i += 2;
                    continue;
                }
            }
        }
        // After a failed escape only the "%" is copied, and the scan resumes right behind it:
        // "%%41" gives "%A".
        out += in[i];
    }
    return out;
}

} // namespace fenmark::feedtext
