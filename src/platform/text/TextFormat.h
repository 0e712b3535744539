#pragma once
#include <QString>
#include <optional>

namespace rt {

struct TextFormatAlign {
    static inline const QString LEFT = QStringLiteral("left");
    static inline const QString RIGHT = QStringLiteral("right");
    static inline const QString CENTER = QStringLiteral("center");
    static inline const QString JUSTIFY = QStringLiteral("justify");
};

// Character and paragraph format of text. An unset field is "null": applying the format leaves it alone,
// and reading the format of a range leaves it unset where the range disagrees.
struct TextFormat {
    std::optional<QString> font;
    std::optional<double> size; // pixels
    std::optional<quint32> color; // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<QString> url;
    std::optional<QString> target;
    std::optional<QString> align; // paragraph: left, right, center, justify
    std::optional<double> leftMargin;  // paragraph
    std::optional<double> rightMargin; // paragraph
    std::optional<double> indent;      // paragraph, first line
    std::optional<double> blockIndent; // paragraph
    std::optional<double> leading;     // paragraph, extra space between lines
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;

    TextFormat() = default;
    // The runtime's argument order.
    TextFormat(std::optional<QString> font_, std::optional<double> size_ = {}, std::optional<quint32> color_ = {},
               std::optional<bool> bold_ = {}, std::optional<bool> italic_ = {},
               std::optional<bool> underline_ = {}, std::optional<QString> url_ = {},
               std::optional<QString> target_ = {}, std::optional<QString> align_ = {},
               std::optional<double> leftMargin_ = {}, std::optional<double> rightMargin_ = {},
               std::optional<double> indent_ = {}, std::optional<double> leading_ = {})
        : font(std::move(font_)), size(size_), color(color_), bold(bold_), italic(italic_),
          underline(underline_), url(std::move(url_)), target(std::move(target_)), align(std::move(align_)),
          leftMargin(leftMargin_), rightMargin(rightMargin_), indent(indent_), leading(leading_) {}

    bool operator==(const TextFormat&) const = default;

    // Every field set: what a new text field starts with.
    static TextFormat defaults();

    // The set fields of `o` written over this one.
    void overlay(const TextFormat& o);
    // This format with the unset fields taken from `base`.
    TextFormat resolvedOver(const TextFormat& base) const {
        TextFormat r = base;
        r.overlay(*this);
        return r;
    }
    // Fields that differ from `o` become unset (reading the format of a mixed range).
    void intersect(const TextFormat& o);
    // Only the paragraph fields (align, margins, indents, leading) that are set.
    TextFormat paragraphPart() const;
    bool hasParagraphPart() const;
};

} // namespace rt
