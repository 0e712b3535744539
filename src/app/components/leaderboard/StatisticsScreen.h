#pragma once
#include "platform/display/MovieClip.h"

#include <QString>

namespace fenmark {

// The statistics sub-screen's header: the player's name and the key of the two bar colours. The
// rows are added under it by the view.
class StatisticsScreen : public rt::MovieClip {
public:
    StatisticsScreen();
    QString className() const override { return QStringLiteral("StatisticsScreen"); }

    const QString& playerName() const { return _playerName; }
    void setPlayerName(const QString& v);
    bool scrollerAdded() const { return _scrollerAdded; }
    void setScrollerAdded(bool v) { _scrollerAdded = v; }

private:
    int _nameTextSize = 22;
    int _smallTextSize = 15;
    QString _textColor = QStringLiteral("#0B4D2C");
    QString _playerName;
    bool _scrollerAdded = false;
};

} // namespace fenmark
