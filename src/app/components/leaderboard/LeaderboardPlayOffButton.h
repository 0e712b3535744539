#pragma once
#include "platform/display/MovieClip.h"

namespace fenmark {

// The bar under the leaderboard header that opens the playoff while there is one.
class LeaderboardPlayOffButton : public rt::MovieClip {
public:
    LeaderboardPlayOffButton();
    QString className() const override { return QStringLiteral("LeaderboardPlayOffButton"); }

    void setBtnText(const QString& text);

    QString type = QStringLiteral("playOffButton");

private:
    QString _btnText;
};

} // namespace fenmark
