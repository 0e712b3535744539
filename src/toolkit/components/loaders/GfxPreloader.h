#pragma once
#include "toolkit/components/loaders/Preloader.h"
#include "toolkit/data/loader/GfxLoaderData.h"

#include "platform/net/ImageLoader.h"

namespace fenmark {

// Loads one picture at a time. Events: "onGfxLoaderStart", "progress", then "onGfxLoaderEnd" with
// the picture in the record's tgt, or "onGfxLoaderError".
class GfxPreloader : public Preloader {
public:
    GfxPreloader();
    QString className() const override { return QStringLiteral("GfxPreloader"); }

    void load(const GfxLoaderDataPtr& data);
    void close();

    const GfxLoaderDataPtr& data() const { return _data; }
    rt::ImageLoader& imageLoader() { return _loader; }

    void onLoadProgress(rt::ProgressEvent& e);
    void onLoadComplete(rt::Event& e);
    void onIOError(rt::DataEvent& e);

private:
    rt::ImageLoader _loader;
    GfxLoaderDataPtr _data;
};

} // namespace fenmark
