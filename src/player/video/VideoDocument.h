#pragma once
#include "platform/display/DisplayObjectContainer.h"

#include <QString>

namespace fenmark {

// What the video overlay takes from the document object: the display list it is built on (above
// every app layer), the usable portrait screen size and the app's analytics events.
class VideoDocument {
public:
    virtual ~VideoDocument() = default;

    virtual rt::DisplayObjectContainer& overlayParent() = 0;
    virtual int overlayScreenWidth() const = 0;
    virtual int overlayScreenHeight() const = 0;
    // An event under the app's base path.
    virtual void trackEvent(const QString& label) = 0;
};

} // namespace fenmark
