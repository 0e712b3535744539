#include "app/components/video/VideoLiveScreen.h"
#include "art/Library.h"

namespace fenmark {

VideoLiveScreen::VideoLiveScreen() {
    if (auto art = Library::instance().create(className()))
        while (art->numChildren() > 0)
            addChild(art->removeChildAt(0));
    image_ = child<rt::MovieClip>(QStringLiteral("image"));
    if (!image_) {
        image_ = std::make_shared<rt::MovieClip>();
        image_->setName(QStringLiteral("image"));
        addChild(image_);
    }
}

VideoLiveScreen::~VideoLiveScreen() = default;

} // namespace fenmark
