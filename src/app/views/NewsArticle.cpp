/*
 * Shows one news story: a title with its date, a body text and an optional picture, set through
 * separate calls after construction. The constructor collects the parts from the library art and
 * puts a working image container in the marked place. Text setters keep the plain value and write
 * it as styled markup; title and date share one field, so the title has to be set first.
 */
#include "app/views/NewsArticle.h"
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

NewsArticle::NewsArticle(int x, int y) {
    Library::instance().adopt(QStringLiteral("NewsArticle"), *this);
    body_ = ensureClip(*this, QStringLiteral("body"));
    header_ = ensureClip(*this, QStringLiteral("header"));
    titleText_ = ensureText(*this, QStringLiteral("titleText"));
    // Must exist before the next two calls, which look inside it.
    content_ = ensureClip(*this, QStringLiteral("content"));
    bodyText_ = ensureText(*content_, QStringLiteral("bodyText"));
    mcMask_ = ensureClip(*content_, QStringLiteral("mcMask"));

    // The art only marks where the image container sits; the working container takes that place.
    imageContainer_ = std::make_shared<ImageContainer>();
    Library::fillSlot(*content_, IMAGE_CONTAINER, imageContainer_, 0);
    // No picture until mediaURL: the mask is only a shape until it masks the container.
    mcMask_->setVisible(false);
    setPosition(x, y);
}

NewsArticle::~NewsArticle() = default;

QString NewsArticle::styled(const QString& plain, int size, const QString& colour) {
    // Feed text becomes markup only escaped, so a stray '<' or '&' shows as itself.
    QString body = rt::html::escape(plain);
    // Line breaks are put in after escaping; the other way round the break tags would show as
    // text.
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // All three values go into one arg() call, so a %1 inside feed text stays as it is; chained
    // calls would replace it.
    return QStringLiteral("<p><font size=\"%1\" color=\"%2\">%3</font></p>")
        .arg(QString::number(size), rt::html::escape(colour), body);
}

void NewsArticle::setTitle(const QString& v) {
    _title = v;
    titleText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    titleText_->setHtmlText(styled(v, _titleTextSize, _titleTextColor));
}

void NewsArticle::setDescription(const QString& v) {
    _description = v;
    bodyText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    bodyText_->setHtmlText(styled(v, _descriptionTextSize, _descriptionTextColor));
}

// Appends to the title field: a later setTitle wipes the date, and a second call here adds another
// date paragraph.
void NewsArticle::setPubDate(const QString& v) {
    _pubDate = v;
    titleText_->setHtmlText(titleText_->htmlText() + styled(v, _publishTextSize, _publishTextColor));
}

void NewsArticle::setMediaURL(const QString& v) {
    _mediaURL = v;
    // Size, fade and fit go in before the source, so they are in place when it is set. A later
    // change of _imageWidth or _imageHeight needs another call to take effect here.
    imageContainer_->setFrameWidth(_imageWidth);
    imageContainer_->setFrameHeight(_imageHeight);
    imageContainer_->setFadeTime(PICTURE_FADE_SEC);
    imageContainer_->setFitMethod(ImageUtils::METHOD_FIT_SCALEUP);
    imageContainer_->setSource(v);
    mcMask_->setPosition(imageContainer_->x(), imageContainer_->y());
    mcMask_->setWidth(_imageWidth);
    mcMask_->setHeight(_imageHeight);
    mcMask_->setVisible(true);
    imageContainer_->setMask(mcMask_);
}

// Only writes a log line; the article stays in the display list.
void NewsArticle::removeSelf() { rt::Platform::current().log().write(QStringLiteral("remove")); }

} // namespace fenmark
