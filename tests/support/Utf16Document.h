#pragma once
#include <QByteArray>
#include <QString>

// A document's text as UTF-16 little-endian bytes after their byte-order mark, as a feed in that
// encoding arrives.
inline QByteArray utf16Document(const QString& text) {
    QByteArray bytes("\xff\xfe");
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}
