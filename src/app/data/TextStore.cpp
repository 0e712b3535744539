/*
 * Keeps texts by bump allocation: each one is written at the start of the newest block's free
 * tail, and the returned view points straight at it. Blocks are added but never resized, so
 * earlier views stay valid.
 */
#include "app/data/TextStore.h"

#include <algorithm>
#include <cstring>

namespace fenmark {

TextStore::TextStore(qsizetype firstBlock) : firstBlock_(std::max(firstBlock, BLOCK)) {}

char16_t* TextStore::room(qsizetype units) {
    if (units > left_) {
        const qsizetype size = std::max(units, blocks_.empty() ? firstBlock_ : BLOCK);
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(size)));
        next_ = blocks_.back().get();
        left_ = size;
    }
    return next_;
}

RecordText TextStore::keepLong(const char* text) {
    const qsizetype n = qsizetype(std::strlen(text));
    char16_t* out = room(n);
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(text[i]);
        // Nothing needs undoing here: next_ has not moved yet, so the bytes widened so far lie in
        // free room that keep() may write over.
        if (c >= 0x80)
            return keep(QString::fromUtf8(text, n));
        out[i] = c;
    }
    next_ += n;
    left_ -= n;
    return RecordText(QStringView(out, n));
}

RecordText TextStore::keep(QStringView text) {
    if (text.isEmpty())
        return RecordText(QStringView(EMPTY, 0));
    char16_t* out = room(text.size());
    std::memcpy(out, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    next_ += text.size();
    left_ -= text.size();
    return RecordText(QStringView(out, text.size()));
}

} // namespace fenmark
