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
double number(const char* text); // NUL-terminated; null reads as blank
double number(QStringView text);

// Whole and within an int.
bool isInteger(double v);

// As an int: the fraction dropped; not a number, or beyond an int, is 0.
int integer(double v);
inline int integer(const char* text) { return integer(number(text)); }
inline int integer(QStringView text) { return integer(number(text)); }

// An attribute of an element (by its name as written), read in place; absent reads as blank.
inline double numberOf(const rt::XmlElement& e, const char* name) {
    return number(e.node().attribute(name).value());
}
inline int integerOf(const rt::XmlElement& e, const char* name) { return integer(numberOf(e, name)); }

} // namespace fenmark::feednumber
