#pragma once
#include "app/components/leaderboard/LeaderboardRow.h"

namespace fenmark {

// One row of the landscape table: position, name, holes, the four rounds, score to par and strokes.
class LeaderboardLandscapeSegment : public LeaderboardRow {
public:
    LeaderboardLandscapeSegment();
    QString className() const override { return QStringLiteral("LeaderboardLandscapeSegment"); }

    // Writes a round box ("r1Box" to "r4Box").
    void setRoundText(const QString& value, const QString& boxName);

protected:
    QString holesText(int holes) const override;
    QString parBoxText(double v) const override;
    QString totalBoxText(double v) const override;
};

} // namespace fenmark
