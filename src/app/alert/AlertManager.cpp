#include "app/alert/AlertManager.h"
#include "toolkit/control/AppContext.h"

namespace fenmark {

AlertManager::AlertManager(SingletonKey) {}

std::shared_ptr<AlertManager> AlertManager::getInstance() {
    return AppContext::current().single<AlertManager>([] { return std::make_shared<AlertManager>(SingletonKey{}); });
}

void AlertManager::openAlert(const QString& title, const QString& message, const QString& label,
                             std::function<void()> retry) {
    if (alertAdded)
        return;
    alertAdded = true;
    lastAlert = {title, message, label};
    clickFunction = std::move(retry);
}

void AlertManager::pressButton() {
    if (!alertAdded)
        return;
    alertAdded = false;
    auto retry = std::move(clickFunction);
    clickFunction = nullptr;
    if (retry)
        retry();
}

} // namespace fenmark
