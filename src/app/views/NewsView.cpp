#include "app/views/NewsView.h"
#include "app/shell/MainSwf.h"
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark {

NewsView::NewsView(SingletonKey) {}
NewsView::NewsView() { throw std::logic_error("[NewsView] Singleton. Use getInstance()"); }
NewsView::~NewsView() = default;

std::shared_ptr<NewsView> NewsView::getInstance() {
    return AppContext::current().single<NewsView>([] { return std::make_shared<NewsView>(SingletonKey{}); });
}

void NewsView::addTopStories(const FeedRows&) {}
void NewsView::addBulletins(const FeedRows&) {}
void NewsView::addWeather(const FeedRows&) {}
void NewsView::addArticle(const std::shared_ptr<rt::DisplayObject>&) {}
void NewsView::updateNewsArticle(const FeedRows&) {}
void NewsView::removeArticle() {}
void NewsView::removeContent() {
    if (MainSwf* doc = docClass())
        if (auto layer = doc->_contentLayer())
            layer->removeChildren();
}


} // namespace fenmark
