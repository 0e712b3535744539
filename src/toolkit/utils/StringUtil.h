#pragma once
#include <QString>
#include <QStringList>

namespace fenmark {

// Text operations of the toolkit. Lengths and positions count UTF-16 code units; white space is
// the regular-expression white-space class (ASCII spaces plus the Unicode space characters); a
// word character is A-Z, a-z, 0-9 or '_'. A null QString stands for an absent text.
class StringUtil {
public:
    StringUtil() = delete;

    static QString afterFirst(const QString& text, const QString& separator);
    static QString afterLast(const QString& text, const QString& separator);
    static QString beforeFirst(const QString& text, const QString& separator);
    static QString beforeLast(const QString& text, const QString& separator);
    static QString between(const QString& text, const QString& start, const QString& end);
    static bool beginsWith(const QString& text, const QString& prefix);
    static bool endsWith(const QString& text, const QString& suffix);
    static bool contains(const QString& text, const QString& part);
    static int countOf(const QString& text, const QString& part, bool caseSensitive = true);
    static QString remove(const QString& text, const QString& part, bool caseSensitive = true);
    // The pattern is a regular expression matched ignoring case; "$&", "$1".."$99", "$$", "$`" and
    // "$'" in the replacement insert the match, a group, a dollar sign, the text before or after.
    // An invalid pattern leaves the text unchanged.
    static QString replace(const QString& text, const QString& pattern, const QString& replacement);
    static QString capitalize(const QString& text, bool eachWord = false);
    static QString properCase(const QString& text);
    static QString swapCase(const QString& text);
    static QString trim(const QString& text);
    static QString trimLeft(const QString& text);
    static QString trimRight(const QString& text);
    static QString removeExtraWhitespace(const QString& text);
    static bool hasText(const QString& text);
    static bool isEmpty(const QString& text);
    static bool isNumeric(const QString& text);
    static QString padLeft(const QString& text, const QString& pad, int length);
    static QString padRight(const QString& text, const QString& pad, int length);
    static QString quote(const QString& text);
    static QString reverse(const QString& text);
    static QString reverseWords(const QString& text);
    static QString stripTags(const QString& text);
    static int wordCount(const QString& text);
    static int editDistance(const QString& a, const QString& b);
    static double similarity(const QString& a, const QString& b);
    // The length is unsigned: one shorter than the suffix wraps and leaves the text unchanged.
    static QString truncate(const QString& text, quint32 length, const QString& suffix = QStringLiteral("..."));
    static QStringList block(const QString& text, int size, const QString& delimiter = QStringLiteral("."));

    // The first length code units, carried on to the end of the character the cut falls in (both
    // halves of a surrogate pair, a letter with its combining marks), so no character is split.
    static QString leftCharacters(const QString& text, qsizetype length);

    // Helpers shared with the other utilities.
    static bool isWhiteSpace(QChar c);
    static bool isWordChar(QChar c);
    // The search text as a pattern: ] [ { } ( ) * + ? . and backslash are escaped; ^ $ | are not.
    static QString escapePattern(const QString& text);
};

} // namespace fenmark
