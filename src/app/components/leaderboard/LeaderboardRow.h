#pragma once
#include "platform/display/MovieClip.h"

#include <QList>
#include <QString>
#include <limits>

namespace rt {
class TextField;
}

namespace fenmark {

// What the portrait and landscape table rows share: the player fields, the position and name
// columns, the score boxes and the cut line. Built from the library symbol of the subclass.
class LeaderboardRow : public rt::MovieClip {
public:
    ~LeaderboardRow() override;

    int playerID() const { return _playerID; }
    void setPlayerID(int v);
    int currentPosition() const { return _currentPosition; }
    void setCurrentPosition(int v);
    QString type() const { return _type; }
    void setType(const QString& v);
    QString playerName() const { return _playerName; }
    void setPlayerName(const QString& v);
    QString currentRank() const { return _currentRank; }
    void setCurrentRank(const QString& v);
    int numberOfHolesPlayed() const { return _numberOfHolesPlayed; }
    void setNumberOfHolesPlayed(int v);
    void setNumberHole(const QString& v);
    double parRelativeScore() const { return _parRelativeScore; }
    void setParRelativeScore(double v);
    double total() const { return _total; }
    void setTotal(double v);

    // Columns left to right: position, name, then one per box; rows are `height` high.
    void layoutColumns(const QList<double>& widths, double height);
    // The plain text of a box (empty when the box is missing).
    QString boxText(const QString& boxName) const;
    // Keeps or drops the cut line and its label (the line makes the row 20 pixels taller).
    void setCutLine(bool keep);
    bool hasCutLine() const { return getChildByName(QStringLiteral("cutLine")) != nullptr; }

protected:
    LeaderboardRow(const QString& symbol, QStringList boxNames);
    virtual QString holesText(int holes) const = 0;
    virtual QString parBoxText(double v) const = 0;
    virtual QString totalBoxText(double v) const = 0;
    void writeBox(const QString& boxName, const QString& text, double size);
    void writeColumn(const QString& fieldName, const QString& text);

    int _titleTextSize = 18;
    int _subTitleSize = 14;
    QString _titleTextColor = QStringLiteral("#1B1B1B");
    int _boxTextSize = 16;
    int _holeTextSize = 12;
    int _playerID = 0;
    QString _playerName;
    int _currentPosition = 0;
    QString _currentRank;
    QString _country;
    int _numberOfHolesPlayed = 0;
    double _parRelativeScore = std::numeric_limits<double>::quiet_NaN();
    QString _status;
    double _total = std::numeric_limits<double>::quiet_NaN();
    QString _type;

private:
    QStringList boxNames_;
    double rowHeight_ = 60;
};

} // namespace fenmark
