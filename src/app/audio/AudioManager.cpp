/*
 * Stores the address of a radio stream in launchRadio and clears it in kill without playing
 * anything, on an instance obtained through the current AppContext.
 */
#include "app/audio/AudioManager.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark {

AudioManager::AudioManager(SingletonKey) {}
AudioManager::AudioManager() { throw std::logic_error("[AudioManager] Singleton. Use getInstance()"); }
AudioManager::~AudioManager() = default;

std::shared_ptr<AudioManager> AudioManager::getInstance() {
    return AppContext::current().single<AudioManager>([] { return std::make_shared<AudioManager>(SingletonKey{}); });
}

void AudioManager::launchRadio(const QString& url) {
    _url = url;
    // The log line is optional: without a current platform the address is still kept.
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(QStringLiteral("[AudioManager] radio stream kept; no media component to play it"));
}

void AudioManager::kill() { _url.clear(); }

} // namespace fenmark
