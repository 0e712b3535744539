#pragma once
#include "platform/device/BrowserOpener.h"

#include <QStringList>

namespace rt {

// Records the links the app opens, refusing the same ones the real browser opener refuses.
class RecordingBrowser final : public BrowserOpener {
public:
    bool openUrl(const QString &url) override;

    const QStringList &opened() const { return opened_; }
    const QStringList &refused() const { return refused_; }
    void clear() {
        opened_.clear();
        refused_.clear();
    }

private:
    QStringList opened_;
    QStringList refused_;
};

} // namespace rt
