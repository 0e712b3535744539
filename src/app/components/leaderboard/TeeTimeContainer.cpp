/*
 * Fills one header text field with two centred paragraphs, the title and then the description.
 * setTitle overwrites the field's markup and setDescription appends to it, so call them in that
 * order: a later setTitle drops the description line, and a second setDescription adds another.
 */
#include "app/components/leaderboard/TeeTimeContainer.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

namespace fenmark {

TeeTimeContainer::TeeTimeContainer() { Library::instance().build(QStringLiteral("TeeTimeContainer"), *this); }

namespace {
std::shared_ptr<rt::TextField> headerText(rt::MovieClip& c) {
    auto header = c.child<rt::DisplayObjectContainer>(QStringLiteral("header"));
    // Null when the header or its text is absent; the setters then just store the value.
    return header ? header->child<rt::TextField>(QStringLiteral("headerText")) : nullptr;
}
} // namespace

void TeeTimeContainer::setTitle(const QString& text) {
    _title = text;
    auto field = headerText(*this);
    if (!field)
        return;
    field->setAutoSize(rt::TextFieldAutoSize::LEFT);
    // The size fills %1 first; colour and text then go in together, so a "%3" in the title stays
    // literal.
    field->setHtmlText(QStringLiteral("<p align=\"center\"><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                           .arg(_titleTextSize)
                           .arg(_titleTextColor, rt::html::escape(text)));
}

void TeeTimeContainer::setDescription(const QString& text) {
    _description = text;
    auto field = headerText(*this);
    if (!field)
        return;
    field->setHtmlText(field->htmlText() + QStringLiteral("<p align=\"center\"><font size=\"%1\" color=\"%2\">%3</font></p>")
                                               .arg(_descriptionTextSize)
                                               .arg(_descriptionTextColor, rt::html::escape(text)));
}

} // namespace fenmark
