/*
 * Adapts the common leaderboard row to the landscape table by naming its boxes and overriding how
 * holes, par and total are turned into text. Round scores do not go through those overrides; they
 * are written one box at a time.
 */
#include "app/components/leaderboard/LeaderboardLandscapeSegment.h"
#include "app/components/leaderboard/ScoreText.h"

namespace fenmark {

LeaderboardLandscapeSegment::LeaderboardLandscapeSegment()
    : LeaderboardRow(QStringLiteral("LeaderboardLandscapeSegment"),
                     {QStringLiteral("holeBox"), QStringLiteral("r1Box"), QStringLiteral("r2Box"), QStringLiteral("r3Box"),
                      QStringLiteral("r4Box"), QStringLiteral("parBox"), QStringLiteral("totalBox")}) {
    // These fields are inherited, so they are assigned in the body rather than in the initialiser
    // list.
    _titleTextSize = 16;
    _titleTextColor = QStringLiteral("#000000");
}

void LeaderboardLandscapeSegment::setRoundText(const QString& value, const QString& boxName) {
    // Lets "r3Box" through but ignores "parBox" and "totalBox", which have their own formatting.
    if (!boxName.startsWith(QLatin1Char('r')) || !boxName.endsWith(QLatin1String("Box")))
        return;
    writeBox(boxName, ScoreText::roundText(value), _boxTextSize);
}

QString LeaderboardLandscapeSegment::holesText(int holes) const {
    return holes == 0 ? QString() : QString::number(holes);
}

// The par column shows the score to par, the total column the strokes.
QString LeaderboardLandscapeSegment::parBoxText(double v) const { return ScoreText::toPar(v); }
QString LeaderboardLandscapeSegment::totalBoxText(double v) const { return ScoreText::strokes(v); }

} // namespace fenmark
