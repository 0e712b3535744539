#pragma once
#include "platform/display/MovieClip.h"

#include <QList>
#include <QString>

namespace fenmark {

// The header of the Leaderboard and Following pages: a title, a smaller subtitle line under it,
// the column labels and the refresh and add-player buttons.
class LeaderboardHeader : public rt::MovieClip {
public:
    LeaderboardHeader();
    QString className() const override { return QStringLiteral("LeaderboardHeader"); }

    // The title replaces what the field holds; the subtitle is appended under it, so the title
    // goes first. Both are plain text.
    QString title() const { return _titleText; }
    void setTitle(const QString& text);
    QString subTitle() const { return _subTitle; }
    void setSubTitle(const QString& text);
    QString align() const { return _align; }
    void setAlign(const QString& a);

    // The column labels at the bottom of the header, one per column.
    void layoutColumns(const QList<double>& widths);

private:
    int _titleTextSize = 18;
    int _subTitleSize = 13;
    QString _titleTextColor = QStringLiteral("#FFFFFF");
    QString _titleText;
    QString _subTitle;
    QString _align = QStringLiteral("left");
};

} // namespace fenmark
