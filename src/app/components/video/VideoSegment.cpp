#include "app/components/video/VideoSegment.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/image/ImageUtils.h"

#include <algorithm>

namespace fenmark {

namespace {
const QString IMAGE_CONTAINER = QStringLiteral("imageContainer");
constexpr double THUMB_FADE_SEC = 0.2;

// A child the art must provide; made bare when it does not, so the row never holds a null.
template <class T>
std::shared_ptr<T> ensure(rt::DisplayObjectContainer& row, const QString& name) {
    if (auto c = row.child<T>(name))
        return c;
    auto c = std::make_shared<T>();
    c->setName(name);
    row.addChild(c);
    return c;
}
} // namespace

VideoSegment::VideoSegment() {
    Library::instance().adopt(QStringLiteral("VideoSegment"), *this);
    // The art only marks where the image container sits; the working container takes that place.
    imageContainer_ = std::make_shared<ImageContainer>();
    Library::fillSlot(*this, IMAGE_CONTAINER, imageContainer_);
    mcMask_ = ensure<rt::MovieClip>(*this, QStringLiteral("mcMask"));
    dateText_ = ensure<rt::TextField>(*this, QStringLiteral("dateText"));
    bg_ = ensure<rt::MovieClip>(*this, QStringLiteral("bg"));
    descriptionText_ = ensure<rt::TextField>(*this, QStringLiteral("descriptionText"));
    playButton_ = ensure<rt::MovieClip>(*this, QStringLiteral("playButton"));
    btnBlocker_ = ensure<rt::Sprite>(*this, QStringLiteral("btnBlocker"));
    btnBlocker_->setAlpha(0);
}

VideoSegment::~VideoSegment() = default;

QString VideoSegment::styled(const QString& plain, int size, const QString& colour, bool bold) {
    // Feed text becomes markup only escaped, so a stray '<' or '&' shows as itself.
    const QString body = rt::html::escape(plain);
    return QStringLiteral("<p><font size=\"%1\" color=\"%2\">%3</font></p>")
        .arg(QString::number(size), colour, bold ? QStringLiteral("<b>") + body + QStringLiteral("</b>") : body);
}

void VideoSegment::setTitle(const QString& v) {
    _title = v;
    setProp(QStringLiteral("title"), v);
    descriptionText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    descriptionText_->setHtmlText(styled(v, _titleTextSize, _titleTextColor, true));
}

void VideoSegment::setSubTitle(const QString& v) {
    _subTitle = v;
    descriptionText_->setHtmlText(descriptionText_->htmlText() +
                                  styled(v, _descriptionTextSize, _descriptionTextColor, false));
}

void VideoSegment::setPubDate(const QString& v) {
    _pubDate = v;
    // The blocker covers the date band across the card, so a press on the label is no press on
    // anything under it.
    btnBlocker_->setPosition(dateText_->x(), dateText_->y());
    btnBlocker_->setWidth(bg_->width());
    dateText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    dateText_->setHtmlText(dateText_->htmlText() +
                           styled(QStringLiteral(" ") + v + QStringLiteral(" "), _publishTextSize, _publishTextColor,
                                  true));
}

void VideoSegment::setMediaThumb(const QString& v) {
    _mediaThumb = v;
    const double side = std::max(0, _imageHeight);
    imageContainer_->setFrameWidth(side);
    imageContainer_->setFrameHeight(side);
    imageContainer_->setFadeTime(THUMB_FADE_SEC);
    imageContainer_->setFitMethod(ImageUtils::METHOD_FILL);
    imageContainer_->setSource(v);
    // The fill overflows the frame; the mask cuts it back to the square.
    mcMask_->setPosition(imageContainer_->x(), imageContainer_->y());
    mcMask_->setWidth(side);
    mcMask_->setHeight(side);
    imageContainer_->setMask(mcMask_);
}

void VideoSegment::setType(const QString& v) {
    _type = v;
    setProp(QStringLiteral("type"), v);
}

void VideoSegment::setVideoStreamUrl(const QString& v) {
    _videoStreamUrl = v;
    setProp(QStringLiteral("videoStreamUrl"), v);
}

} // namespace fenmark
