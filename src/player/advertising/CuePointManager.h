#pragma once
#include "platform/events/EventDispatcher.h"

#include <memory>

namespace rt {
class DynamicStream;
}

namespace fenmark::player {

// The player framework's cue point manager: an advertising hook hands one over, and it watches
// the stream the controller gives it.
class CuePointManager : public rt::EventDispatcher {
public:
    ~CuePointManager() override = default;
    virtual void setNetStream(const std::shared_ptr<rt::DynamicStream>& stream) = 0;
};

} // namespace fenmark::player
