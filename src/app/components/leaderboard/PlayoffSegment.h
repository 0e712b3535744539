#pragma once
#include "platform/display/MovieClip.h"

#include <QString>

namespace fenmark {

// One player row of the playoff grid: the label and four boxes, one per playoff hole. The hole
// rows (PlayOffHoleSegment) are the same row in light text.
class PlayoffSegment : public rt::MovieClip {
public:
    static constexpr int BOXES = 4;

    PlayoffSegment();
    QString className() const override { return QStringLiteral("PlayoffSegment"); }

    // Box index + 1 shows the value as a whole number, or "–" when it is no number or none a
    // playoff could have; indices outside the four boxes are ignored.
    void updateBox(int index, double value);

    const QString& playerName() const { return _playerName; }
    void setPlayerName(const QString& v);
    int playerID() const { return _playerID; }
    void setPlayerID(int v) { _playerID = v; }
    int currentPosition() const { return _currentPosition; }
    void setCurrentPosition(int v) { _currentPosition = v; }
    int numberOfHolesPlayed() const { return _numberOfHolesPlayed; }
    void setNumberOfHolesPlayed(int v) { _numberOfHolesPlayed = v; }
    const QString& parRelativeScore() const { return _parRelativeScore; }
    void setParRelativeScore(const QString& v) { _parRelativeScore = v; }
    const QString& total() const { return _total; }
    void setTotal(const QString& v) { _total = v; }
    const QString& type() const { return _type; }
    void setType(const QString& v) { _type = v; }
    const QString& currentRank() const { return _currentRank; }
    void setCurrentRank(const QString& v) { _currentRank = v; }
    const QString& country() const { return _country; }
    const QString& status() const { return _status; }

protected:
    PlayoffSegment(const QString& symbol, const QString& textColour);

private:
    int _playerID = 0;
    QString _playerName;
    int _currentPosition = 0;
    QString _currentRank;
    QString _country;
    int _numberOfHolesPlayed = 0;
    QString _parRelativeScore;
    QString _status;
    QString _total;
    QString _type;
    int _nameTextSize = 20;
    int _boxTextSize = 18;
    QString _textColor;
};

} // namespace fenmark
