#pragma once
#include "app/data/RecordText.h"

namespace fenmark {

// The four round fields of one leaderboard row: each the score against par in that round as the
// feed gives it ("0" at par, empty when not started).
class RoundData {
public:
    RecordText round1;
    RecordText round2;
    RecordText round3;
    RecordText round4;
};

} // namespace fenmark
