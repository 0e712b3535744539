/*
 * Ties the clock, the stage and the services together and makes the newest platform on a thread
 * the current one. Construction connects the scheduler's frames to the stage, and destruction
 * undoes that link before the members go. Services are looked up at each call: most fall back to a
 * fake that is created once and kept, while the store and the tween engine must already exist.
 */
#include "platform/Platform.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/device/RecordingBrowser.h"
#include "platform/device/ScriptedOrientation.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/net/FakeNetwork.h"
#include "platform/tween/TweenEngine.h"

#include <stdexcept>

namespace rt {

namespace {
// Each thread has its own current platform, so one built on another thread is not visible here.
thread_local Platform* currentPlatform = nullptr;
}

Platform::Platform(Scheduler::Mode mode, int stageWidth, int stageHeight)
    : scheduler_(std::make_unique<Scheduler>(mode)), stage_(std::make_shared<Stage>(stageWidth, stageHeight)) {
    // Remembering the outer platform lets them nest: building B inside A makes B current, and
    // destroying B brings A back.
    previous_ = currentPlatform;
    currentPlatform = this;
    scheduler_->setFrameRate(stage_->frameRate());
    scheduler_->setFrameHandler([this] { stage_->tick(); });
    tweens_ = std::make_shared<TweenEngine>(*scheduler_);
}

Platform::~Platform() {
    // The handler captures this platform, so it is removed first. The children go next, while the
    // services still exist and this platform is still current, since members are destroyed after
    // this body ends.
    scheduler_->setFrameHandler(nullptr);
    stage_->removeChildren();
    if (currentPlatform == this)
        currentPlatform = previous_;
}

Platform& Platform::current() {
    if (!currentPlatform)
        throw std::logic_error("no platform has been built");
    return *currentPlatform;
}

Platform* Platform::currentOrNull() { return currentPlatform; }

// Turns a missing service into a std::logic_error that names it, where a plain dereference of null
// would be undefined behaviour.
template <class T> static T& need(const std::shared_ptr<T>& p, const char* what) {
    if (!p)
        throw std::logic_error(std::string("the platform has no ") + what);
    return *p;
}

LocalStore& Platform::store() { return need(store_, "local store"); }
// Unset services start as their fakes, so a test or headless run never reaches the outside by accident.
template <class Fake, class T> static T& orFake(std::shared_ptr<T>& p) {
    if (!p)
        p = std::make_shared<Fake>();
    return *p;
}

NetworkBackend& Platform::network() {
    // Written out because this fake needs the scheduler, and orFake() builds its fakes without
    // arguments.
    if (!network_)
        network_ = std::make_shared<FakeNetwork>(scheduler_.get());
    return *network_;
}
OrientationSource& Platform::orientation() { return orFake<ScriptedOrientation>(orientation_); }
BrowserOpener& Platform::browser() { return orFake<RecordingBrowser>(browser_); }
AnalyticsTransport& Platform::analytics() { return orFake<RecordingAnalytics>(analytics_); }
DebugLog& Platform::log() { return orFake<DebugLog>(log_); }
MediaBackend& Platform::media() { return orFake<FakeMediaBackend>(media_); }
TweenEngine& Platform::tweens() { return need(tweens_, "tween engine"); }

} // namespace rt
