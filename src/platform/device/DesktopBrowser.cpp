/*
 * Passes a link through UrlPolicy and hands the parsed result to the opener, whose answer is
 * returned; a refusal goes to the log, or to qWarning when no platform is running.
 */
#include "platform/device/DesktopBrowser.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/net/UrlPolicy.h"

#include <QDesktopServices>

namespace rt {

DesktopBrowser::DesktopBrowser(Opener opener) : opener_(std::move(opener)) {
    // Calling an empty std::function would throw, so a missing opener is replaced here.
    if (!opener_)
        opener_ = [](const QUrl &u) { return QDesktopServices::openUrl(u); };
}

bool DesktopBrowser::openUrl(const QString &text) {
    QString reason;
    const QUrl url = UrlPolicy::parseWebUrl(text, &reason);
    if (url.isEmpty()) {
        const QString line = QStringLiteral("[Browser] link refused (%1)").arg(reason);
        if (auto *p = Platform::currentOrNull())
            p->log().write(line);
        else
            qWarning().noquote() << line;
        return false;
    }
    return opener_(url);
}

} // namespace rt
