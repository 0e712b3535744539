#pragma once
#include "app/components/leaderboard/LeaderboardRow.h"

namespace fenmark {

// One row of the portrait Leaderboard and Following tables: position, name and three boxes.
class LeaderboardSegment : public LeaderboardRow {
public:
    LeaderboardSegment();
    QString className() const override { return QStringLiteral("LeaderboardSegment"); }

protected:
    QString holesText(int holes) const override;
    QString parBoxText(double v) const override;
    QString totalBoxText(double v) const override;
};

} // namespace fenmark
