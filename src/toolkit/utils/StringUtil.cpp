/*
 * Searches, cuts, pads, re-cases and compares strings, returning new values and leaving the
 * caller's text alone. The private helpers at the top serve the public methods: wordAt and
 * boundaryAt give the word tests behind the case and count methods, and replaceAll does the work
 * for remove, replace and stripTags. Words consist of ASCII letters, digits and underscore, so an
 * accented letter ends a word. Many methods turn null text into an empty, non-null string.
 */
#include "toolkit/utils/StringUtil.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace fenmark {

namespace {

// Positions outside the text count as non-word, so callers can test i - 1 at the start and i + 1
// at the end without a range check.
bool wordAt(const QString& s, qsizetype i) {
    return i >= 0 && i < s.size() && StringUtil::isWordChar(s.at(i));
}

bool boundaryAt(const QString& s, qsizetype i) {
    return wordAt(s, i - 1) != wordAt(s, i);
}

QRegularExpression literal(const QString& part, bool caseSensitive) {
    return QRegularExpression(StringUtil::escapePattern(part),
                              caseSensitive ? QRegularExpression::NoPatternOption
                                            : QRegularExpression::CaseInsensitiveOption);
}

// Expands a replacement text the way regular-expression replacement does.
QString expand(const QString& replacement, const QRegularExpressionMatch& m, const QString& subject) {
    QString out;
    const int groups = m.regularExpression().captureCount();
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c != QLatin1Char('$') || i + 1 >= replacement.size()) {
            out += c;
            continue;
        }
        const QChar n = replacement.at(i + 1);
        if (n == QLatin1Char('$')) {
            out += QLatin1Char('$');
            ++i;
        } else if (n == QLatin1Char('&')) {
            out += m.captured(0);
            ++i;
        } else if (n == QLatin1Char('`')) {
            out += subject.left(m.capturedStart(0));
            ++i;
        } else if (n == QLatin1Char('\'')) {
            out += subject.mid(m.capturedEnd(0));
            ++i;
        } else if (n.isDigit() && n.unicode() < 128) {
            int one = n.digitValue();
            int two = -1;
            // Two digits win when that group exists; otherwise one digit is tried. With one group,
            // "$12" gives group 1 followed by "2", "$01" gives group 1, and "$0" or "$5" stays as
            // written.
            if (i + 2 < replacement.size() && replacement.at(i + 2).unicode() < 128 && replacement.at(i + 2).isDigit())
                two = one * 10 + replacement.at(i + 2).digitValue();
            if (two >= 1 && two <= groups) {
                out += m.captured(two);
                i += 2;
            } else if (one >= 1 && one <= groups) {
                out += m.captured(one);
                i += 1;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Copies the gaps between matches and puts the replacement in place of each match, so inserted
// text is not searched again. An invalid pattern returns the text unchanged. With expandRefs false
// the replacement goes in as it is, "$" included.
QString replaceAll(const QString& text, const QRegularExpression& re, const QString& replacement, bool expandRefs) {
    if (!re.isValid())
        return text;
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        out += expandRefs ? expand(replacement, m, text) : replacement;
        last = m.capturedEnd(0);
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

// A fixed set that differs from QChar::isSpace: U+FEFF counts here and U+0085 does not.
bool StringUtil::isWhiteSpace(QChar c) {
    const char16_t u = c.unicode();
    switch (u) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return u >= 0x2000 && u <= 0x200A;
    }
}

bool StringUtil::isWordChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

QString StringUtil::escapePattern(const QString& text) {
    static const QString special = QStringLiteral("][{}()*+?.\\");
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// An empty separator is found at 0, so the whole text comes back. A separator that is not found
// gives an empty string, not the text. For "k=v=w" and "=" this returns "v=w", while afterLast
// returns "w".
QString StringUtil::afterFirst(const QString& text, const QString& separator) {
    if (text.isNull())
        return QString("");
    const qsizetype i = text.indexOf(separator);
    return i < 0 ? QString("") : text.mid(i + separator.size());
}

QString StringUtil::afterLast(const QString& text, const QString& separator) {
    if (text.isNull() || separator.isEmpty())
        return QString("");
    const qsizetype i = text.lastIndexOf(separator);
    return i < 0 ? QString("") : text.mid(i + separator.size());
}

QString StringUtil::beforeFirst(const QString& text, const QString& separator) {
    if (text.isNull())
        return QString("");
    const qsizetype i = text.indexOf(separator);
    return i < 0 ? QString("") : text.left(i);
}

QString StringUtil::beforeLast(const QString& text, const QString& separator) {
    if (text.isNull())
        return QString("");
    // An empty separator counts as lying at the end, so the whole text is kept; afterLast returns
    // an empty string for the same input.
    if (separator.isEmpty())
        return text;
    const qsizetype i = text.lastIndexOf(separator);
    return i < 0 ? QString("") : text.left(i);
}

QString StringUtil::between(const QString& text, const QString& start, const QString& end) {
    if (text.isNull())
        return QString("");
    const qsizetype s = text.indexOf(start);
    if (s < 0)
        return QString("");
    const qsizetype from = s + start.size();
    const qsizetype e = text.indexOf(end, from);
    return e < 0 ? QString("") : text.mid(from, e - from);
}

bool StringUtil::beginsWith(const QString& text, const QString& prefix) {
    return !text.isNull() && text.startsWith(prefix);
}

bool StringUtil::endsWith(const QString& text, const QString& suffix) {
    return suffix.size() <= text.size() && text.endsWith(suffix);
}

bool StringUtil::contains(const QString& text, const QString& part) {
    return !text.isNull() && text.contains(part);
}

// Counts matches that do not overlap: "aa" occurs once in "aaa". An empty part matches at each
// position, so "abc" gives 4.
int StringUtil::countOf(const QString& text, const QString& part, bool caseSensitive) {
    if (text.isNull())
        return 0;
    const QRegularExpression re = literal(part, caseSensitive);
    if (!re.isValid())
        return 0;
    int n = 0;
    for (auto it = re.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

QString StringUtil::remove(const QString& text, const QString& part, bool caseSensitive) {
    if (text.isNull())
        return QString("");
    return replaceAll(text, literal(part, caseSensitive), QString(), false);
}

// Here pattern is a regular expression, matched without regard to case, and the replacement may
// refer to groups: "(\w+) (\w+)" with "$2 $1" turns "red fox" into "fox red".
QString StringUtil::replace(const QString& text, const QString& pattern, const QString& replacement) {
    return replaceAll(text, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), replacement,
                      true);
}

// Leading white space is dropped in both modes. With eachWord, the character after each word
// boundary is raised, so "one-way trip" becomes "One-Way Trip"; without it, only a first ASCII
// word character is.
QString StringUtil::capitalize(const QString& text, bool eachWord) {
    if (text.isNull())
        return QString("");
    QString s = trimLeft(text);
    if (s.isEmpty())
        return s;
    if (!eachWord) {
        if (isWordChar(s.at(0)))
            s[0] = s.at(0).toUpper();
        return s;
    }
    s[0] = s.at(0).toUpper();
    // Each match is one character after a boundary; the scan resumes after it.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (boundaryAt(s, i))
            s[i] = s.at(i).toUpper();
    }
    return s;
}

QString StringUtil::properCase(const QString& text) {
    if (text.isNull())
        return QString("");
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        s += c.toLower();
    // The first sentence starts at the first word start; its first character is a word character.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (wordAt(s, i) && !wordAt(s, i - 1)) {
            s[i] = s.at(i).toUpper();
            break;
        }
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('i') && !wordAt(s, i - 1) && !wordAt(s, i + 1)) {
            s[i] = QLatin1Char('I');
            break;
        }
    }
    return s;
}

// Changes only the first word character: "(Hello" becomes "(hello". A digit or underscore there
// ends the search with nothing changed.
QString StringUtil::swapCase(const QString& text) {
    if (text.isNull())
        return QString("");
    QString s = text;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isWordChar(s.at(i))) {
            const QChar c = s.at(i);
            s[i] = c.isUpper() ? c.toLower() : c.toUpper();
            break;
        }
    }
    return s;
}

