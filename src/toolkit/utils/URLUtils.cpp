/*
 * Reads and edits URLs as plain text, and prepares or checks addresses that come from documents.
 * The query methods work by searching for "?", "&" and "=" without parsing the URL. The address
 * methods use QUrl and UrlPolicy: resolve() makes an address absolute where it can, and the two
 * checks then decide whether the result is acceptable, so resolve() has to run before them.
 */
#include "toolkit/utils/URLUtils.h"

#include "platform/net/UrlPolicy.h"

#include <QRegularExpression>
#include <QUrl>

namespace fenmark {

QString URLUtils::getQueryString(const QString& url) {
    // Only the first "?" separates, so "p?a?b" gives "a?b".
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
        // Both "flag" (one part) and "a=b=c" (three parts) fail the size test, while "a=" passes
        // with an empty value.
        if (kv.size() == 2 && kv.at(0) == name)
            value = kv.at(1);
    }
    return value;
}

QString URLUtils::setQueryStringParam(const QString& url, const QString& name, const QString& value) {
    QString out = url.isNull() ? QString("") : url;
    const qsizetype q = out.indexOf(QLatin1Char('?'));
    // "p" becomes "p?a=1", "p?" becomes "p?a=1", and "p?b=2" becomes "p?b=2&a=1".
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
    // A query without any "=" yields no names, yet "a=1&flag" yields both "a" and "flag".
    if (query.isEmpty() || !query.contains(QLatin1Char('=')))
        return names;
    for (const QString& pair : query.split(QLatin1Char('&'))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        names << (eq < 0 ? pair : pair.left(eq));
    }
    return names;
}

QString URLUtils::resolve(const QString& url, const QString& base) {
    const QString t = url.trimmed();
    if (t.isEmpty())
        return t;
    // Read leniently (a blank in a path is written as %20); the checks below are strict.
    const QUrl u(t);
    if (u.isValid() && !u.isRelative())
        return t;
    // Feeds write some absolute addresses with a "/" in front ("/http://...").
    if (t.startsWith(QLatin1Char('/'))) {
        const QUrl rest(t.mid(1));
        if (rest.isValid() && !rest.isRelative() && !rest.host().isEmpty())
            return t.mid(1);
    }
    // The base is the address a document was fetched from, already checked by its loader.
    const QUrl b(base.trimmed());
    if (!rt::UrlPolicy::isWebUrl(b) || !u.isValid())
        return t;
    return b.resolved(u).toString(QUrl::FullyEncoded);
}

bool URLUtils::isWebAddress(const QString& url) { return !rt::UrlPolicy::parseWebUrl(url).isEmpty(); }

bool URLUtils::isStreamAddress(const QString& url) {
    // The length is tested before the parser sees the text.
    if (url.isEmpty() || url.size() > rt::UrlPolicy::MAX_URL_LENGTH)
        return false;
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    static const QStringList schemes = {QStringLiteral("http"),  QStringLiteral("https"),  QStringLiteral("rtmp"),
                                        QStringLiteral("rtmpt"), QStringLiteral("rtmpe"),  QStringLiteral("rtmps"),
                                        QStringLiteral("rtmpte")};
    return schemes.contains(u.scheme().toLower());
}

QString URLUtils::withoutSecrets(const QString& text) {
    if (text.isNull())
        return text;
    // scheme://, then user info up to the last "@" of the authority, then host and path, then the
    // query or fragment up to the next blank.
    static const QRegularExpression url(
        QStringLiteral("([A-Za-z][A-Za-z0-9+.\\-]*://)(?:[^\\s/?#]*@)?([^\\s?#]*)(?:[?#]\\S*)?"));
    return QString(text).replace(url, QStringLiteral("\\1\\2"));
}

} // namespace fenmark
