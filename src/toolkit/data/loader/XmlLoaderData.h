#pragma once
#include "toolkit/data/loader/LoaderData.h"

namespace fenmark {

// An XML text request. initXML is the caller's own slot; no loader touches it.
class XmlLoaderData : public LoaderData {
public:
    explicit XmlLoaderData(QString src = {}) : LoaderData(std::move(src)) {}

    const QString& initXML() const { return _initXML; }
    void setInitXML(const QString& v) { _initXML = v; }

    QString toString() const override {
        return QStringLiteral("[XmlLoaderData Object]\nsrc: ") + src() + QLatin1Char('\n');
    }

private:
    QString _initXML;
};

using XmlLoaderDataPtr = std::shared_ptr<XmlLoaderData>;

} // namespace fenmark
