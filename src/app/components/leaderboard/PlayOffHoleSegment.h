#pragma once
#include "app/components/leaderboard/PlayoffSegment.h"

namespace fenmark {

// A row of the playoff's hole grid: the player row's twin in light text on green.
class PlayOffHoleSegment : public PlayoffSegment {
public:
    PlayOffHoleSegment();
    QString className() const override { return QStringLiteral("PlayOffHoleSegment"); }
};

} // namespace fenmark
