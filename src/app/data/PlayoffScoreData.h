#pragma once

namespace fenmark {

// One player's result on one playoff hole, as the feed gives it (not a number when unreadable).
class PlayoffScoreData {
public:
    double hole_no() const { return _hole_no; }
    void setHole_no(double v) { _hole_no = v; }
    double score() const { return _score; }
    void setScore(double v) { _score = v; }
    double topar() const { return _topar; }
    void setTopar(double v) { _topar = v; }

protected:
    double _hole_no = 0;
    double _score = 0;
    double _topar = 0;
};

} // namespace fenmark
