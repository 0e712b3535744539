/*
 * Builds the header from library art and writes the player's name in two places, as styled markup
 * in the title and as plain text in the colour key. Either field may be absent; the name is stored
 * all the same.
 */
#include "app/components/leaderboard/StatisticsScreen.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

namespace fenmark {

StatisticsScreen::StatisticsScreen() { Library::instance().build(QStringLiteral("StatisticsScreen"), *this); }

void StatisticsScreen::setPlayerName(const QString& v) {
    _playerName = v;
    if (auto name = child<rt::TextField>(QStringLiteral("playerNameText"))) {
        name->setAutoSize(rt::TextFieldAutoSize::LEFT);
        // The three values go in by one arg call, so a "%1" inside a name is left as it is.
        name->setHtmlText(QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                              .arg(QString::number(_nameTextSize), _textColor, rt::html::escape(v)));
    }
    if (auto key = child<rt::DisplayObjectContainer>(QStringLiteral("keyMC")))
        if (auto text = key->child<rt::TextField>(QStringLiteral("playerText")))
            text->setText(v);
}

} // namespace fenmark
