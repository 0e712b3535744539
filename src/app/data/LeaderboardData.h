#pragma once
#include "app/data/RecordText.h"
#include "app/data/RoundData.h"

#include <limits>

namespace fenmark {

// One row of the leaderboard: a plain value held in its LeaderboardList, numbers as numbers and
// texts as views of the texts the list keeps.
class LeaderboardData {
public:
    int playerID = 0;
    RecordText playerName;
    int currentPosition = 0;
    RecordText currentRank;
    RecordText country;
    int numberOfHolesPlayed = 0;
    double parRelativeScore = std::numeric_limits<double>::quiet_NaN();
    RecordText status; // never filled
    double total = std::numeric_limits<double>::quiet_NaN();
    RoundData roundData;
    RecordText arrowFrame; // "same", "up" or "down"
    RecordText hole;
    RecordText tot;
    RecordText scoreText;
};

} // namespace fenmark
