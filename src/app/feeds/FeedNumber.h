#pragma once
#include "platform/xml/XmlElement.h"

#include <QStringView>

// The one reading of a number in a feed, shared by every reader and by the followed-player list.
// Blank (ASCII white space only, or nothing) is 0. A plain decimal - an optional sign, digits with
// an optional point, an optional exponent - is its value when a double holds it. Anything else is
// not a number: hexadecimal, "Infinity", "nan", a decimal comma, trailing text, a value beyond a
// double. Reads pugixml's text in place, so a reader needs no QString for what it keeps as a number.
namespace fenmark::feednumber {

double number(const char* begin, const char* end);
double numberOfText(const char* text); // the general route of number(const char*)

// Reads a plain run of up to `most` digits after an optional sign, exactly as the general route
// reads it; false for anything else.
inline bool plainDigits(const char* p, int most, bool& negative, quint64& value) {
    negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    quint64 v = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (++digits > most)
            return false;
        else
            v = v * 10 + quint64(*p - '0');
    value = v;
    return *p == '\0' && digits > 0;
}

// NUL-terminated; null reads as blank. Most feed numbers are a few digits with an optional sign,
// read here at once (a double holds 15 digits exactly); the rest go the general route.
inline double number(const char* text) {
    bool negative;
    quint64 v;
    if (text && plainDigits(text, 15, negative, v))
        return negative ? -double(v) : double(v);
    return numberOfText(text);
}
double number(QStringView text);

// Whole and within an int.
bool isInteger(double v);

// As an int: the fraction dropped; not a number, or beyond an int, is 0.
int integer(double v);
inline int integer(const char* text) {
    bool negative;
    quint64 v;
    if (text && plainDigits(text, 9, negative, v)) // within an int
        return negative ? -int(v) : int(v);
    return integer(number(text));
}
inline int integer(QStringView text) { return integer(number(text)); }

// An attribute of an element (by its name as written), read in place; absent reads as blank.
inline double numberOf(const rt::XmlElement& e, const char* name) {
    return number(e.node().attribute(name).value());
}
inline int integerOf(const rt::XmlElement& e, const char* name) { return integer(numberOf(e, name)); }

} // namespace fenmark::feednumber
