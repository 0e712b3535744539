#include "app/components/DefaultContent.h"
#include "toolkit/control/AppContext.h"

namespace fenmark {

DefaultContent::DefaultContent(SingletonKey) {}
DefaultContent::~DefaultContent() = default;

std::shared_ptr<DefaultContent> DefaultContent::getInstance() {
    return AppContext::current().single<DefaultContent>(
        [] { return std::make_shared<DefaultContent>(SingletonKey{}); });
}

void DefaultContent::setContent(const QString& key, double, double, const std::shared_ptr<rt::DisplayObjectContainer>&) {
    shownKey = key;
}

void DefaultContent::removeContent() { shownKey.clear(); }

} // namespace fenmark
