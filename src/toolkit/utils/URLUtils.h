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

    // ---- addresses that come from outside ----

    // An address read from a document, made absolute: a relative one resolves against the address
    // of the document that carried it, and a stray "/" in front of an absolute address is dropped.
    // What cannot be made absolute comes back trimmed but otherwise as given, for the checks below
    // to refuse.
    static QString resolve(const QString& url, const QString& base);
    // The check of every picture and link address: absolute http(s) with a host, of sane length.
    static bool isWebAddress(const QString& url);
    // The check of every stream address: the web schemes and the RTMP family, with a host.
    static bool isStreamAddress(const QString& url);
    // The text with every URL in it cut to its scheme, host, port and path: user info, query and
    // fragment can carry credentials and tokens, and must reach no log line and no analytics hit.
    static QString withoutSecrets(const QString& text);
};

} // namespace fenmark
