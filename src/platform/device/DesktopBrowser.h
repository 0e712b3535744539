#pragma once
#include "platform/device/BrowserOpener.h"

#include <QUrl>
#include <functional>

namespace rt {

// The system browser through QDesktopServices::openUrl, never a shell.
class DesktopBrowser final : public BrowserOpener {
public:
    using Opener = std::function<bool(const QUrl &)>;
    // The opener is QDesktopServices::openUrl unless one is given.
    explicit DesktopBrowser(Opener opener = {});
    bool openUrl(const QString &url) override;

private:
    Opener opener_;
};

} // namespace rt
