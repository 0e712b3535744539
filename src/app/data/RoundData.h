#pragma once
#include <QString>

namespace fenmark {

// The four round fields of one leaderboard row: each the score against par in that round as the
// feed gives it ("0" at par, empty when not started).
class RoundData {
public:
    QString round1;
    QString round2;
    QString round3;
    QString round4;
};

} // namespace fenmark
