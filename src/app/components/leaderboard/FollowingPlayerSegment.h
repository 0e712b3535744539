#pragma once
#include "platform/display/MovieClip.h"

#include <QString>

namespace fenmark {

// One row of the follow picker: the player's name and a tick box. The row's fields travel as
// properties, which is what the view's tap handler reads and writes when it toggles the player.
class FollowingPlayerSegment : public rt::MovieClip {
public:
    FollowingPlayerSegment();
    QString className() const override { return QStringLiteral("FollowingPlayerSegment"); }

    QString playerName() const;
    void setPlayerName(const QString& name); // shown as HTML, escaped
    int playerID() const;
    void setPlayerID(int id);
    QString type() const;
    void setType(const QString& t);
    QString whichLeaderboard() const;
    void setWhichLeaderboard(const QString& w);
    bool selected() const;
    // Sets the flag and shows or hides the tick with it.
    void setSelected(bool s);

    // Fits the background to the row's size and keeps the box at the right end.
    void layout(double width, double height);

private:
    int _titleTextSize = 22;
    QString _titleTextColor = QStringLiteral("#1B1B1B");
};

} // namespace fenmark
