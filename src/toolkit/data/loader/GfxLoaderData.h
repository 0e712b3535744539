#pragma once
#include "toolkit/data/loader/LoaderData.h"

#include "platform/display/DisplayObject.h"

namespace fenmark {

// A picture request; the loaded content is handed over in tgt when the load completes.
class GfxLoaderData : public LoaderData {
public:
    explicit GfxLoaderData(QString src = {}) : LoaderData(std::move(src)) {}

    const rt::DisplayObjectPtr& tgt() const { return _tgt; }
    void setTgt(rt::DisplayObjectPtr v) { _tgt = std::move(v); }
    // Where the content came from (scheme and host): everything loads into the app's own domain,
    // so this is only the origin it was served by.
    const QString& appDom() const { return _appDom; }
    void setAppDom(const QString& v) { _appDom = v; }

    QString toString() const override;

private:
    rt::DisplayObjectPtr _tgt;
    QString _appDom;
};

using GfxLoaderDataPtr = std::shared_ptr<GfxLoaderData>;

} // namespace fenmark
