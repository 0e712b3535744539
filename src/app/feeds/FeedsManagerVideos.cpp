// The videos feed (Media RSS) read into rows for the Videos page: [0 id, 1 stream URL, 2 date,
// 3 title, 4 description, 5 thumbnail URL], in reverse document order.
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedText.h"
#include "app/screen/ContentController.h"
#include "platform/xml/XmlDocument.h"
#include "toolkit/utils/StringUtil.h"

namespace fenmark {

namespace {

using feedtext::orEmpty;
using feedtext::urlUnescape;

const QString VIDEOS = QStringLiteral("videos");
// "Thu, 14 Jul" of an RFC 822 date; a character the cut falls in is kept whole.
constexpr int DATE_LENGTH = 11;




// The item's own children that name the title or the thumbnail: Media RSS or no namespace.
bool isMediaOrPlain(const rt::XmlElement& e) {
    QByteArray uri;
    if (!e.resolveNamespace(uri))
        return false; // an undeclared prefix names nothing we know
    return uri.isEmpty() || QString::fromUtf8(uri) == FeedsManager::MEDIA_NAMESPACE;
}

} // namespace

void FeedsManager::_readVideos(const rt::XmlDocument& doc) {
    const rt::XmlElement root = doc.root();
    std::vector<rt::XmlElement> items;
    if (root)
        for (const rt::XmlElement& channel : root.children(rt::XmlName::any("channel")))
            for (const rt::XmlElement& item : channel.children(rt::XmlName::any("item")))
                items.push_back(item);
    FeedLimits::capRows(items);

    FeedRows rows;
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const rt::XmlElement& item = *it;
        const std::vector<rt::XmlElement> groups = item.children(rt::XmlName::any("group"));
        if (groups.empty())
            continue;

        // Each item starts blank: a video without its own title or picture must not show the
        // title or picture of the item read before it.
        QString title = QLatin1String(""), thumb = QLatin1String("");
        for (const rt::XmlElement& child : item.children()) {
            if (!isMediaOrPlain(child))
                continue;
            const QString local = child.localName();
            if (local == u"title")
                title = urlUnescape(child.text());
            else if (local == u"thumbnail")
                thumb = _absoluteUrl(urlUnescape(orEmpty(child.attribute("url"))));
        }

        const QString date =
            StringUtil::leftCharacters(orEmpty(item.childText(rt::XmlName::none("pubDate"))), DATE_LENGTH);
        const QString description = orEmpty(item.childText(rt::XmlName::none("description")));

        QString stream = QLatin1String("");
        for (const rt::XmlElement& group : groups)
            if (const rt::XmlElement content = group.child(rt::XmlName::any("content"))) {
                stream = orEmpty(content.attribute("url"));
                break;
            }
        stream.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
        stream = _absoluteUrl(stream);

        rows.append(fenmark::FeedRow{0, stream, date, FeedLimits::title(title), FeedLimits::body(description), thumb});
    }

    // Items but none playable is as good as no items: the last good list, or the empty panel,
    // never a blank page.
    if (rows.isEmpty()) {
        if (!_videosArray.isEmpty())
            controller()->updateContent(_videosArray, VIDEOS);
        else
            _errorXMLMangager(VIDEOS);
        return;
    }
    _videosArray = std::move(rows);
    controller()->updateContent(_videosArray, VIDEOS);
}

} // namespace fenmark
