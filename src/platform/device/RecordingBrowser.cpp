/*
 * Sorts links into opened and refused lists by whether UrlPolicy::parseWebUrl() gives an empty
 * result.
 */
#include "platform/device/RecordingBrowser.h"
#include "platform/net/UrlPolicy.h"

namespace rt {

bool RecordingBrowser::openUrl(const QString &url) {
    if (UrlPolicy::parseWebUrl(url).isEmpty()) {
        refused_.append(url);
        return false;
    }
    opened_.append(url);
    return true;
}

} // namespace rt
