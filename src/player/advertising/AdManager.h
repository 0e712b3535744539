#pragma once
#include "platform/events/EventDispatcher.h"
#include "player/advertising/CuePointManager.h"

#include <memory>

namespace fenmark::player {

// The advertising hook: subclasses set the cue point manager and send "adStart" and "adEnd".
// Nothing in the app makes one, so the controller's advertising hold never engages here.
class AdManager : public rt::EventDispatcher {
public:
    static inline const QString AD_START = QStringLiteral("adStart");
    static inline const QString AD_END = QStringLiteral("adEnd");

    const std::shared_ptr<CuePointManager>& cuePointManager() const { return _cuePointMgr; }

protected:
    std::shared_ptr<CuePointManager> _cuePointMgr;
};

} // namespace fenmark::player
