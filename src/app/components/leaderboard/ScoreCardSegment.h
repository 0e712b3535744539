#pragma once
#include "platform/display/MovieClip.h"

#include <QString>
#include <memory>

namespace fenmark {

class MainSwf;

// One scorecard cell: a text over a frame that tells the score to par ("eagle" to
// "doubleBogey"), or "score" for the OUT, IN and TOTAL sums.
class ScoreCardSegment : public rt::MovieClip {
public:
    explicit ScoreCardSegment(double side = 60);
    QString className() const override { return QStringLiteral("ScoreCardSegment"); }

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }
    const QString& statLabel() const { return _statLabel; }
    void setStatLabel(const QString& v);

    const std::shared_ptr<rt::MovieClip>& bg() const { return bg_; }
    double side() const { return _side; }

private:
    std::weak_ptr<MainSwf> _docClass;
    QString _statLabel;
    int _textSize = 16;
    QString _textColor = QStringLiteral("#1B1B1B");
    double _side;
    std::shared_ptr<rt::MovieClip> bg_;
};

} // namespace fenmark
