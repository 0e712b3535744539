#include "app/views/VideoView.h"
#include "app/shell/MainSwf.h"
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark::views {

VideoView::VideoView(SingletonKey) {}
VideoView::VideoView() { throw std::logic_error("[VideoView] Singleton. Use getInstance()"); }
VideoView::~VideoView() = default;

std::shared_ptr<VideoView> VideoView::getInstance() {
    return AppContext::current().single<VideoView>([] { return std::make_shared<VideoView>(SingletonKey{}); });
}

void VideoView::addVideos(const FeedRows&) {}
void VideoView::addLiveVideo() {}
void VideoView::addLiveAudio() {}
void VideoView::removeContent() {
    if (MainSwf* doc = docClass())
        if (auto layer = doc->_contentLayer())
            layer->removeChildren();
}


} // namespace fenmark::views
