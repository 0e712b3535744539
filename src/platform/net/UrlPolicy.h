#pragma once
#include <QString>
#include <QUrl>

namespace rt {

// Which addresses the app may fetch or open: absolute http(s) URLs with a host, of sane length.
// Addresses come from feeds, so they are checked here rather than trusted.
class UrlPolicy {
public:
    static constexpr int MAX_URL_LENGTH = 8192;

    static bool isWebScheme(const QString &scheme);
    static bool isWebUrl(const QUrl &url);
    // The parsed URL, or an empty one with the reason set when the text is not an acceptable web address.
    static QUrl parseWebUrl(const QString &text, QString *reason = nullptr);
};

} // namespace rt
