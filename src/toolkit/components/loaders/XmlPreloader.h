#pragma once
#include "toolkit/components/loaders/Preloader.h"
#include "toolkit/data/loader/XmlLoaderData.h"

#include "platform/net/UrlLoader.h"
#include "platform/xml/XmlDocument.h"

namespace fenmark {

// Loads one XML text at a time. Events: "onXmlLoaderStart", "progress", "onXmlLoaderData" with the
// text, then "onXmlLoaderEnd" with the document or "onXmlLoaderError" with the reason.
class XmlPreloader : public Preloader {
public:
    static inline const QString BADLY_FORMED = QStringLiteral("XML is badly formed.");
    static inline const QString LOAD_FAILED = QStringLiteral("Loadind xml has failed.");

    XmlPreloader();
    QString className() const override { return QStringLiteral("XmlPreloader"); }

    void load(const XmlLoaderDataPtr& data);
    void close();

    const XmlLoaderDataPtr& data() const { return _data; }
    const std::shared_ptr<const rt::XmlDocument>& xml() const { return _xml; }
    rt::UrlLoader& urlLoader() { return _loader; }

    void manageLoaderProgress(rt::ProgressEvent& e);
    void onXmlData(rt::Event& e);
    void onIOError(rt::DataEvent& e);

private:
    void dispatchError(const QString& reason);

    rt::UrlLoader _loader;
    std::shared_ptr<const rt::XmlDocument> _xml;
    XmlLoaderDataPtr _data;
};

} // namespace fenmark
