#pragma once
#include <QList>
#include <QString>

namespace fenmark {

// What a feed may make the app hold and lay out. Feed text is cut before it reaches a text field,
// so no publication can stall a frame; lists are cut before screens build their rows.
struct FeedLimits {
    // UTF-16 code units, the ellipsis included.
    static constexpr qsizetype NAME_LIMIT = 100;    // player, country, course and video names; short labels
    static constexpr qsizetype TITLE_LIMIT = 300;   // headlines, bulletin lines, forecasts, video titles
    static constexpr qsizetype BODY_LIMIT = 20000;  // article and summary bodies
    // Rows per list: a field of 156 players, a day of tee times, a season of news fit with room to spare.
    static constexpr qsizetype ROWS_LIMIT = 500;
    // Bytes per feed document; a longer answer is refused as a failed load.
    static constexpr qint64 DOCUMENT_LIMIT = 2 * 1024 * 1024;

    static QString name(const QString& s) { return capped(s, NAME_LIMIT); }
    static QString title(const QString& s) { return capped(s, TITLE_LIMIT); }
    static QString body(const QString& s) { return capped(s, BODY_LIMIT); }

    // The text when it fits; otherwise its first whole characters (never half a surrogate pair or a
    // mark without its base) and "…", `limit` code units in all.
    static QString capped(const QString& s, qsizetype limit);

    // The first ROWS_LIMIT entries, in document order; true when some were dropped.
    template <typename List> static bool capRows(List& rows) {
        if (rows.size() <= ROWS_LIMIT)
            return false;
        rows.resize(ROWS_LIMIT);
        return true;
    }
};

} // namespace fenmark
