#pragma once
#include "app/data/RoundData.h"

#include <QList>
#include <QString>
#include <limits>
#include <memory>

namespace fenmark {

// One row of the leaderboard.
class LeaderboardData {
public:
    int playerID = 0;
    QString playerName;
    int currentPosition = 0;
    QString currentRank;
    QString country;
    int numberOfHolesPlayed = 0;
    double parRelativeScore = std::numeric_limits<double>::quiet_NaN();
    QString status;
    double total = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<RoundData> roundData;
    QString arrowFrame;
    QString hole;
    QString tot;
    QString scoreText;
};

using LeaderboardList = QList<std::shared_ptr<LeaderboardData>>;

} // namespace fenmark
