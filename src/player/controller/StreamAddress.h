#pragma once
#include <QString>

namespace fenmark::player {

// An RTMP-family source address split the way the stream controller connects: the host part
// (host and application) to connect to, the stream name to play in it, the authentication text of
// an on-demand address's query, and the protocol.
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
};

} // namespace fenmark::player
