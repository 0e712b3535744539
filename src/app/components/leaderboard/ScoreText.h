#pragma once
#include <QString>

namespace fenmark {

// The texts of the leaderboard's score boxes. A value that is not a number shows nothing; one
// that is infinite or beyond any golf score shows NOT_SHOWN.
class ScoreText {
public:
    static inline const QString NOT_SHOWN = QStringLiteral("\u2013");
    // No score, stroke count or hole number of a championship comes near this.
    static constexpr double LIMIT = 1000;
    // A finite number under LIMIT either way.
    static bool sane(double v);
    // A feed text shown as written, unless it reads as a number that cannot be a score.
    static QString feedText(const QString& text);
    // Shortest decimal form, with the minus sign when negative.
    static QString number(double v);
    // Portrait round box: N < 0: N; 0: "Par"; 0 < N < 30: "+N"; N >= 30: N.
    static QString round(double v);
    // Score to par: N < 0: N; 0: "Par"; N > 0: "+N".
    static QString toPar(double v);
    // Landscape total of strokes: 0 or not a number: empty; N < 0: N; 0 < N < 30: "+N"; N >= 30: N.
    static QString strokes(double v);
    // Landscape round text: "0" is "Par", any other text as feedText shows it.
    static QString roundText(const QString& text);
    // A feed text read as a number (empty or junk: not a number).
    static double parse(const QString& text);
};

} // namespace fenmark
