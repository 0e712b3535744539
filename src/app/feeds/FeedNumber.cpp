/*
 * Reads feed numbers on the general route, for text the inline digit reader in the header does not
 * take. UTF-16 text is first narrowed to bytes, so both kinds of text pass through the same parser
 * and agree on what is a number. Failure travels as NaN until integer() turns it into 0.
 */
#include "app/feeds/FeedNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace fenmark::feednumber {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

double number(const char* b, const char* e) {
    while (b < e && space(*b))
        ++b;
    while (e > b && space(e[-1]))
        --e;
    if (b == e)
        return 0;
    bool negative = false;
    if (*b == '+' || *b == '-') {
        negative = *b == '-';
        ++b;
    }
    // from_chars alone would also take "inf", "nan" and a second sign.
    if (b == e || !(digit(*b) || (*b == '.' && b + 1 < e && digit(b[1]))))
        return NaN;
    double v = 0;
    // Parsing must end exactly at e: for "12abc" it stops at the "a", and the answer is NaN rather
    // than 12.
    const auto [end, ec] = std::from_chars(b, e, v, std::chars_format::general);
    if (ec != std::errc() || end != e || !std::isfinite(v))
        return NaN;
    return negative ? -v : v;
}

double numberOfText(const char* text) { return text ? number(text, text + std::strlen(text)) : 0.0; }

double number(QStringView text) {
    // Only ASCII can be a number; the rest is checked on bytes, as feed text is read.
    char small[64];
    std::string large;
    char* out = small;
    if (text.size() > qsizetype(sizeof small)) {
        large.resize(size_t(text.size()));
        out = large.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return NaN;
        out[i] = char(c);
    }
    return number(out, out + text.size());
}

bool isInteger(double v) {
    return std::isfinite(v) && std::trunc(v) == v && v >= double(std::numeric_limits<int>::min()) &&
           v <= double(std::numeric_limits<int>::max());
}

int integer(double v) {
    if (!std::isfinite(v))
        return 0;
    v = std::trunc(v);
    // The range is tested before the cast, because converting a double beyond an int is undefined.
    // The fraction goes first, so 2147483647.5 still fits.
    if (v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
        return 0;
    return int(v);
}

} // namespace fenmark::feednumber
