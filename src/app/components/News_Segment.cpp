/*
 * Builds a news row from library art and fills it as its setters are called. Title, subtitle and
 * date share one text field: each call writes its markup straight into it, so the order of calls
 * is the order of the lines. The thumbnail setter uses the image height and container position
 * current at that moment, and later changes to either need another call.
 */
#include "app/components/News_Segment.h"
#include "app/shell/MainSwf.h"
#include "art/Library.h"
#include "platform/display/Bitmap.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/image/ImageUtils.h"

#include <algorithm>

namespace fenmark {

namespace {
const QString IMAGE_CONTAINER = QStringLiteral("imageContainer");
constexpr double THUMB_FADE_SEC = 0.2;
} // namespace

News_Segment::News_Segment(int x, int y) {
    Library::instance().adopt(QStringLiteral("News_Segment"), *this);
    // The art only marks where the image container sits; the working container takes that place.
    imageContainer_ = std::make_shared<ImageContainer>();
    Library::fillSlot(*this, IMAGE_CONTAINER, imageContainer_);
    mcMask_ = child<rt::MovieClip>(QStringLiteral("mcMask"));
    arrow_mc_ = child<rt::MovieClip>(QStringLiteral("arrow_mc"));
    bg_ = child<rt::MovieClip>(QStringLiteral("bg"));
    descriptionText_ = child<rt::TextField>(QStringLiteral("descriptionText"));
    if (!descriptionText_) {
        descriptionText_ = std::make_shared<rt::TextField>();
        descriptionText_->setName(QStringLiteral("descriptionText"));
        descriptionText_->setMultiline(true);
        addChild(descriptionText_);
    }

    setPosition(x, y);
    // What the placed container is given in the art; mediaThumb sets these again for its picture.
    imageContainer_->setFitMethod(ImageUtils::METHOD_FILL);
    imageContainer_->setFadeTime(THUMB_FADE_SEC);
}

News_Segment::~News_Segment() = default;

// All three values go into one arg() call, which substitutes in a single pass. A title holding
// "%1" therefore keeps those characters instead of having them replaced by a later value.
QString News_Segment::styled(const QString& plain, int size, const QString& colour) {
    // Feed text becomes markup only escaped, so a stray '<' or '&' shows as itself.
    return QStringLiteral("<p><font size=\"%1\" color=\"%2\">%3</font></p>")
        .arg(QString::number(size), rt::html::escape(colour), rt::html::escape(plain));
}

void News_Segment::appendLine(const QString& plain, int size, const QString& colour) {
    // The field's markup is read back and set again with one more paragraph, so earlier lines keep
    // their own size and colour. Calling a setter twice adds its line twice.
    descriptionText_->setHtmlText(descriptionText_->htmlText() + styled(plain, size, colour));
}

void News_Segment::setTitle(const QString& v) {
    _title = v;
    descriptionText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    descriptionText_->setHtmlText(styled(v, _titleTextSize, _titleTextColor));
}

void News_Segment::setSubTitle(const QString& v) {
    _subTitle = v;
    appendLine(v, _descriptionTextSize, _descriptionTextColor);
}

void News_Segment::setPubDate(const QString& v) {
    _pubDate = v;
    appendLine(v, _publishTextSize, _publishTextColor);
}

void News_Segment::setMediaThumb(const QString& v) {
    _mediaThumb = v;
    // The frame is square with the image height as its side: 90 gives 90 by 90, and a negative
    // height counts as 0.
    const double side = std::max(0, _imageHeight);
    imageContainer_->setFrameWidth(side);
    imageContainer_->setFrameHeight(side);
    imageContainer_->setFadeTime(THUMB_FADE_SEC);
    imageContainer_->setFitMethod(ImageUtils::METHOD_FILL);
    // The source comes after frame, fade and fit, so those settings are in place when it is handed
    // over.
    imageContainer_->setSource(v);
    if (mcMask_) {
        // The fill overflows the frame; the mask cuts it back to the square.
        mcMask_->setPosition(imageContainer_->x(), imageContainer_->y());
        mcMask_->setWidth(side);
        mcMask_->setHeight(side);
        imageContainer_->setMask(mcMask_);
    }
}

void News_Segment::manageRemovedFromStage(rt::Event&) { imageContainer_->close(); }

void News_Segment::manageImageLoaded() {
    // The row holds the document class only weakly, so it may be gone by now; in that case nothing
    // is drawn.
    auto doc = _docClass.lock();
    if (!doc)
        return;
    auto picture = doc->convertToBitmap(*imageContainer_, true, imageContainer_->frameWidth(),
                                        imageContainer_->frameHeight());
    picture->setPosition(imageContainer_->x(), imageContainer_->y());
    addChild(picture);
}

} // namespace fenmark
