#pragma once
#include "app/data/PlayoffScoreData.h"

#include <QList>
#include <QString>
#include <memory>

namespace fenmark {

// One player of the playoff with the scores hole by hole.
class PlayoffPlayerData {
public:
    using ScoreList = QList<std::shared_ptr<PlayoffScoreData>>;

    double id() const { return _id; }
    void setId(double v) { _id = v; }
    const QString& name() const { return _name; }
    void setName(const QString& v) { _name = v; }
    const ScoreList& scoreVector() const { return _scoreVector; }

    // At the front: the reader visits the scores from the last, so the list ends in feed order.
    void addScore(std::shared_ptr<PlayoffScoreData> score) {
        if (score)
            _scoreVector.prepend(std::move(score));
    }

protected:
    double _id = 0;
    QString _name;
    ScoreList _scoreVector;
};

} // namespace fenmark
