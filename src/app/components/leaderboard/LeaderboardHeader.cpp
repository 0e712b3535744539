/*
 * Writes title and subtitle as paragraphs into one shared text field and spreads the column
 * labels. Alignment is read when each text is written, so it has to be set before them; changing
 * it later does not restyle what is there.
 */
#include "app/components/leaderboard/LeaderboardHeader.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {
// The order matters: layoutColumns gives the label at each index the width at the same index.
const char* const LABELS[] = {"posText", "nameText", "holeText", "parText", "totalText"};
}

LeaderboardHeader::LeaderboardHeader() { Library::instance().build(QStringLiteral("LeaderboardHeader"), *this); }

void LeaderboardHeader::setAlign(const QString& a) {
    // Any other value keeps the previous alignment. This also limits what enters the markup, where
    // the alignment is not escaped.
    if (a == QLatin1String("left") || a == QLatin1String("right") || a == QLatin1String("center"))
        _align = a;
}

void LeaderboardHeader::setTitle(const QString& text) {
    _titleText = text;
    auto field = child<rt::TextField>(QStringLiteral("titleTextfield"));
    if (!field)
        return;
    field->setAutoSize(rt::TextFieldAutoSize::LEFT);
    field->setHtmlText(QStringLiteral("<p align=\"%1\"><b><font size=\"%2\" color=\"%3\">%4</font></b></p>")
                           .arg(_align)
                           .arg(_titleTextSize)
                           .arg(_titleTextColor, rt::html::escape(text)));
}

void LeaderboardHeader::setSubTitle(const QString& text) {
    _subTitle = text;
    auto field = child<rt::TextField>(QStringLiteral("titleTextfield"));
    if (!field)
        return;
    field->setHtmlText(field->htmlText() + QStringLiteral("<p align=\"%1\"><font size=\"%2\" color=\"#E8CE6B\">%3</font></p>")
                                               .arg(_align)
                                               .arg(_subTitleSize)
                                               .arg(rt::html::escape(text)));
}

void LeaderboardHeader::layoutColumns(const QList<double>& widths) {
    double x = 0;
    for (int i = 0; i < 5 && i < widths.size(); ++i) {
        if (auto l = child<rt::TextField>(QString::fromLatin1(LABELS[i]))) {
            l->setX(x);
            l->setWidth(widths[i]);
        }
        // The offset advances even when a label is missing, so later columns stay in place. Widths
        // 40, 200 and 50 put the labels at 0, 40 and 240.
        x += widths[i];
    }
}

} // namespace fenmark
