/*
 * Takes the page's clip from the art, or adds an empty one under the same name, so image() is not
 * null after construction.
 */
#include "app/components/video/VideoLiveScreen.h"
#include "art/Library.h"

namespace fenmark {

VideoLiveScreen::VideoLiveScreen() {
    Library::instance().adopt(className(), *this);
    image_ = child<rt::MovieClip>(QStringLiteral("image"));
    if (!image_) {
        image_ = std::make_shared<rt::MovieClip>();
        image_->setName(QStringLiteral("image"));
        addChild(image_);
    }
}

VideoLiveScreen::~VideoLiveScreen() = default;

} // namespace fenmark
