/*
 * Passes commands to a streaming service, but only while that service reports itself started.
 * Options are stored first, and auto-load then starts the service, whose answer comes back later
 * as either the ready hook or a stored refusal text. Destruction closes the service.
 */
#include "platform/media/LivestreamServicePlayer.h"
#include "platform/media/LocalLivestreamService.h"

namespace rt {

// A null service is replaced by the local one, so later calls use service_ without a null check.
LivestreamServicePlayer::LivestreamServicePlayer(const std::shared_ptr<DisplayObject>& root,
                                                 std::shared_ptr<LivestreamService> service)
    : root_(root), service_(service ? std::move(service) : std::make_shared<LocalLivestreamService>()) {}

LivestreamServicePlayer::~LivestreamServicePlayer() {
    if (service_)
        service_->close();
}

void LivestreamServicePlayer::setOptions(const LivestreamOptions& options) {
    options_ = options;
    if (options_.autoLoad)
        load();
}

void LivestreamServicePlayer::load() {
    refusal_.clear();
    // The service is shared and may outlive this object, so both callbacks test the weak token
    // before they touch it.
    std::weak_ptr<const void> life = lifeToken();
    service_->start(
        options_,
        [this, life] {
            if (!life.expired())
                onPlayerReady();
        },
        [this, life](const QString& why) {
            if (!life.expired())
                refusal_ = why;
        });
}

void LivestreamServicePlayer::play() {
    if (hasServicePlayer())
        service_->play();
}

void LivestreamServicePlayer::pause() {
    if (hasServicePlayer())
        service_->pause();
}

void LivestreamServicePlayer::setVolume(double volume) {
    if (hasServicePlayer())
        service_->setVolume(volume);
}

double LivestreamServicePlayer::volume() const { return service_->volume(); }

bool LivestreamServicePlayer::playing() const { return hasServicePlayer() && service_->playing(); }

} // namespace rt
