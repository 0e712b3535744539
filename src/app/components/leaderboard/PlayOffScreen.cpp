/*
 * Builds the playoff screen from its library symbol and writes marked-up text into it. The
 * constructor finds or makes the header, the content and the five text fields in the content, so
 * the setters can use those without a null check. The title field is not made here; when the
 * header lacks it, the header setters do nothing. The heading goes in first and the sub-heading is
 * appended to it.
 */
#include "app/components/leaderboard/PlayOffScreen.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/components/scroller/Scroller.h"

namespace fenmark {

PlayOffScreen::PlayOffScreen() {
    Library::instance().build(QStringLiteral("PlayOffScreen"), *this);
    header_ = child<rt::MovieClip>(QStringLiteral("header"));
    if (!header_) {
        header_ = std::make_shared<rt::MovieClip>();
        header_->setName(QStringLiteral("header"));
        addChild(header_);
    }
    content_ = child<rt::MovieClip>(QStringLiteral("content"));
    if (!content_) {
        content_ = std::make_shared<rt::MovieClip>();
        content_->setName(QStringLiteral("content"));
        addChild(content_);
    }
    // textIn looks inside content_, so content_ has to be in place by now.
    holeText_ = textIn(QStringLiteral("holeText"));
    playerText_ = textIn(QStringLiteral("playerText"));
    comentaryText_ = textIn(QStringLiteral("comentaryText"));
    summaryText_ = textIn(QStringLiteral("summaryText"));
    descriptionText_ = textIn(QStringLiteral("descriptionText"));
    // Stays hidden until setDescription is called, which shows it even for an empty string.
    descriptionText_->setVisible(false);
}

PlayOffScreen::~PlayOffScreen() = default;

// A field made here gets the name it was looked up by, so a later lookup finds it instead of
// making another.
std::shared_ptr<rt::TextField> PlayOffScreen::textIn(const QString& name) {
    auto t = content_->child<rt::TextField>(name);
    if (!t) {
        t = std::make_shared<rt::TextField>();
        t->setName(name);
        content_->addChild(t);
    }
    return t;
}

std::shared_ptr<rt::TextField> PlayOffScreen::titleText() const {
    return header_->child<rt::TextField>(QStringLiteral("titleTextfield"));
}

void PlayOffScreen::setHeaderString(const QString& v) {
    if (auto t = titleText()) {
        t->setAutoSize(rt::TextFieldAutoSize::LEFT);
        t->setHtmlText(QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                           .arg(QString::number(_titleTextSize), _textColor, rt::html::escape(v)));
    }
}

// Adds to what the title field holds, so setHeaderString comes first; calling this twice leaves
// two lines, while setHeaderString starts afresh.
void PlayOffScreen::setSubHeaderString(const QString& v) {
    if (auto t = titleText())
        t->setHtmlText(t->htmlText() + QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                                           .arg(QString::number(_subTitleTextSize - 4), _textColor,
                                                rt::html::escape(v)));
}

void PlayOffScreen::setDescription(const QString& v) {
    descriptionText_->setVisible(true);
    descriptionText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    descriptionText_->setHtmlText(QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                                      .arg(QString::number(_titleTextSize - 4), _textColor, rt::html::escape(v)));
}

void PlayOffScreen::setCommentaryString(const QString& html) {
    summaryText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    summaryText_->setHtmlText(html);
}

} // namespace fenmark