QString StringUtil::trim(const QString& text) {
    return trimRight(trimLeft(text));
}

QString StringUtil::trimLeft(const QString& text) {
    if (text.isNull())
        return QString("");
    qsizetype i = 0;
    while (i < text.size() && isWhiteSpace(text.at(i)))
        ++i;
    return text.mid(i);
}

QString StringUtil::trimRight(const QString& text) {
    if (text.isNull())
        return QString("");
    qsizetype n = text.size();
    while (n > 0 && isWhiteSpace(text.at(n - 1)))
        --n;
    return text.left(n);
}

QString StringUtil::removeExtraWhitespace(const QString& text) {
    const QString s = trim(text);
    QString out;
    out.reserve(s.size());
    bool inRun = false;
    for (QChar c : s) {
        if (isWhiteSpace(c)) {
            if (!inRun)
                out += QLatin1Char(' ');
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

bool StringUtil::hasText(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !isWhiteSpace(c); });
}

bool StringUtil::isEmpty(const QString& text) {
    return text.isEmpty();
}

// The whole text must match: "-1.5e3" and ".5" pass, "5." and " 5" do not.
bool StringUtil::isNumeric(const QString& text) {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[-+]?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?")));
    return !text.isEmpty() && re.match(text).hasMatch();
}

// Whole pads are added, so the result can pass length: "7" padded with "ab" to 4 gives "abab7".
QString StringUtil::padLeft(const QString& text, const QString& pad, int length) {
    QString s = text;
    // An empty pad would never lengthen the text, and the loop below would not end.
    if (pad.isEmpty())
        return s;
    while (s.size() < length)
        s.prepend(pad);
    return s;
}

QString StringUtil::padRight(const QString& text, const QString& pad, int length) {
    QString s = text;
    if (pad.isEmpty())
        return s;
    while (s.size() < length)
        s.append(pad);
    return s;
}

// Backslashes are escaped too, so one in the text is not mistaken for the start of an escape. Tabs
// pass through unchanged.
QString StringUtil::quote(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString StringUtil::reverse(const QString& text) {
    if (text.isNull())
        return QString("");
    QString s = text;
    std::reverse(s.begin(), s.end());
    return s;
}

QString StringUtil::reverseWords(const QString& text) {
    if (text.isNull())
        return QString("");
    QStringList pieces;
    QString cur;
    for (qsizetype i = 0; i < text.size();) {
        if (isWhiteSpace(text.at(i))) {
            pieces << cur;
            cur.clear();
            while (i < text.size() && isWhiteSpace(text.at(i)))
                ++i;
        } else {
            cur += text.at(i++);
        }
    }
    pieces << cur;
    std::reverse(pieces.begin(), pieces.end());
    return pieces.join(QString());
}

// At least one character is needed between the brackets, so "<>" stays, while "a < b > c" loses "<
// b >".
QString StringUtil::stripTags(const QString& text) {
    if (text.isNull())
        return QString("");
    static const QRegularExpression re(QStringLiteral("<\\/?[^>]+>"), QRegularExpression::CaseInsensitiveOption);
    return replaceAll(text, re, QString(), false);
}

// Counts word starts, so "don't stop" gives 3: "don", "t" and "stop".
int StringUtil::wordCount(const QString& text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (wordAt(text, i) && !wordAt(text, i - 1))
            ++n;
    }
    return n;
}

// Levenshtein distance kept in two rows instead of a full table: before each pass, prev[j] is the
// cost of turning the first i - 1 characters of a into the first j of b. "cat" to "cut" is 1.
int StringUtil::editDistance(const QString& a, const QString& b) {
    const qsizetype n = a.size(), m = b.size();
    if (n == 0)
        return int(m);
    if (m == 0)
        return int(n);
    std::vector<int> prev(m + 1), cur(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        prev[j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        cur[0] = int(i);
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
        }
        std::swap(prev, cur);
    }
    // The swap has moved the last finished row into prev.
    return prev[m];
}

// The distance cannot exceed the longer length, so the result runs from 0 to 100: "cat" and "cut"
// give (1 - 1/3) * 100, about 66.7. Two empty strings count as equal, which also avoids dividing
// by zero.
double StringUtil::similarity(const QString& a, const QString& b) {
    const qsizetype longer = std::max(a.size(), b.size());
    if (longer == 0)
        return 100.0;
    return (1.0 - double(editDistance(a, b)) / double(longer)) * 100.0;
}

// Cuts between words and counts the suffix in length. "hello wide world" at 12 with "..." has room
// for 9, "hello wid"; the next character is not white space, so "wid" goes and "hello..." is
// returned. At 13 the cut falls at a space and gives "hello wide...".
QString StringUtil::truncate(const QString& text, quint32 length, const QString& suffix) {
    if (text.isNull())
        return QString("");
    const quint32 room = length - quint32(suffix.size()); // wraps when the suffix is longer
    // A wrapped room is huge, so a suffix longer than length returns the text whole. Passing this
    // test also means that text.at(room) below exists.
    if (quint64(text.size()) <= room)
        return text;
    QString s = text.left(qsizetype(room));
    if (!isWhiteSpace(text.at(qsizetype(room)))) {
        // A word was cut: drop it (or the white space the cut text ends in), then trailing blanks.
        qsizetype n = s.size();
        if (n > 0 && isWordChar(s.at(n - 1))) {
            while (n > 0 && isWordChar(s.at(n - 1)))
                --n;
        } else if (n > 0 && isWhiteSpace(s.at(n - 1))) {
            while (n > 0 && isWhiteSpace(s.at(n - 1)))
                --n;
        }
        while (n > 0 && isWhiteSpace(s.at(n - 1)))
            --n;
        s.truncate(n);
    }
    return s + suffix;
}

// Cuts after the last delimiter found in each window of size characters: "a,b,c," with size 4 and
// "," gives "a,b," and "c,". Text in which the delimiter is not found gives an empty list, not the
// text.
QStringList StringUtil::block(const QString& text, int size, const QString& delimiter) {
    QStringList out;
    const QRegularExpression re = literal(delimiter, true);
    if (text.isNull() || size < 1 || delimiter.isEmpty() || !re.isValid() || !re.match(text).hasMatch())
        return out;
    qsizetype pos = 0;
    // Each pass moves on by cut, which is above 0, or by the chunk's length, at least 1, so the
    // loop ends.
    while (pos < text.size()) {
        const QString chunk = text.mid(pos, size);
        qsizetype cut = 0;
        for (auto it = re.globalMatch(chunk); it.hasNext();)
            cut = it.next().capturedEnd(0);
        if (cut > 0) {
            out << chunk.left(cut);
            pos += cut;
        } else {
            out << truncate(chunk, quint32(chunk.size())) << QString("");
            pos += chunk.size();
        }
    }
    return out;
}

// length counts UTF-16 code units, but the cut moves forward past a character it would split: "e"
// plus a combining accent, asked for 1, returns both units. For a length of 0 or less, null stays
// null and other text gives an empty string.
QString StringUtil::leftCharacters(const QString& text, qsizetype length) {
    if (length <= 0)
        return text.isNull() ? QString() : QString(QLatin1String(""));
    if (length >= text.size())
        return text;
    // Only the head is examined, so a huge text costs no more than a short one; a character of
    // more than 32 code units past the cut is cut where the head ends.
    const QString head = text.left(length + 32);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    graphemes.setPosition(length);
    if (!graphemes.isAtBoundary() && graphemes.toNextBoundary() < 0)
        return head;
    return head.left(graphemes.position());
}

} // namespace fenmark
