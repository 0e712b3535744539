/*
 * Runs a queue of picture and XML records through two single-item loaders, one record at a time.
 * load() starts the first item; each end or error from a loader is announced, and then loadNext()
 * starts the following item or finishes the run. _assetsLoaded is both the count of items done and
 * the index of the current one. _run changes whenever a run starts or is reset, which lets code
 * that has just dispatched an event see whether a listener ended its run.
 */
#include "toolkit/components/loaders/MultiAssetsPreloader.h"
#include "toolkit/data/loader/GfxLoaderData.h"
#include "toolkit/data/loader/XmlLoaderData.h"
#include "toolkit/events/loader/GfxLoaderEvent.h"
#include "toolkit/events/loader/MultiAssestsLoaderEvent.h"
#include "toolkit/events/loader/XmlLoaderEvent.h"

#include "platform/Platform.h"
#include "platform/log/DebugLog.h"

#include <cmath>
#include <limits>

namespace fenmark {

MultiAssetsPreloader::MultiAssetsPreloader()
    : gfxPreloader(std::make_shared<GfxPreloader>()), xmlPreloader(std::make_shared<XmlPreloader>()) {
    gfxPreloader->addEventListener(GfxLoaderEvent::START, this, &MultiAssetsPreloader::onGfxLoaderStart);
    gfxPreloader->addEventListener(rt::ProgressEvent::PROGRESS, this, &MultiAssetsPreloader::onGfxLoaderProgress);
    gfxPreloader->addEventListener(GfxLoaderEvent::END, this, &MultiAssetsPreloader::onGfxLoaderEnd);
    gfxPreloader->addEventListener(GfxLoaderEvent::ERROR, this, &MultiAssetsPreloader::onGfxLoaderError);
    xmlPreloader->addEventListener(XmlLoaderEvent::START, this, &MultiAssetsPreloader::onXmlLoaderStart);
    xmlPreloader->addEventListener(rt::ProgressEvent::PROGRESS, this, &MultiAssetsPreloader::onXmlLoaderProgress);
    xmlPreloader->addEventListener(XmlLoaderEvent::END, this, &MultiAssetsPreloader::onXmlLoaderEnd);
    // A failed XML item ends like a failed picture, so the run never stalls on it.
    xmlPreloader->addEventListener(XmlLoaderEvent::ERROR, this, &MultiAssetsPreloader::onXmlLoaderError);
    reset();
}

MultiAssetsPreloader::~MultiAssetsPreloader() = default;

void MultiAssetsPreloader::addAsset(const LoaderDataPtr& data) {
    if (!data)
        return;
    _assets.push_back(data);
    _assetsTotal = int(_assets.size());
    // Integer division: three assets get 33 each, so their progress reports reach 99 at most. An
    // asset added during a run joins that run and changes the share of every item.
    _precPerItem = 100 / _assetsTotal;
}

LoaderDataPtr MultiAssetsPreloader::getAssetAt(int index) const {
    return index >= 0 && index < int(_assets.size()) ? _assets[size_t(index)] : nullptr;
}

void MultiAssetsPreloader::load() {
    if (_started)
        return;
    if (_assets.empty()) {
        if (auto* p = rt::Platform::currentOrNull())
            p->log().write(NO_ASSETS);
        return;
    }
    // Marked before the start event, so a listener that calls load() cannot begin a second run.
    _started = true;
    _assetsLoaded = 0;
    // The number is kept locally because _started alone could not tell this run from a new one
    // that a listener began after closing this one.
    const quint64 run = ++_run;
    MultiAssestsLoaderEvent e(MultiAssestsLoaderEvent::START, _assets);
    dispatchEvent(e);
    if (_run == run)
        loadAsset(0);
}

// Both loaders are closed since either may hold the current item; reset() then empties the queue,
// so assets must be added again before the next load().
void MultiAssetsPreloader::close() {
    gfxPreloader->close();
    xmlPreloader->close();
    reset();
}

LoaderDataPtr MultiAssetsPreloader::current() const { return getAssetAt(_assetsLoaded); }

void MultiAssetsPreloader::onGfxLoaderStart(GfxLoaderEvent&) {}

void MultiAssetsPreloader::onGfxLoaderProgress(GfxLoaderEvent& e) { progress(e.bytesLoaded, e.bytesTotal); }

void MultiAssetsPreloader::onGfxLoaderEnd(GfxLoaderEvent& e) {
    // The event is copied to the heap because the partial event shares ownership of it, while the
    // original belongs to the loader that is dispatching it.
    auto end = std::make_shared<GfxLoaderEvent>(e.type(), e.loaderData);
    end->bytesLoaded = e.bytesLoaded;
    end->bytesTotal = e.bytesTotal;
    end->perc = e.perc;
    loaded(end);
}

void MultiAssetsPreloader::onGfxLoaderError(GfxLoaderEvent&) { error(); }

void MultiAssetsPreloader::onXmlLoaderStart(XmlLoaderEvent&) {}

void MultiAssetsPreloader::onXmlLoaderProgress(XmlLoaderEvent& e) { progress(e.bytesLoaded, e.bytesTotal); }

void MultiAssetsPreloader::onXmlLoaderEnd(XmlLoaderEvent& e) {
    auto end = std::make_shared<XmlLoaderEvent>(e.type(), e.loaderData);
    end->bytesLoaded = e.bytesLoaded;
    end->bytesTotal = e.bytesTotal;
    end->perc = e.perc;
    end->rawData = e.rawData;
    end->result = e.result;
    loaded(end);
}

void MultiAssetsPreloader::onXmlLoaderError(XmlLoaderEvent&) { error(); }

// Reports that arrive while no run is going on are dropped.
void MultiAssetsPreloader::progress(qint64 bytesLoaded, qint64 bytesTotal) {
    if (!_started)
        return;
    const double share = _precPerItem;
    // An unknown total gives no part; the percentage then is not a number until the next report.
    const double part = bytesTotal > 0 ? double(bytesLoaded) / double(bytesTotal) * share
                                       : std::numeric_limits<double>::quiet_NaN();
    // Rounds to the nearest whole per cent. With four assets, one done and 50 of 200 bytes of the
    // second, this is 25 + 6.25, shown as 31.
    const double overall = std::floor(share * _assetsLoaded + part + 0.5);
    _perc = std::isnan(overall) ? overall : std::min(overall, 100.0);
    MultiAssestsLoaderEvent ev(rt::ProgressEvent::PROGRESS, _assets);
    dispatchEvent(ev);
}

void MultiAssetsPreloader::loaded(const std::shared_ptr<PercProgressEvent>& itemEnd) {
    if (!_started)
        return;
    MultiAssestsLoaderEvent e(MultiAssestsLoaderEvent::PARTIAL, _assets);
    // current() must be read before loadNext() moves the index on.
    e.loaderData = current();
    e.partialEvent = itemEnd;
    const quint64 run = _run;
    dispatchEvent(e);
    // A listener may have closed the queue.
    if (_run == run)
        loadNext();
}

// A failed item is reported and then counted as done like a loaded one, so one failure does not
// end the run.
void MultiAssetsPreloader::error() {
    if (!_started)
        return;
    MultiAssestsLoaderEvent e(MultiAssestsLoaderEvent::ERROR, _assets);
    e.loaderData = current();
    const quint64 run = _run;
    dispatchEvent(e);
    if (_run == run)
        loadNext();
}

void MultiAssetsPreloader::loadNext() {
    ++_assetsLoaded;
    // finish() is virtual, so a derived queue can act before the list is cleared and the end event
    // goes out.
    if (_assetsLoaded >= _assetsTotal)
        finish();
    else
        loadAsset(_assetsLoaded);
}

// The record's dynamic type picks the loader. Plain records in a row fail one inside the other,
// through error() and loadNext(), without waiting for a transfer.
void MultiAssetsPreloader::loadAsset(int index) {
    auto item = getAssetAt(index);
    if (auto gfx = std::dynamic_pointer_cast<GfxLoaderData>(item)) {
        gfxPreloader->load(gfx);
    } else if (auto xml = std::dynamic_pointer_cast<XmlLoaderData>(item)) {
        xmlPreloader->load(xml);
    } else {
        // No loader takes a plain record: it fails at once instead of holding the run forever.
        error();
    }
}

void MultiAssetsPreloader::finish() {
    // Idle before the end event, so a listener can queue and load the next asset straight away.
    auto list = _assets;
    // The list is copied first because reset() clears _assets, and the end event still has to
    // carry it.
    reset();
    MultiAssestsLoaderEvent e(MultiAssestsLoaderEvent::END, std::move(list));
    dispatchEvent(e);
}

void MultiAssetsPreloader::reset() {
    // Raising the number here makes the checks after each dispatch fail once a listener has closed
    // the queue.
    ++_run;
    _started = false;
    _assets.clear();
    _assetsLoaded = 0;
    _assetsTotal = 0;
    _perc = 0;
    _precPerItem = 0;
}

} // namespace fenmark
