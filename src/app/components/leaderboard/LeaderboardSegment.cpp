/*
 * Names the symbol and its three boxes, in the order they take the columns, and words the values
 * shown in them.
 */
#include "app/components/leaderboard/LeaderboardSegment.h"
#include "app/components/leaderboard/ScoreText.h"

namespace fenmark {

LeaderboardSegment::LeaderboardSegment()
    : LeaderboardRow(QStringLiteral("LeaderboardSegment"),
                     {QStringLiteral("holeBox"), QStringLiteral("parBox"), QStringLiteral("totalBox")}) {}

// Zero holes shows a dash; the base class has already held back negative counts.
QString LeaderboardSegment::holesText(int holes) const {
    return holes == 0 ? QStringLiteral("-") : QString::number(holes);
}

QString LeaderboardSegment::parBoxText(double v) const { return ScoreText::round(v); }
QString LeaderboardSegment::totalBoxText(double v) const { return ScoreText::toPar(v); }

} // namespace fenmark
