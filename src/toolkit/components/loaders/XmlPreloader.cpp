/*
 * Fetches one XML text at a time and reports it as events tied to the stored record. A finished
 * transfer first sends DATA with the raw text, then either END with the parsed document or ERROR
 * with a reason. Failed transfers, empty replies and malformed text all go out through
 * dispatchError().
 */
#include "toolkit/components/loaders/XmlPreloader.h"
#include "toolkit/events/loader/XmlLoaderEvent.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"

#include <cmath>

namespace fenmark {

XmlPreloader::XmlPreloader() {
    _loader.addEventListener(rt::ProgressEvent::PROGRESS, this, &XmlPreloader::manageLoaderProgress);
    _loader.addEventListener(rt::Event::COMPLETE, this, &XmlPreloader::onXmlData);
    // A failed transfer ends the item like an empty reply, so nobody waits for it forever.
    _loader.addEventListener(rt::DataEvent::IO_ERROR, this, &XmlPreloader::onIOError);
}

void XmlPreloader::load(const XmlLoaderDataPtr& data) {
    if (!data)
        return;
    // Any earlier transfer is stopped before the record is replaced, since the handlers attach
    // whatever _data holds.
    _loader.close();
    _data = data;
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(data->src());
    _loader.load(data->src());
    XmlLoaderEvent e(XmlLoaderEvent::START, _data);
    dispatchEvent(e);
}

void XmlPreloader::close() { _loader.close(); }

void XmlPreloader::manageLoaderProgress(rt::ProgressEvent& e) {
    XmlLoaderEvent ev(rt::ProgressEvent::PROGRESS, _data);
    ev.bytesLoaded = e.bytesLoaded;
    ev.bytesTotal = e.bytesTotal;
    // An unknown total reports 0 here; 50 of 200 bytes gives 25.
    ev.perc = e.bytesTotal > 0 ? std::floor(double(e.bytesLoaded) / double(e.bytesTotal) * 100.0) : 0.0;
    dispatchEvent(ev);
}

void XmlPreloader::onXmlData(rt::Event&) {
    const QByteArray bytes = _loader.data();
    {
        // Sent before any check, so listeners get the raw text even when it is empty or does not
        // parse.
        XmlLoaderEvent e(XmlLoaderEvent::DATA, _data);
        e.rawData = QString::fromUtf8(bytes);
        dispatchEvent(e);
    }
    if (bytes.isEmpty()) {
        dispatchError(LOAD_FAILED);
        return;
    }
    auto doc = std::make_shared<rt::XmlDocument>();
    // White space alone is no document, but no malformed one either: it reads as an empty document.
    if (!bytes.trimmed().isEmpty() && !doc->parse(bytes)) {
        dispatchError(BADLY_FORMED);
        return;
    }
    // Set only after a successful parse, so a failed reply leaves the previous document in place.
    _xml = doc;
    XmlLoaderEvent e(XmlLoaderEvent::END, _data);
    e.rawData = QString::fromUtf8(bytes);
    e.result = _xml;
    e.bytesLoaded = _loader.bytesLoaded();
    e.bytesTotal = _loader.bytesTotal();
    e.perc = 100;
    dispatchEvent(e);
}

void XmlPreloader::onIOError(rt::DataEvent&) { dispatchError(LOAD_FAILED); }

// The reason text lets listeners tell a failed load from malformed XML.
void XmlPreloader::dispatchError(const QString& reason) {
    XmlLoaderEvent e(XmlLoaderEvent::ERROR, _data);
    e.error = reason;
    dispatchEvent(e);
}

} // namespace fenmark
