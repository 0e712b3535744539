/*
 * Makes a connection attempt fail in two posted steps: connect() records the address parts at
 * once, then a task on the app thread sends the failure status followed by the error, unless the
 * generation has moved on.
 */
#include "platform/media/UnavailableConnection.h"
#include "platform/media/MediaErrorEvent.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/UiThread.h"

namespace rt {

void UnavailableConnection::connect(const QString& hostAndApp) {
    const int gen = ++generation_;
    progressive_ = hostAndApp.isEmpty();
    host_ = hostAndApp.section(QLatin1Char('/'), 0, 0);
    app_ = hostAndApp.section(QLatin1Char('/'), 1);
    UiThread::post(this, [this, gen] {
        if (gen != generation_)
            return;
        // A listener may release the last outside reference during either dispatch.
        auto hold = keepAlive();
        NetStatusEvent status(NetStatusEvent::NET_STATUS, NetStatusEvent::CONNECT_FAILED, QStringLiteral("error"),
                              why_);
        dispatchEvent(status);
        // The status listener may itself have called close() or connect(), which makes this error
        // stale.
        if (gen != generation_)
            return;
        MediaErrorEvent error(MediaErrorEvent::TIME_OUT_CONNECTING, QStringLiteral("no media engine: ") + why_);
        dispatchEvent(error);
    });
}

} // namespace rt
