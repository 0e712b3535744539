/*
 * Assembles the parts shared by the course pages and styles their text. The constructor takes
 * parts from the art or creates them, so the setters need no null checks. Title and second line
 * share one field, and setting the title again drops the second line. The picture setter reads the
 * image size and container position at the time of the call, so those come first.
 */
#include "app/components/course/CoursePage.h"
#include "app/components/NamedParts.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/image/ImageUtils.h"

namespace fenmark {

namespace {

const QString IMAGE_CONTAINER = QStringLiteral("imageContainer");
constexpr double PICTURE_FADE_SEC = 0.5;

} // namespace

CoursePage::CoursePage(const QString& symbol, Style title, Style second, Style body)
    : titleStyle_(std::move(title)), secondStyle_(std::move(second)), bodyStyle_(std::move(body)) {
    Library::instance().adopt(symbol, *this);
    body_ = ensureClip(*this, QStringLiteral("body"));
    header_ = ensureClip(*this, QStringLiteral("header"));
    titleText_ = ensureText(*this, QStringLiteral("titleText"));
    content_ = ensureClip(*this, QStringLiteral("content"));
    // The content clip must exist by now, because the body text, mask and picture container are
    // looked up in it and not on the page.
    bodyText_ = ensureText(*content_, QStringLiteral("bodyText"));
    mcMask_ = ensureClip(*content_, QStringLiteral("mcMask"));

    // The art only marks where the image container sits; the working container takes that place.
    imageContainer_ = std::make_shared<ImageContainer>();
    Library::fillSlot(*content_, IMAGE_CONTAINER, imageContainer_, 0);
    // The mask stays hidden until setMediaURL has a picture to clip, so it does not show as a
    // shape of its own.
    mcMask_->setVisible(false);
}

CoursePage::~CoursePage() = default;

// Splits at the break tags, escapes each piece, then joins the pieces again. Two breaks in a row
// between "One" and "Two" give "One", an empty piece and "Two"; keeping the empty piece brings
// both breaks back, so the gap between paragraphs survives.
QString CoursePage::styled(const QString& text, const Style& style) {
    // Only the line break survives as markup; any other '<' or '&' shows as itself.
    QStringList pieces = text.split(QStringLiteral("<br>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (QString& p : pieces)
        p = rt::html::escape(p);
    return QStringLiteral("<p><font size=\"%1\" color=\"%2\">%3</font></p>")
        .arg(QString::number(style.size), rt::html::escape(style.colour), pieces.join(QStringLiteral("<br>")));
}

void CoursePage::setTitle(const QString& v) {
    _title = v;
    titleText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    titleText_->setHtmlText(styled(v, titleStyle_));
}

void CoursePage::appendSecondLine(const QString& v) {
    titleText_->setHtmlText(titleText_->htmlText() + styled(v, secondStyle_));
}

void CoursePage::setDescription(const QString& v) {
    _description = v;
    bodyText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    bodyText_->setHtmlText(styled(v, bodyStyle_));
}

void CoursePage::setMediaURL(const QString& v) {
    _mediaURL = v;
    imageContainer_->setFrameWidth(_imageWidth);
    imageContainer_->setFrameHeight(_imageHeight);
    imageContainer_->setFadeTime(PICTURE_FADE_SEC);
    imageContainer_->setFitMethod(ImageUtils::METHOD_STRETCH);
    imageContainer_->setSource(v);
    // The mask copies the container's position once. If the container is moved within the content
    // clip afterwards, this setter has to run again to line them up.
    mcMask_->setPosition(imageContainer_->x(), imageContainer_->y());
    mcMask_->setWidth(_imageWidth);
    mcMask_->setHeight(_imageHeight);
    mcMask_->setVisible(true);
    imageContainer_->setMask(mcMask_);
}

void CoursePage::removeSelf() { rt::Platform::current().log().write(QStringLiteral("remove")); }

} // namespace fenmark
