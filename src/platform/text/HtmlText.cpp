/*
 * Converts between markup and StyledText in both directions. Parsing is a single pass over the
 * source: readTag() and readEntity() recognise markup at the current position and return its
 * length, or 0 to have the character shown as text. The parser keeps a stack of complete formats,
 * so opening a tag copies and alters the current one, and closing it cuts the stack back.
 * Paragraph breaks are held back until something follows. Generation walks the text paragraph by
 * paragraph and writes tags that the parser maps to the same fields, so a change to one side
 * usually needs its match in the other.
 */
#include "platform/text/HtmlText.h"

#include <QHash>
#include <cmath>

namespace rt::html {

namespace {

struct Tag {
    QString name; // lower case
    bool closing = false;
    bool selfClosing = false;
    QHash<QString, QString> attrs; // names lower case
};

bool isNameStart(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isNameChar(QChar c) { return isNameStart(c) || c.isDigit() || c == '-' || c == '_' || c == ':'; }

// An entity at s[i] ('&'): the decoded text and the length consumed, or 0 when it is a plain '&'.
int readEntity(const QString& s, int i, QString& out) {
    int semi = int(s.indexOf(QChar(';'), i + 1));
    // Allows at most nine characters between '&' and ';', enough for "#x10FFFF", so a lone '&'
    // does not pair up with a semicolon far along in the text.
    if (semi < 0 || semi - i > 10)
        return 0;
    QStringView body = QStringView(s).mid(i + 1, semi - i - 1);
    if (body.isEmpty())
        return 0;
    if (body[0] == '#') {
        bool ok = false;
        uint code = 0;
        if (body.size() > 1 && (body[1] == 'x' || body[1] == 'X'))
            code = body.mid(2).toUInt(&ok, 16);
        else
            code = body.mid(1).toUInt(&ok, 10);
        // Zero, surrogates and values past the Unicode range are not characters; the entity then
        // stays in the text as written. "&#65;" passes with code 65 and gives "A" with 5
        // characters consumed.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        char32_t c = code;
        out = QString::fromUcs4(&c, 1);
        return semi - i + 1;
    }
    static const QHash<QString, QChar> named{{"amp", '&'},   {"lt", '<'},   {"gt", '>'},
                                              {"quot", '"'}, {"apos", '\''}, {"nbsp", QChar(0x00A0)}};
    // Names match in either case, so "&LT;" works like "&lt;".
    auto it = named.find(body.toString().toLower());
    if (it == named.end())
        return 0;
    out = *it;
    return semi - i + 1;
}

QString decodeEntities(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        QString e;
        if (s[i] == '&') {
            if (int n = readEntity(s, i, e)) {
                out += e;
                // One less than the length, because the loop adds the last step itself. The
                // decoded text is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
                i += n - 1;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A tag at s[i] ('<'): its length, or 0 when the '<' is text. Comments and declarations give a tag with
// an empty name.
int readTag(const QString& s, int i, Tag& tag) {
    const int n = int(s.size());
    if (i + 1 >= n)
        return 0;
    // Comments are tested before other declarations because they may contain '>', which would end
    // a declaration early. An unclosed one returns 0, so its '<' becomes text.
    if (QStringView(s).mid(i).startsWith(u"<!--")) {
        int end = int(s.indexOf(QStringLiteral("-->"), i + 4));
        return end < 0 ? 0 : end + 3 - i;
    }
    if (s[i + 1] == '!' || s[i + 1] == '?') {
        int end = int(s.indexOf(QChar('>'), i + 2));
        return end < 0 ? 0 : end + 1 - i;
    }
    int p = i + 1;
    // The tag is filled in as reading goes on, so after a return of 0 it may be half set and must
    // be dropped. run() makes a new Tag for each '<' for this reason.
    if (s[p] == '/') {
        tag.closing = true;
        ++p;
    }
    if (p >= n || !isNameStart(s[p]))
        return 0;
    int nameStart = p;
    while (p < n && isNameChar(s[p]))
        ++p;
    tag.name = s.mid(nameStart, p - nameStart).toLower();
    for (;;) {
        while (p < n && s[p].isSpace())
            ++p;
        // A second '<' before the closing '>' means the first one was text: in "<b <i>x" the
        // characters "<b " are shown and <i> is still read as a tag.
        if (p >= n || s[p] == '<')
            return 0;
        if (s[p] == '>')
            return p + 1 - i;
        if (s[p] == '/') {
            tag.selfClosing = true;
            ++p;
            continue;
        }
        int aStart = p;
        while (p < n && !s[p].isSpace() && s[p] != '=' && s[p] != '>' && s[p] != '<' && s[p] != '/')
            ++p;
        QString aName = s.mid(aStart, p - aStart).toLower();
        // Only '=' can leave the name empty here, as the other stop characters were dealt with
        // above. Without the step forward the loop would never end.
        if (aName.isEmpty()) {
            ++p; // a stray character inside the tag
            continue;
        }
        while (p < n && s[p].isSpace())
            ++p;
        QString value;
        if (p < n && s[p] == '=') {
            ++p;
            while (p < n && s[p].isSpace())
                ++p;
            if (p < n && (s[p] == '"' || s[p] == '\'')) {
                QChar q = s[p];
                // A quoted value runs to the same kind of quote and may hold '>', '<' or the other
                // quote. If it is never closed, the whole tag is treated as text.
                int close = int(s.indexOf(q, p + 1));
                if (close < 0)
                    return 0;
                value = s.mid(p + 1, close - p - 1);
                p = close + 1;
            } else {
                int vStart = p;
                // A slash does not end an unquoted value, so href=a/b stays whole.
                while (p < n && !s[p].isSpace() && s[p] != '>' && s[p] != '<')
                    ++p;
                value = s.mid(vStart, p - vStart);
            }
        }
        // Entities are decoded only after the value's ends are known, so a &quot; inside cannot
        // close it. An attribute without a value is stored as an empty string, and a repeated one
        // keeps its last value.
        tag.attrs.insert(aName, decodeEntities(value));
    }
}

std::optional<quint32> parseColor(QString v) {
    v = v.trimmed();
    if (v.startsWith('#'))
        v = v.mid(1);
    else if (v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        v = v.mid(2);
    // The short form doubles each digit: "#f80" becomes "ff8800", that is 0xFF8800.
    if (v.size() == 3)
        {
        const QChar d[] = {v[0], v[0], v[1], v[1], v[2], v[2]};
        v = QString(d, 6);
    }
    if (v.size() != 6)
        return std::nullopt;
    bool ok = false;
    uint c = v.toUInt(&ok, 16);
    return ok ? std::optional<quint32>(c) : std::nullopt;
}

std::optional<double> parseNumber(const QString& v) {
    bool ok = false;
    double d = v.trimmed().remove(QStringLiteral("px"), Qt::CaseInsensitive).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<QString> parseAlign(const QString& v) {
    QString a = v.trimmed().toLower();
    if (a == TextFormatAlign::LEFT || a == TextFormatAlign::RIGHT || a == TextFormatAlign::CENTER ||
        a == TextFormatAlign::JUSTIFY)
        return a;
    return std::nullopt;
}

// Holds the state of one parse. run() moves the result out, so an instance serves for a single
// call, and the base format must outlive it because only a reference is kept.
class Parser {
public:
    Parser(const TextFormat& base, bool condense) : base_(base), condense_(condense) {}

    StyledText run(const QString& s) {
        const int n = int(s.size());
        for (int i = 0; i < n;) {
            QChar c = s[i];
            if (c == '<') {
                Tag tag;
                if (int len = readTag(s, i, tag)) {
                    handle(tag);
                    i += len;
                    continue;
                }
            } else if (c == '&') {
                QString e;
                // Decoded text goes straight to text(), so "&lt;b&gt;" shows "<b>" and never opens
                // a tag.
                if (int len = readEntity(s, i, e)) {
                    text(e);
                    i += len;
                    continue;
                }
            } else if (c == '\r' || c == '\n') {
                // A line break of the source breaks the line too, unless white space is folded.
                if (condense_)
                    text(QStringLiteral(" "));
                else
                    lineBreak();
                // A CR LF pair counts as one line break, not two.
                i += (c == '\r' && i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
                continue;
            }
            // Also reached when readTag() or readEntity() returned 0: the '<' or '&' is written as
            // itself and scanning goes on right after it.
            text(QString(c));
            ++i;
        }
        return std::move(out_);
    }

private:
    struct Open {
        QString name;
        TextFormat format;
    };

    const TextFormat& current() const { return stack_.empty() ? base_ : stack_.back().format; }

    // Starts the pending paragraph: the separator carries the format of the text it ends.
    void flushParagraph() {
        // The newline is written late, when text or another break arrives, so a closing </p> at
        // the very end adds no empty last line.
        if (pendingBreak_) {
            out_.append(QChar('\n'), out_.formatAt(out_.length() - 1, current()));
            pendingBreak_ = false;
        }
    }

    void text(const QString& t) {
        if (condense_) {
            QString c;
            for (QChar ch : t) {
                // The no-break space counts as white space for isSpace(), so it is excluded by
                // name to survive the folding.
                if (ch.isSpace() && ch != QChar(0x00A0)) {
                    // Looks at the text already written when c is still empty. run() passes source
                    // characters one at a time, so folding has to work across calls: "a", " ", "
                    // ", "b" gives "a b".
                    bool prevSpace = c.isEmpty() ? (out_.length() > 0 && out_.text().back() == ' ') : c.back() == ' ';
                    if (!prevSpace)
                        c += ' ';
                } else {
                    c += ch;
                }
            }
            // A space that was folded away must not start the pending paragraph.
            if (c.isEmpty())
                return;
            flushParagraph();
            out_.append(c, current());
            return;
        }
        flushParagraph();
        out_.append(t, current());
    }

    void lineBreak() {
        flushParagraph();
        out_.append(QChar('\n'), current());
    }

    void push(const QString& name, const TextFormat& f) { stack_.push_back({name, f}); }

    // Closes the innermost open tag of that name and everything opened inside it.
    bool pop(const QString& name) {
        // Searches from the top, so a closer without an opener changes nothing. With <b><i> open,
        // </b> drops both, and a later </i> is then ignored.
        for (int k = int(stack_.size()) - 1; k >= 0; --k) {
            if (stack_[k].name == name) {
                stack_.resize(k);
                return true;
            }
        }
        return false;
    }

    void handle(const Tag& tag) {
        const QString& t = tag.name;
        if (t.isEmpty())
            return;
        // Handled before the stack logic because a break never opens anything; <br> and <br/> act
        // alike.
        if (t == "br") {
            if (!tag.closing)
                lineBreak();
            return;
        }
        if (t == "p") {
            if (tag.closing) {
                // A </p> with no open paragraph is ignored and asks for no break.
                if (pop(QStringLiteral("p")))
                    pendingBreak_ = true; // dropped when nothing follows
                return;
            }
            // A new paragraph ends the one that is open.
            pop(QStringLiteral("p"));
            // Text in front of <p> gets a break of its own, so "a<p>b</p>" gives "a\nb". After a
            // <br> the text already ends in a newline and no second one is added.
            if (!pendingBreak_ && out_.length() > 0 && out_.text().back() != '\n')
                pendingBreak_ = true;
            // Flushed now and not at the first text, so that empty paragraphs count:
            // "<p>a</p><p></p><p>b</p>" gives "a\n\nb".
            flushParagraph();
            TextFormat f = current();
            f.align = base_.align;
            // A missing or unknown align leaves the base alignment in place.
            if (auto a = tag.attrs.find("align"); a != tag.attrs.end())
                if (auto v = parseAlign(*a))
                    f.align = v;
            if (!tag.selfClosing)
                push(t, f);
            return;
        }
        // span and li change no format, but are still pushed so that their closers find a match.
        static const QStringList known{"b", "i", "u", "font", "textformat", "a", "span", "li"};
        if (!known.contains(t))
            return; // unknown tags are dropped, their text is kept
        if (tag.closing) {
            pop(t);
            return;
        }
        // Nothing is pushed, since no closer will come to take the format off again.
        if (tag.selfClosing)
            return;
        // Starts from the enclosing format, so nested tags add up: <b><i> gives bold italic.
        TextFormat f = current();
        auto attr = [&](const char* name) -> std::optional<QString> {
            auto it = tag.attrs.find(QLatin1String(name));
            return it == tag.attrs.end() ? std::nullopt : std::optional<QString>(*it);
        };
        if (t == "b") {
            f.bold = true;
        } else if (t == "i") {
            f.italic = true;
        } else if (t == "u") {
            f.underline = true;
        } else if (t == "a") {
            if (auto v = attr("href"))
                f.url = *v;
            if (auto v = attr("target"))
                f.target = *v;
        } else if (t == "font") {
            if (auto v = attr("color"))
                if (auto c = parseColor(*v))
                    f.color = c;
            if (auto v = attr("size")) {
                QString sv = v->trimmed();
                // A signed size is relative to the enclosing one: inside size 12, "+2" gives 14
                // and "-2" gives 10. The sign is cut off before parsing and applied afterwards. A
                // result of zero or less is dropped and the enclosing size stays.
                bool relative = sv.startsWith('+') || sv.startsWith('-');
                if (auto d = parseNumber(relative ? sv.mid(1) : sv)) {
                    double sz = relative ? f.size.value_or(12) + (sv.startsWith('-') ? -*d : *d) : *d;
                    if (sz > 0)
                        f.size = sz;
                }
            }
            if (auto v = attr("face"); v && !v->trimmed().isEmpty())
                f.font = v->trimmed();
            if (auto v = attr("letterspacing"))
                if (auto d = parseNumber(*v))
                    f.letterSpacing = *d;
            // Anything except "0" and "false" turns kerning on, including the attribute without a
            // value.
            if (auto v = attr("kerning"))
                f.kerning = v->trimmed() != "0" && v->trimmed().toLower() != "false";
        } else if (t == "textformat") {
            // An absent or unreadable number keeps the inherited value, while an explicit 0
            // overrides it.
            auto num = [&](const char* name, std::optional<double>& field) {
                if (auto v = attr(name))
                    if (auto d = parseNumber(*v))
                        field = *d;
            };
            num("leading", f.leading);
            num("leftmargin", f.leftMargin);
            num("rightmargin", f.rightMargin);
            num("indent", f.indent);
            num("blockindent", f.blockIndent);
        }
        // Pushed even when no attribute was usable, so that the matching closer does not end an
        // outer tag of the same name.
        push(t, f);
    }

    const TextFormat& base_;
    bool condense_;
    StyledText out_;
    std::vector<Open> stack_;
    bool pendingBreak_ = false;
};

QString num(double v) { return QString::number(v, 'g', 10); }

// Masked to 24 bits so that there are exactly six digits, the length parseColor() accepts: 255
// gives "#0000FF".
QString hexColor(quint32 c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QChar('0')).toUpper(); }

} // namespace

StyledText parse(const QString& html, const TextFormat& base, bool condenseWhite) {
    return Parser(base, condenseWhite).run(html);
}

// Both quotes are escaped as well, because generate() puts the result inside quoted attributes
// too.
QString escape(const QString& plain) {
    QString out;
    out.reserve(plain.size() + plain.size() / 8);
    for (QChar c : plain) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

// Each newline of the text separates two <P> elements and is not written itself; the parser puts
// it back when the next <P> opens.
QString generate(const StyledText& st) {
    const QString& s = st.text();
    if (s.isEmpty())
        return {};
    QString out;
    const TextFormat fallback = TextFormat::defaults();
    int pos = 0;
    // The test is <= so that a text ending in a newline still gets its last, empty paragraph:
    // "a\n" has size 2, pos reaches 2, and an empty <P> is written. Parsing then restores the
    // newline.
    while (pos <= s.size()) {
        int end = int(s.indexOf(QChar('\n'), pos));
        if (end < 0)
            end = int(s.size());
        // Paragraph layout from its first character (or its separator when empty).
        const TextFormat& pf = st.formatAt(pos, fallback);
        bool tf = pf.leading.value_or(0) != 0 || pf.leftMargin.value_or(0) != 0 ||
                  pf.rightMargin.value_or(0) != 0 || pf.indent.value_or(0) != 0 ||
                  pf.blockIndent.value_or(0) != 0;
        // Opened outside <P>, so the paragraph format copies the margins when parsed. If one value
        // is non-zero, all five are written.
        if (tf)
            out += QStringLiteral("<TEXTFORMAT LEADING=\"%1\" LEFTMARGIN=\"%2\" RIGHTMARGIN=\"%3\" INDENT=\"%4\" "
                                  "BLOCKINDENT=\"%5\">")
                       .arg(num(pf.leading.value_or(0)), num(pf.leftMargin.value_or(0)),
                            num(pf.rightMargin.value_or(0)), num(pf.indent.value_or(0)),
                            num(pf.blockIndent.value_or(0)));
        out += QStringLiteral("<P ALIGN=\"%1\">").arg(pf.align.value_or(TextFormatAlign::LEFT).toUpper());
        // Runs inside [pos, end).
        int rPos = 0;
        // rPos is the start of the run in the whole text, and [a, b) is its overlap with the
        // paragraph. With runs of 3 and 4 characters and the paragraph [2, 5), the pieces are [2,
        // 3) and [3, 5).
        for (const auto& r : st.runs()) {
            int a = std::max(rPos, pos), b = std::min(rPos + r.length, end);
            rPos += r.length;
            if (a >= b)
                continue;
            const TextFormat& f = r.format;
            out += QStringLiteral("<FONT FACE=\"%1\" SIZE=\"%2\" COLOR=\"%3\" LETTERSPACING=\"%4\" KERNING=\"%5\">")
                       .arg(escape(f.font.value_or(QString())), num(f.size.value_or(12)),
                            hexColor(f.color.value_or(0)), num(f.letterSpacing.value_or(0)),
                            f.kerning.value_or(false) ? QStringLiteral("1") : QStringLiteral("0"));
            // The target is written only along with a non-empty url.
            bool link = !f.url.value_or(QString()).isEmpty();
            if (link)
                out += QStringLiteral("<A HREF=\"%1\" TARGET=\"%2\">")
                           .arg(escape(*f.url), escape(f.target.value_or(QString())));
            if (f.bold.value_or(false))
                out += QLatin1String("<B>");
            if (f.italic.value_or(false))
                out += QLatin1String("<I>");
            if (f.underline.value_or(false))
                out += QLatin1String("<U>");
            out += escape(s.mid(a, b - a));
            // Closed in reverse order of opening, since a closer in the parser also drops whatever
            // was opened inside its tag.
            if (f.underline.value_or(false))
                out += QLatin1String("</U>");
            if (f.italic.value_or(false))
                out += QLatin1String("</I>");
            if (f.bold.value_or(false))
                out += QLatin1String("</B>");
            if (link)
                out += QLatin1String("</A>");
            out += QLatin1String("</FONT>");
        }
        out += QLatin1String("</P>");
        if (tf)
            out += QLatin1String("</TEXTFORMAT>");
        if (end >= s.size())
            break;
        pos = end + 1;
    }
    return out;
}

} // namespace rt::html
