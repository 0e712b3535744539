/*
 * Keeps a string and a list of format runs in step. Appending extends the last run or adds one;
 * applying a format splits runs at the edges of the range, overlays the set fields and merges
 * equal neighbours. Lookups add up run lengths from the front to find the run for an index, and
 * indices outside the text are clamped.
 */
#include "platform/text/StyledText.h"

#include <algorithm>

namespace rt {

void StyledText::append(const QString& s, const TextFormat& f) {
    if (s.isEmpty())
        return;
    text_ += s;
    if (!runs_.empty() && runs_.back().format == f)
        runs_.back().length += int(s.size());
    else
        runs_.push_back({int(s.size()), f});
}

// The result refers into the runs or to `fallback`, so it must not be kept across a change of the
// text.
const TextFormat& StyledText::formatAt(int i, const TextFormat& fallback) const {
    if (runs_.empty())
        return fallback;
    i = std::clamp(i, 0, length() - 1);
    int pos = 0;
    for (const auto& r : runs_) {
        if (i < pos + r.length)
            return r.format;
        pos += r.length;
    }
    return runs_.back().format;
}

TextFormat StyledText::formatOf(int begin, int end, const TextFormat& fallback) const {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    // An empty range still reads one character: the one at begin, or the last one when begin is
    // the length.
    if (begin == end)
        return formatAt(begin, fallback);
    std::optional<TextFormat> acc;
    int pos = 0;
    for (const auto& r : runs_) {
        int rEnd = pos + r.length;
        if (rEnd > begin && pos < end) {
            if (!acc)
                acc = r.format;
            else
                acc->intersect(r.format);
        }
        pos = rEnd;
        if (pos >= end)
            break;
    }
    return acc ? *acc : fallback;
}

int StyledText::paragraphStart(int i) const {
    i = std::clamp(i, 0, length());
    // At i = 0 the search would start from -1, which Qt takes as the last character, so it is
    // skipped.
    int nl = i > 0 ? int(text_.lastIndexOf(QChar('\n'), i - 1)) : -1;
    return nl + 1;
}

int StyledText::paragraphEnd(int i) const {
    i = std::clamp(i, 0, length());
    int nl = int(text_.indexOf(QChar('\n'), i));
    return nl < 0 ? length() : nl;
}

void StyledText::apply(const TextFormat& f, int begin, int end) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (begin == end)
        return;
    TextFormat chars = f;
    // Paragraph fields are held back here, or they would land on only a part of a paragraph.
    chars.align.reset();
    chars.leftMargin.reset();
    chars.rightMargin.reset();
    chars.indent.reset();
    chars.blockIndent.reset();
    chars.leading.reset();
    applyChars(chars, begin, end);
    if (f.hasParagraphPart()) {
        // The separator belongs to the paragraph it ends.
        int pEnd = paragraphEnd(end - 1);
        applyChars(f.paragraphPart(), paragraphStart(begin), std::min(length(), pEnd + 1));
    }
    normalize();
}

// May leave neighbours with equal formats, so normalize() has to follow.
void StyledText::applyChars(const TextFormat& f, int begin, int end) {
    std::vector<TextRun> out;
    // Each edge of the range splits at most one run, hence two more at most.
    out.reserve(runs_.size() + 2);
    int pos = 0;
    for (const auto& r : runs_) {
        int rBegin = pos, rEnd = pos + r.length;
        pos = rEnd;
        int a = std::max(rBegin, begin), b = std::min(rEnd, end);
        if (a >= b) {
            out.push_back(r);
            continue;
        }
        // A run of 10 with [3, 6) applied becomes runs of 3, 3 and 4.
        if (a > rBegin)
            out.push_back({a - rBegin, r.format});
        TextFormat changed = r.format;
        changed.overlay(f);
        out.push_back({b - a, changed});
        if (rEnd > b)
            out.push_back({rEnd - b, r.format});
    }
    runs_ = std::move(out);
}

void StyledText::normalize() {
    std::vector<TextRun> out;
    out.reserve(runs_.size());
    for (auto& r : runs_) {
        if (r.length <= 0)
            continue;
        if (!out.empty() && out.back().format == r.format)
            out.back().length += r.length;
        else
            out.push_back(std::move(r));
    }
    runs_ = std::move(out);
}

} // namespace rt
