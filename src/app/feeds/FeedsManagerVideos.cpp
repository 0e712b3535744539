// The videos feed (Media RSS) read into rows for the Videos page: [0 id, 1 stream URL, 2 date,
// 3 title, 4 description, 5 thumbnail URL], in reverse document order.
#include "app/feeds/FeedsManager.h"
#include "app/screen/ContentController.h"
#include "platform/xml/XmlDocument.h"

namespace fenmark {

namespace {

const QString VIDEOS = QStringLiteral("videos");
constexpr int DATE_LENGTH = 11; // "Thu, 14 Jul" of an RFC 822 date

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Decodes "%XX" and "%uXXXX" to the code unit they name; anything else stays as written.
QString urlUnescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'%') {
            if (i + 5 < n && text[i + 1] == u'u') {
                int v = 0;
                bool ok = true;
                for (int k = 2; k <= 5 && ok; ++k) {
                    const int h = hexValue(text[i + k]);
                    ok = h >= 0;
                    v = v * 16 + h;
                }
                if (ok) {
                    out += QChar(char16_t(v));
                    i += 5;
                    continue;
                }
            }
            if (i + 2 < n) {
                const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
                if (hi >= 0 && lo >= 0) {
                    out += QChar(char16_t(hi * 16 + lo));
                    i += 2;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

QString orEmpty(const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; }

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
                thumb = urlUnescape(orEmpty(child.attribute("url")));
        }

        const QString date = orEmpty(item.childText(rt::XmlName::none("pubDate"))).left(DATE_LENGTH);
        const QString description = orEmpty(item.childText(rt::XmlName::none("description")));

        QString stream = QLatin1String("");
        for (const rt::XmlElement& group : groups)
            if (const rt::XmlElement content = group.child(rt::XmlName::any("content"))) {
                stream = orEmpty(content.attribute("url"));
                break;
            }
        stream.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);

        rows.append(fenmark::FeedRow{0, stream, date, title, description, thumb});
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
