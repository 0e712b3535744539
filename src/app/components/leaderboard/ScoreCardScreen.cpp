/*
 * Writes the scorecard's title, name and position into its symbol's fields and lets go of the
 * grid's scroller when the card leaves the stage. The scroller is handed in from outside;
 * onRemovedFromStage takes it off the card and clears both the pointer and the flag, so a card
 * shown again needs to be given one anew. A value whose field is missing is still stored.
 */
#include "app/components/leaderboard/ScoreCardScreen.h"
#include "art/Library.h"
#include "platform/events/Event.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/components/scroller/ScrollerHorizontal.h"

namespace fenmark {

ScoreCardScreen::ScoreCardScreen() {
    Library::instance().build(QStringLiteral("ScoreCardScreen"), *this);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ScoreCardScreen::onRemovedFromStage);
}

ScoreCardScreen::~ScoreCardScreen() = default;

void ScoreCardScreen::onRemovedFromStage(rt::Event& e) {
    // Ignores the event when its target is another object, and a repeat once the scroller is gone.
    if (e.target() != this || !_articleScroller)
        return;
    // Removing the scroller from the card is what stops it.
    if (_articleScroller->parentPtr() == this)
        removeChild(_articleScroller.get());
    _articleScroller.reset();
    _scrollerAdded = false;
}

// Set as plain text, so unlike the two setters below it needs no escaping.
void ScoreCardScreen::setTitle(const QString& v) {
    _title = v;
    if (auto t = child<rt::TextField>(QStringLiteral("titleText")))
        t->setText(v);
}

void ScoreCardScreen::setPlayerName(const QString& v) {
    _playerName = v;
    if (auto t = child<rt::TextField>(QStringLiteral("nameText")))
        t->setHtmlText(QStringLiteral("<p align=\"left\"><font size=\"%1\" color=\"%2\">%3</font></p>")
                           .arg(QString::number(_textSize), _textColor, rt::html::escape(v)));
}

void ScoreCardScreen::setPlayerPosition(const QString& v) {
    _playerPosition = v;
    if (auto t = child<rt::TextField>(QStringLiteral("postitionText")))
        t->setHtmlText(QStringLiteral("<p align=\"right\"><font size=\"%1\" color=\"%2\">Position:%3</font></p>")
                           .arg(QString::number(_textSize), _textColor, rt::html::escape(v)));
}

} // namespace fenmark
