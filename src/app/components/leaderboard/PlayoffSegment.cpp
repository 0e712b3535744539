#include "app/components/leaderboard/PlayoffSegment.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

namespace fenmark {

PlayoffSegment::PlayoffSegment() : PlayoffSegment(QStringLiteral("PlayoffSegment"), QStringLiteral("#1B1B1B")) {}

PlayoffSegment::PlayoffSegment(const QString& symbol, const QString& textColour) : _textColor(textColour) {
    Library::instance().build(symbol, *this);
}

void PlayoffSegment::updateBox(int index, int value) {
    if (index < 0 || index >= BOXES)
        return;
    auto box = child<rt::DisplayObjectContainer>(QStringLiteral("holeBox%1").arg(index + 1));
    auto text = box ? box->child<rt::TextField>(QStringLiteral("boxText")) : nullptr;
    if (text)
        text->setHtmlText(QStringLiteral("<p align=\"center\"><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                              .arg(QString::number(_boxTextSize), _textColor, QString::number(value)));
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
