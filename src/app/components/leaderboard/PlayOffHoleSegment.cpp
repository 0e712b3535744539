/*
 * Supplies the symbol and white text colour; PlayoffSegment does the rest.
 */
#include "app/components/leaderboard/PlayOffHoleSegment.h"

namespace fenmark {

PlayOffHoleSegment::PlayOffHoleSegment() : PlayoffSegment(QStringLiteral("PlayOffHoleSegment"), QStringLiteral("#FFFFFF")) {}

} // namespace fenmark
