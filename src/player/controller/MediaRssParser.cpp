/*
 * Turns an RSS document into a list of maps, one for each item with a usable address, in document
 * order. A wrong root or a missing channel fails the whole read with a code and a reason, while an
 * unusable item is just left out. A channel without usable items therefore still returns 0, with
 * an empty list.
 */
#include "player/controller/MediaRssParser.h"
#include "platform/net/UrlPolicy.h"
#include "platform/xml/XmlDocument.h"

#include <QVariantMap>
#include <cmath>

namespace fenmark::player {

namespace {

rt::XmlName media(const char* local) { return rt::XmlName::in(MediaRssParser::MEDIA_NAMESPACE, local); }

// A number that is missing, malformed, negative or not finite leaves the key out, so readers can
// tell "unknown" from 0. "90" is stored as 90, while "1:30" and "-5" store nothing.
void putNumber(QVariantMap& item, const char* key, const QString& text, double scale = 1) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(v) && v >= 0)
        item.insert(QLatin1String(key), v * scale);
}

} // namespace

int MediaRssParser::read(const rt::XmlDocument& doc, QString& why) {
    const rt::XmlElement root = doc.root();
    const rt::XmlElement channel = root.child(rt::XmlName::none("channel"));
    if (!root.is(rt::XmlName::none("rss")) || !channel) {
        why = QStringLiteral("not an rss document with a channel");
        return ERROR_XML_NOT_RSS;
    }
    for (const rt::XmlElement& it : channel.children(rt::XmlName::none("item"))) {
        // Content directly under the item wins. The first group is searched only when there is
        // none.
        rt::XmlElement content = it.child(media("content"));
        if (!content)
            if (auto group = it.child(media("group")))
                content = group.child(media("content"));
        QVariantMap item;
        QString url;
        // The enclosure is a fallback for a missing content element, not for an empty address: an
        // item whose content has no url is skipped even if it has an enclosure.
        if (content) {
            url = content.attribute("url").trimmed();
            item.insert(QStringLiteral("type"), content.attribute("type").trimmed());
            item.insert(QStringLiteral("medium"), content.attribute("medium").trimmed());
            putNumber(item, "duration", content.attribute("duration"));
            putNumber(item, "bitrate", content.attribute("bitrate"));
            putNumber(item, "width", content.attribute("width"));
            putNumber(item, "height", content.attribute("height"));
        } else if (auto enclosure = it.child(rt::XmlName::none("enclosure"))) {
            url = enclosure.attribute("url").trimmed();
            item.insert(QStringLiteral("type"), enclosure.attribute("type").trimmed());
        }
        // Item addresses are outside input: they become a source only through source recognition.
        if (url.isEmpty() || url.size() > rt::UrlPolicy::MAX_URL_LENGTH)
            continue;
        item.insert(QStringLiteral("url"), url);
        QString title = it.childText(media("title"));
        // Only a null text falls back to the plain RSS element. A media title that is empty but
        // not null is kept.
        if (title.isNull())
            title = it.childText(rt::XmlName::none("title"));
        item.insert(QStringLiteral("title"), title.trimmed());
        QString description = it.childText(media("description"));
        if (description.isNull())
            description = it.childText(rt::XmlName::none("description"));
        item.insert(QStringLiteral("description"), description.trimmed());
        item.insert(QStringLiteral("guid"), it.childText(rt::XmlName::none("guid")).trimmed());
        rt::XmlElement thumb = it.child(media("thumbnail"));
        if (!thumb)
            if (auto group = it.child(media("group")))
                thumb = group.child(media("thumbnail"));
        // Unlike the numbers, this key is always present, and is empty when there is no thumbnail.
        item.insert(QStringLiteral("thumbnail"), thumb ? thumb.attribute("url").trimmed() : QString());
        items_.append(item);
    }
    return 0;
}

} // namespace fenmark::player
