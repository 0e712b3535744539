/*
 * Turns score numbers and raw feed texts into the strings a score box shows. The numeric
 * formatters test in a fixed order: not-a-number gives an empty string, then sane() sends infinite
 * and oversized values to NOT_SHOWN, and the rest goes through number() with or without a plus
 * sign. Feed texts keep their own spelling and are parsed just to judge their range.
 */
#include "app/components/leaderboard/ScoreText.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace fenmark {

QString ScoreText::number(double v) {
    if (!std::isfinite(v))
        return QString();
    if (v == 0)
        v = 0; // no "-0"
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

bool ScoreText::sane(double v) { return std::isfinite(v) && std::fabs(v) < LIMIT; }

QString ScoreText::feedText(const QString& text) {
    // Spelled as a number, including the words a number parser takes for one.
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*[+-]?((\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?|nan|inf|infinity)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // A text such as "F" or an empty one does not match and passes through unchanged.
    if (!numeric.match(text).hasMatch())
        return text;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // A match that fails to parse is not shown either: "1e400" overflows, so ok is false.
    return ok && sane(v) ? text : NOT_SHOWN;
}

QString ScoreText::round(double v) {
    if (std::isnan(v))
        return QString();
    // Must follow the NaN test: sane() is false for NaN too and would turn the empty box into a
    // dash.
    if (!sane(v))
        return NOT_SHOWN;
    if (v == 0)
        return QStringLiteral("Par");
    if (v > 0 && v < 30)
        return QLatin1Char('+') + number(v);
    return number(v);
}

QString ScoreText::toPar(double v) {
    if (std::isnan(v))
        return QString();
    if (!sane(v))
        return NOT_SHOWN;
    if (v == 0)
        return QStringLiteral("Par");
    return v > 0 ? QLatin1Char('+') + number(v) : number(v);
}

QString ScoreText::strokes(double v) {
    if (std::isnan(v) || v == 0)
        return QString();
    if (!sane(v))
        return NOT_SHOWN;
    if (v > 0 && v < 30)
        return QLatin1Char('+') + number(v);
    return number(v);
}

QString ScoreText::roundText(const QString& text) {
    // The match is exact: "0.0" goes to feedText and shows as written.
    return text == QLatin1String("0") ? QStringLiteral("Par") : feedText(text);
}

double ScoreText::parse(const QString& text) {
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

} // namespace fenmark
