#pragma once
#include <QString>

namespace rt {

class VideoPlayerInterface;

// A plug-in of the video player framework. A module that implements it is verified against the
// framework's version, then initialised with the player that loaded it.
class VideoPlayerPlugin {
public:
    virtual ~VideoPlayerPlugin() = default;
    // Three dot-separated parts, compared one by one with the framework's.
    virtual QString frameworkVersion() const = 0;
    virtual void setTracing(bool on) = 0;
    virtual void initPlugin(VideoPlayerInterface &player) = 0;
};

} // namespace rt
