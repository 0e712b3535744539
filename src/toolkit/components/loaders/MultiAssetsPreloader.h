#pragma once
#include "toolkit/components/loaders/GfxPreloader.h"
#include "toolkit/components/loaders/XmlPreloader.h"
#include "toolkit/data/loader/LoaderData.h"

#include "platform/display/Sprite.h"

#include <vector>

namespace fenmark {

class GfxLoaderEvent;
class XmlLoaderEvent;
class PercProgressEvent;

// A queue of assets loaded strictly one after another, with an overall percentage. A run dispatches
// "onMultiAssetsLoaderStart", "progress" reports, one "onMultiAssetsLoaderPartial" or
// "onMultiAssetsLoaderError" per item, then "onMultiAssetsLoaderEnd".
class MultiAssetsPreloader : public rt::Sprite {
public:
    static inline const QString NO_ASSETS = QStringLiteral("No assets to load");

    MultiAssetsPreloader();
    ~MultiAssetsPreloader() override;
    QString className() const override { return QStringLiteral("MultiAssetsPreloader"); }

    // Null records are ignored.
    virtual void addAsset(const LoaderDataPtr& data);
    virtual int getAssetCount() const { return int(_assets.size()); }
    virtual LoaderDataPtr getAssetAt(int index) const; // null outside the queue
    virtual int getAssetsLoadedCount() const { return _assetsLoaded; }
    // Starts a run; ignored while one is going on. An empty queue logs "No assets to load" and stays idle.
    virtual void load();

    bool started() const { return _started; }
    double perc() const { return _perc; }
    int precPerItem() const { return _precPerItem; }

    virtual void onGfxLoaderStart(GfxLoaderEvent& e);
    virtual void onGfxLoaderProgress(GfxLoaderEvent& e);
    virtual void onGfxLoaderEnd(GfxLoaderEvent& e);
    virtual void onGfxLoaderError(GfxLoaderEvent& e);
    virtual void onXmlLoaderStart(XmlLoaderEvent& e);
    virtual void onXmlLoaderProgress(XmlLoaderEvent& e);
    virtual void onXmlLoaderEnd(XmlLoaderEvent& e);
    virtual void onXmlLoaderError(XmlLoaderEvent& e);

    std::shared_ptr<GfxPreloader> gfxPreloader;
    std::shared_ptr<XmlPreloader> xmlPreloader;

protected:
    // Cancels the transfer in progress and ends the run without events, so the queue can load again.
    virtual void close();
    virtual void progress(qint64 bytesLoaded, qint64 bytesTotal);
    virtual void loaded(const std::shared_ptr<PercProgressEvent>& itemEnd);
    virtual void error();
    virtual void loadNext();
    virtual void loadAsset(int index);
    virtual void finish();
    virtual void reset();

    std::vector<LoaderDataPtr> _assets;
    int _assetsLoaded = 0;
    int _assetsTotal = 0;
    double _perc = 0;
    int _precPerItem = 0;
    bool _started = false;

private:
    LoaderDataPtr current() const;
    quint64 _run = 0; // which run the queue is in; a listener that closes the queue ends it
};

} // namespace fenmark
