#pragma once
#include <QString>
#include <QStringList>

namespace fenmark {

// Query parameters of a URL, as plain text: nothing is decoded or encoded (callers percent-encode
// values taken from outside), and names compare case-sensitively.
class URLUtils {
public:
    URLUtils() = delete;

    static QString getQueryString(const QString& url);
    // The value of the last "name=value" pair of that name; pairs with more than one "=" are skipped.
    static QString getQueryStringParam(const QString& url, const QString& name);
    // Appends "name=value" after "?" or "&"; an existing parameter of the name is kept.
    static QString setQueryStringParam(const QString& url, const QString& name, const QString& value);
    static QString stripQueryString(const QString& url);
    static QStringList getQueryStringParamNames(const QString& url);
};

} // namespace fenmark
