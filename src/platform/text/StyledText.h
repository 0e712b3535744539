#pragma once
#include "platform/text/TextFormat.h"

#include <vector>

namespace rt {

// A run of characters in one (fully set) format.
struct TextRun {
    int length = 0;
    TextFormat format;
    bool operator==(const TextRun&) const = default;
};

// Text with its formats: runs cover the text exactly, neighbours never share a format. Paragraphs are
// separated by '\n'; a paragraph's layout (align, margins, leading) is the format of its first character.
class StyledText {
public:
    const QString& text() const { return text_; }
    const std::vector<TextRun>& runs() const { return runs_; }
    int length() const { return int(text_.size()); }
    bool isEmpty() const { return text_.isEmpty(); }

    void clear() {
        text_.clear();
        runs_.clear();
    }
    void append(const QString& s, const TextFormat& f);
    void append(QChar c, const TextFormat& f) { append(QString(c), f); }

    // Format of the character at i (clamped); `fallback` for an empty text.
    const TextFormat& formatAt(int i, const TextFormat& fallback) const;
    // Fields shared by every character of [begin, end); `fallback` when the range is empty.
    TextFormat formatOf(int begin, int end, const TextFormat& fallback) const;
    // Writes the set fields of `f` over [begin, end); paragraph fields go to whole paragraphs touched.
    void apply(const TextFormat& f, int begin, int end);

    // Start of the paragraph holding i, and the end (index of its '\n' or the length).
    int paragraphStart(int i) const;
    int paragraphEnd(int i) const;

private:
    void applyChars(const TextFormat& f, int begin, int end);
    void normalize();
    QString text_;
    std::vector<TextRun> runs_;
};

} // namespace rt
