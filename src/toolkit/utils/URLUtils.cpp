#include "toolkit/utils/URLUtils.h"

namespace fenmark {

QString URLUtils::getQueryString(const QString& url) {
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    return q < 0 ? QString("") : url.mid(q + 1);
}

QString URLUtils::getQueryStringParam(const QString& url, const QString& name) {
    if (!url.contains(QLatin1Char('?')))
        return QString("");
    QString value("");
    const QStringList pairs = getQueryString(url).split(QLatin1Char('&'));
    for (const QString& pair : pairs) {
        const QStringList kv = pair.split(QLatin1Char('='));
        if (kv.size() == 2 && kv.at(0) == name)
            value = kv.at(1);
    }
    return value;
}

QString URLUtils::setQueryStringParam(const QString& url, const QString& name, const QString& value) {
    QString out = url.isNull() ? QString("") : url;
    const qsizetype q = out.indexOf(QLatin1Char('?'));
    if (q < 0)
        out += QLatin1Char('?');
    else if (!out.endsWith(QLatin1Char('?')))
        out += QLatin1Char('&');
    return out + name + QLatin1Char('=') + value;
}

QString URLUtils::stripQueryString(const QString& url) {
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    if (url.isNull())
        return QString("");
    return q < 0 ? url : url.left(q);
}

QStringList URLUtils::getQueryStringParamNames(const QString& url) {
    QStringList names;
    if (!url.contains(QLatin1Char('?')))
        return names;
    const QString query = getQueryString(url);
    if (query.isEmpty() || !query.contains(QLatin1Char('=')))
        return names;
    for (const QString& pair : query.split(QLatin1Char('&'))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        names << (eq < 0 ? pair : pair.left(eq));
    }
    return names;
}

} // namespace fenmark
