/*
 * Builds the button from its library symbol and puts its label in the playOffText field, escaped
 * because that field takes HTML.
 */
#include "app/components/leaderboard/LeaderboardPlayOffButton.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

namespace fenmark {

LeaderboardPlayOffButton::LeaderboardPlayOffButton() {
    Library::instance().build(QStringLiteral("LeaderboardPlayOffButton"), *this);
    setProp(QStringLiteral("type"), type);
}

// The label is kept even when the symbol has no such field.
void LeaderboardPlayOffButton::setBtnText(const QString& text) {
    _btnText = text;
    if (auto field = child<rt::TextField>(QStringLiteral("playOffText")))
        field->setHtmlText(rt::html::escape(text));
}

} // namespace fenmark
