#pragma once
#include "platform/core/Object.h"

#include <QString>

namespace rt {

// Opens a link outside the app. Only http and https addresses are opened; anything else is
// refused (false) and logged, since links come from feeds.
class BrowserOpener : public Object {
public:
    ~BrowserOpener() override = default;
    virtual bool openUrl(const QString &url) = 0;
};

} // namespace rt
