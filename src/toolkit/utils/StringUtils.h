#pragma once
#include "toolkit/utils/StringUtil.h"

#include <QString>
#include <QStringList>
#include <concepts>

namespace fenmark {

// A text field that the fitting operations can drive: its current size, its text, and an
// auto-size mode ("left" makes it grow from its left edge with its text).
template <class F>
concept FittableTextField = requires(F& f, const QString& s) {
    { f.width() } -> std::convertible_to<double>;
    { f.height() } -> std::convertible_to<double>;
    f.setText(s);
    f.setAutoSize(QStringLiteral("left"));
};

// The small companion of StringUtil: emptiness of stored values and URLs, trim, line breaks, and
// cutting a text word by word until it fits a field.
class StringUtils {
public:
    StringUtils() = delete;

    // Null, "" and "undefined" (what an absent stored value becomes as text) count as empty.
    static bool isEmpty(const QString& text);
    // Null gives an empty text.
    static QString trim(const QString& text);
    static QString removeDoubleLineSpace(const QString& text);

    // Fits the text into the field's current width; true when it had to be cut.
    template <FittableTextField F>
    static bool updateDisplayTextWidth(const QString& text, F& field, const QString& suffix) {
        return fit(text, field, suffix, true);
    }
    // The same against the field's current height.
    template <FittableTextField F>
    static bool updateDisplayTextHeight(const QString& text, F& field, const QString& suffix) {
        return fit(text, field, suffix, false);
    }

private:
    template <class F>
    static bool fit(const QString& text, F& field, const QString& suffix, bool byWidth) {
        const double limit = byWidth ? double(field.width()) : double(field.height());
        field.setAutoSize(QStringLiteral("left"));
        const QStringList words = text.split(QLatin1Char(' '));
        QString acc;
        for (const QString& word : words) {
            field.setText(acc + word + suffix);
            const double now = byWidth ? double(field.width()) : double(field.height());
            if (now > limit) {
                if (byWidth && acc.endsWith(QLatin1Char(' ')))
                    acc.chop(1);
                field.setText(acc + suffix);
                return true;
            }
            acc += word + QLatin1Char(' ');
        }
        field.setText(acc);
        return false;
    }
};

} // namespace fenmark
