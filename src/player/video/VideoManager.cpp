#include "player/video/VideoManager.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "toolkit/control/AppContext.h"
#include "toolkit/utils/URLUtils.h"

#include <stdexcept>

namespace fenmark {

VideoManager::VideoManager(SingletonKey) {}
VideoManager::VideoManager() { throw std::logic_error("[VideoManager] Singleton. Use getInstance()"); }
VideoManager::~VideoManager() = default;

std::shared_ptr<VideoManager> VideoManager::getInstance() {
    return AppContext::current().single<VideoManager>([] { return std::make_shared<VideoManager>(SingletonKey{}); });
}

void VideoManager::launchVideo(const QString& url, const QString& title, const QString& type) {
    if (videoAdded)
        return;
    launches_.push_back({url, title, type});
    // Stream URLs may carry credentials and tokens: the log gets the address without them.
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(QStringLiteral("[VideoManager] launch %1 \"%2\" %3").arg(type, title, URLUtils::withoutSecrets(url)));
}

} // namespace fenmark
