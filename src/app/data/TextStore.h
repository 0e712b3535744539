#pragma once
#include "app/data/RecordText.h"

#include <memory>
#include <vector>

namespace fenmark {

// The texts of a list of records, kept as UTF-16 in a few large blocks that never move, so a read
// makes no string per field and frees its texts at once. Only grows.
class TextStore {
public:
    explicit TextStore(qsizetype firstBlock = 0);

    // Feed text as pugixml holds it (UTF-8, NUL-terminated; null reads as empty), decoded as
    // QString::fromUtf8 decodes it.
    RecordText keepUtf8(const char* text) {
        if (!text || !*text)
            return RecordText(QStringView(EMPTY, 0));
        // Short ASCII, nearly every field of a feed, is widened where it is read.
        if (left_ >= SHORT) {
            for (qsizetype i = 0; i < SHORT; ++i) {
                const uchar c = uchar(text[i]);
                if (c == 0) {
                    const RecordText t(QStringView(next_, i));
                    next_ += i;
                    left_ -= i;
                    return t;
                }
                if (c >= 0x80)
                    break;
                next_[i] = c;
            }
        }
        return keepLong(text);
    }
    RecordText keep(QStringView text);

private:
    static constexpr char16_t EMPTY[] = u"";
    static constexpr qsizetype SHORT = 32;

    RecordText keepLong(const char* text);
    char16_t* room(qsizetype units);

    static constexpr qsizetype BLOCK = 8192;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    char16_t* next_ = nullptr;
    qsizetype left_ = 0;
    qsizetype firstBlock_;
};

} // namespace fenmark
