#pragma once
#include "app/data/PlayoffHoleData.h"
#include "app/data/PlayoffPlayerData.h"

#include <QList>
#include <QString>
#include <memory>

namespace fenmark {

// The playoff as its feed last gave it: status, winner, description, the holes played off and the
// players with their scores. The counts are the feed's own and are not checked against the lists.
class PlayoffData {
public:
    using HoleList = QList<std::shared_ptr<PlayoffHoleData>>;
    using PlayerList = QList<std::shared_ptr<PlayoffPlayerData>>;

    const QString& status() const { return _status; }
    void setStatus(const QString& v) { _status = v; }
    const QString& winner() const { return _winner; }
    void setWinner(const QString& v) { _winner = v; }
    const QString& description() const { return _description; }
    void setDescription(const QString& v) { _description = v; }
    double holesCount() const { return _holesCount; }
    void setHolesCount(double v) { _holesCount = v; }
    const HoleList& holesVector() const { return _holesVector; }
    double playersCount() const { return _playersCount; }
    void setPlayersCount(double v) { _playersCount = v; }
    const PlayerList& playersVector() const { return _playersVector; }

    // Both insert at the front: the reader visits the feed from the last element.
    void addHole(std::shared_ptr<PlayoffHoleData> hole) {
        if (hole)
            _holesVector.prepend(std::move(hole));
    }
    void addPlayer(std::shared_ptr<PlayoffPlayerData> player) {
        if (player)
            _playersVector.prepend(std::move(player));
    }

protected:
    QString _status;
    QString _winner;
    QString _description;
    double _holesCount = 0;
    HoleList _holesVector;
    double _playersCount = 0;
    PlayerList _playersVector;
};

} // namespace fenmark
