#pragma once
#include <QString>
#include <memory>

namespace fenmark {

// A request for one asset of a loading queue: its URL.
class LoaderData {
public:
    explicit LoaderData(QString src = {}) : _src(std::move(src)) {}
    virtual ~LoaderData() = default;

    const QString& src() const { return _src; }
    void setSrc(const QString& v) { _src = v; }

    virtual QString toString() const {
        return QStringLiteral("[LoaderData Object]\nsrc: ") + _src + QLatin1Char('\n');
    }

private:
    QString _src;
};

using LoaderDataPtr = std::shared_ptr<LoaderData>;

} // namespace fenmark
