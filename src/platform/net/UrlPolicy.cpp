/*
 * Decides whether an address is an absolute http or https URL with a host. parseWebUrl() takes raw
 * text and reports the first rule it breaks, while isWebUrl() judges a URL already parsed, without
 * a length limit.
 */
#include "platform/net/UrlPolicy.h"

namespace rt {

bool UrlPolicy::isWebScheme(const QString &scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool UrlPolicy::isWebUrl(const QUrl &url) {
    return url.isValid() && !url.isRelative() && isWebScheme(url.scheme()) && !url.host().isEmpty();
}

QUrl UrlPolicy::parseWebUrl(const QString &text, QString *reason) {
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return QUrl();
    };
    const QString t = text.trimmed();
    if (t.isEmpty())
        return refuse(QStringLiteral("empty URL"));
    // Counted after trimming: 8192 characters pass, 8193 do not.
    if (t.size() > MAX_URL_LENGTH)
        return refuse(QStringLiteral("URL too long"));
    QUrl url(t, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(QStringLiteral("malformed URL"));
    // Relative text such as "feed/list" has an empty scheme and is refused here.
    if (!isWebScheme(url.scheme()))
        return refuse(QStringLiteral("scheme not allowed: ") + url.scheme().left(32));
    if (url.host().isEmpty())
        return refuse(QStringLiteral("URL has no host"));
    if (reason)
        reason->clear();
    return url;
}

} // namespace rt
