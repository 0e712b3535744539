#include "app/views/CourseView.h"
#include "app/shell/MainSwf.h"
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark {

CourseView::CourseView(SingletonKey) {}
CourseView::CourseView() { throw std::logic_error("[CourseView] Singleton. Use getInstance()"); }
CourseView::~CourseView() = default;

std::shared_ptr<CourseView> CourseView::getInstance() {
    return AppContext::current().single<CourseView>([] { return std::make_shared<CourseView>(SingletonKey{}); });
}

void CourseView::addCourse() {}
void CourseView::addHoles(const FeedRows&) {}
void CourseView::addDravellpage() {}
void CourseView::addHoleStats(const std::shared_ptr<rt::DisplayObject>&) {}
void CourseView::addHoleInfo(const std::shared_ptr<rt::DisplayObject>&) {}
void CourseView::removeArticle() {}
void CourseView::removeContent() {
    if (MainSwf* doc = docClass())
        if (auto layer = doc->_contentLayer())
            layer->removeChildren();
}


} // namespace fenmark
