/*
 * Combines formats field by field, telling set from unset fields by their optionals: overlay()
 * lets the other format's set fields win, while intersect() keeps only what both agree on. A new
 * field has to be added to both, and to defaults().
 */
#include "platform/text/TextFormat.h"

namespace rt {

TextFormat TextFormat::defaults() {
    TextFormat f;
    f.font = QStringLiteral("DejaVu Sans");
    f.size = 12;
    f.color = 0x000000;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.url = QString();
    f.target = QString();
    f.align = TextFormatAlign::LEFT;
    f.leftMargin = 0;
    f.rightMargin = 0;
    f.indent = 0;
    f.blockIndent = 0;
    f.leading = 0;
    f.letterSpacing = 0;
    f.kerning = false;
    return f;
}

template <class T> static void over(std::optional<T>& a, const std::optional<T>& b) {
    if (b)
        a = b;
}

// Set against unset also counts as a difference, so a field once cleared stays clear: sizes 12,
// 14, 12 end up unset.
template <class T> static void meet(std::optional<T>& a, const std::optional<T>& b) {
    if (a != b)
        a.reset();
}

void TextFormat::overlay(const TextFormat& o) {
    over(font, o.font);
    over(size, o.size);
    over(color, o.color);
    over(bold, o.bold);
    over(italic, o.italic);
    over(underline, o.underline);
    over(url, o.url);
    over(target, o.target);
    over(align, o.align);
    over(leftMargin, o.leftMargin);
    over(rightMargin, o.rightMargin);
    over(indent, o.indent);
    over(blockIndent, o.blockIndent);
    over(leading, o.leading);
    over(letterSpacing, o.letterSpacing);
    over(kerning, o.kerning);
}

void TextFormat::intersect(const TextFormat& o) {
    meet(font, o.font);
    meet(size, o.size);
    meet(color, o.color);
    meet(bold, o.bold);
    meet(italic, o.italic);
    meet(underline, o.underline);
    meet(url, o.url);
    meet(target, o.target);
    meet(align, o.align);
    meet(leftMargin, o.leftMargin);
    meet(rightMargin, o.rightMargin);
    meet(indent, o.indent);
    meet(blockIndent, o.blockIndent);
    meet(leading, o.leading);
    meet(letterSpacing, o.letterSpacing);
    meet(kerning, o.kerning);
}

// These fields have to match the ones tested in hasParagraphPart() and reset in
// StyledText::apply().
TextFormat TextFormat::paragraphPart() const {
    TextFormat p;
    p.align = align;
    p.leftMargin = leftMargin;
    p.rightMargin = rightMargin;
    p.indent = indent;
    p.blockIndent = blockIndent;
    p.leading = leading;
    return p;
}

// Asks whether a field is set, not what it holds, so a margin of 0 counts.
bool TextFormat::hasParagraphPart() const {
    return align || leftMargin || rightMargin || indent || blockIndent || leading;
}

} // namespace rt
