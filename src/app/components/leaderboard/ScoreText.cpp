#include "app/components/leaderboard/ScoreText.h"

#include <QLocale>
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

QString ScoreText::round(double v) {
    if (!std::isfinite(v))
        return QString();
    if (v == 0)
        return QStringLiteral("Par");
    if (v > 0 && v < 30)
        return QLatin1Char('+') + number(v);
    return number(v);
}

QString ScoreText::toPar(double v) {
    if (!std::isfinite(v))
        return QString();
    if (v == 0)
        return QStringLiteral("Par");
    return v > 0 ? QLatin1Char('+') + number(v) : number(v);
}

QString ScoreText::strokes(double v) {
    if (!std::isfinite(v) || v == 0)
        return QString();
    if (v > 0 && v < 30)
        return QLatin1Char('+') + number(v);
    return number(v);
}

QString ScoreText::roundText(const QString& text) {
    return text == QLatin1String("0") ? QStringLiteral("Par") : text;
}

double ScoreText::parse(const QString& text) {
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

} // namespace fenmark
