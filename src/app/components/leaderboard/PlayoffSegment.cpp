/*
 * Fills one row of the playoff grid, finding its fields by child name in the symbol it was built
 * from. The two constructors differ only in symbol and text colour, which is how the hole rows
 * reuse the class. updateBox and setPlayerName write HTML to the fields; the other values are only
 * stored.
 */
#include "app/components/leaderboard/PlayoffSegment.h"
#include "app/components/leaderboard/ScoreText.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

#include <cmath>

namespace fenmark {

PlayoffSegment::PlayoffSegment() : PlayoffSegment(QStringLiteral("PlayoffSegment"), QStringLiteral("#1B1B1B")) {}

PlayoffSegment::PlayoffSegment(const QString& symbol, const QString& textColour) : _textColor(textColour) {
    Library::instance().build(symbol, *this);
}

void PlayoffSegment::updateBox(int index, double value) {
    if (index < 0 || index >= BOXES)
        return;
    // Fractions are cut toward zero, so trunc turns 3.9 into 3. sane is asked first, before the
    // cast to qint64.
    const QString shown = ScoreText::sane(value) ? QString::number(qint64(std::trunc(value))) : ScoreText::NOT_SHOWN;
    // Names count from 1: index 0 is holeBox1 and index 3 is holeBox4.
    auto box = child<rt::DisplayObjectContainer>(QStringLiteral("holeBox%1").arg(index + 1));
    auto text = box ? box->child<rt::TextField>(QStringLiteral("boxText")) : nullptr;
    if (text)
        text->setHtmlText(QStringLiteral("<p align=\"center\"><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                              .arg(QString::number(_boxTextSize), _textColor, shown));
}

void PlayoffSegment::setPlayerName(const QString& v) {
    _playerName = v;
    if (auto t = child<rt::TextField>(QStringLiteral("nameText"))) {
        t->setAutoSize(rt::TextFieldAutoSize::LEFT);
        t->setHtmlText(QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                           .arg(QString::number(_nameTextSize), _textColor, rt::html::escape(v)));
    }
}

} // namespace fenmark
