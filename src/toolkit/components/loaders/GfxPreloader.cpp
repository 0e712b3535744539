/*
 * Turns the platform image loader's events into GfxLoaderEvents that carry the record being
 * loaded. load() stores the record and starts the transfer; the handlers then report progress, the
 * finished picture or a failure against that stored record. A new load() replaces the record, so
 * later events refer to the new one.
 */
#include "toolkit/components/loaders/GfxPreloader.h"
#include "toolkit/events/loader/GfxLoaderEvent.h"

#include "platform/Platform.h"
#include "platform/display/Bitmap.h"
#include "platform/log/DebugLog.h"

#include <QUrl>
#include <cmath>

namespace fenmark {

GfxPreloader::GfxPreloader() {
    _loader.addEventListener(rt::ProgressEvent::PROGRESS, this, &GfxPreloader::onLoadProgress);
    _loader.addEventListener(rt::Event::COMPLETE, this, &GfxPreloader::onLoadComplete);
    _loader.addEventListener(rt::DataEvent::IO_ERROR, this, &GfxPreloader::onIOError);
}

void GfxPreloader::load(const GfxLoaderDataPtr& data) {
    if (!data)
        return;
    _data = data;
    // The platform loader checks the URL (http and https only) and decodes the picture itself.
    _loader.load(data->src());
    // START goes out after the transfer has been requested, not before it.
    GfxLoaderEvent e(GfxLoaderEvent::START, _data);
    dispatchEvent(e);
}

// The record stays in _data after closing; only the transfer is stopped.
void GfxPreloader::close() {
    _loader.close();
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(QStringLiteral("LOADER CLOSE"));
}

void GfxPreloader::onLoadProgress(rt::ProgressEvent& e) {
    GfxLoaderEvent ev(rt::ProgressEvent::PROGRESS, _data);
    ev.bytesLoaded = e.bytesLoaded;
    ev.bytesTotal = e.bytesTotal;
    // An unknown total leaves the percentage unset rather than infinite.
    ev.perc = e.bytesTotal > 0 ? std::floor(double(e.bytesLoaded) / double(e.bytesTotal) * 100.0)
                               : std::numeric_limits<double>::quiet_NaN();
    dispatchEvent(ev);
}

void GfxPreloader::onLoadComplete(rt::Event&) {
    auto data = _data;
    if (data) {
        auto picture = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(_loader.image()));
        // The picture is stored in the record before END is dispatched, so listeners can take it
        // from tgt straight away.
        data->setTgt(picture);
        const QUrl url(data->src());
        // Keeps just the scheme and host of the source; path, query and port are dropped.
        data->setAppDom(url.scheme() + QStringLiteral("://") + url.host());
    }
    GfxLoaderEvent e(GfxLoaderEvent::END, data);
    e.bytesLoaded = _loader.loader().bytesLoaded();
    e.bytesTotal = _loader.loader().bytesTotal();
    e.perc = 100;
    dispatchEvent(e);
}

void GfxPreloader::onIOError(rt::DataEvent&) {
    GfxLoaderEvent e(GfxLoaderEvent::ERROR, _data);
    dispatchEvent(e);
}

} // namespace fenmark
