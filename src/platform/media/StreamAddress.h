#pragma once
#include <QString>

namespace rt {

// An RTMP-family source address split the way a connection is made to it: the host part (host
// and application) to connect to, the stream name to play in it, the authentication text of an
// on-demand address's query, and the protocol. Also the few readings of an address that tell
// what kind of stream it names.
class StreamAddress {
public:
    QString host;       // the third and fourth pieces of the address cut at "/": "host[:port]/app"
    QString streamName; // what follows the host part and its "/"
    QString auth;       // on demand: the text after the first "?"; live: empty
    QString protocol;   // the text before the first ":", lower-cased

    // On demand: the query becomes the authentication text and leaves the stream name, and a name
    // ending in ".flv" or ".mp3" (exactly so) loses its extension, as the server names streams.
    static StreamAddress onDemand(const QString& src);
    // Live: the stream name keeps its query and its extension; no authentication text.
    static StreamAddress live(const QString& src);
    // The text after the first "?" of any address; empty when it has none.
    static QString queryText(const QString& src);

    // The address's scheme by RFC 3986 (a letter, then letters, digits, "+", "-", "."; ending at
    // the first ":" before any "/", "?" or "#"), lower-cased; empty for a relative address.
    static QString scheme(const QString& src);
    // The fourth piece of the address cut at every "/"; null when there are fewer.
    static QString firstPathSegment(const QString& src);
    // After the last "." of the address up to its query or fragment (all of it without a "."), lower-cased.
    static QString extension(const QString& src);
    // rtmp, rtmpt, rtmpe or rtmpte.
    static bool isRtmpFamily(const QString& scheme);
    // An RTMP-family address whose first path segment is exactly "live".
    static bool isLive(const QString& src);
};

} // namespace rt
