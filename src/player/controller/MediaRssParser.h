#pragma once
#include "player/controller/StreamDescriptionParser.h"

#include <QVariantList>

namespace fenmark::player {

// Reads a Media RSS playlist: RSS 2.0 (<rss><channel><item>) with the standard media namespace
// (http://search.yahoo.com/mrss/). Each item's media is its first media:content, directly or in
// a media:group, else its RSS enclosure; an item without media is skipped. A document that is
// not RSS with a channel is error 16.
//
// Items are maps with "title", "description", "guid", "url", "type", "medium", "duration"
// (seconds, or absent), "bitrate" (kbit/s, or absent), "width", "height" and "thumbnail".
class MediaRssParser : public StreamDescriptionParser {
public:
    static inline const QString MEDIA_NAMESPACE = QStringLiteral("http://search.yahoo.com/mrss/");

    const QVariantList& itemArray() const { return items_; }

protected:
    int read(const rt::XmlDocument& doc, QString& why) override;
    void reset() override { items_.clear(); }
    const char* logName() const override { return "MediaRssParser"; }

private:
    QVariantList items_;
};

} // namespace fenmark::player
