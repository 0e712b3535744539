#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace fenmark {

// The playoff as its feed last gave it: the holes played off, each with the players' scores.
class PlayoffData {
public:
    QList<QVariantList> holes; // one entry per playoff hole
    bool hasHoles() const { return !holes.isEmpty(); }
};

} // namespace fenmark
