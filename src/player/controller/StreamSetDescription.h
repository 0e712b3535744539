#pragma once
#include <QString>
#include <cmath>
#include <vector>

namespace fenmark::player {

// A multi-bitrate set as a SMIL description gives it: the renditions lowest bit rate first, and
// the length of the set when the description states one.
class StreamSetDescription {
public:
    struct Stream {
        QString name;       // stream name on the server, relative to the application
        double bitrate = 0; // kbit/s
        int width = 0;
        int height = 0;
    };

    std::vector<Stream> streams;
    double length = std::nan(""); // seconds; not a number when not stated

    int streamCount() const { return int(streams.size()); }
    // The bit rate of an index, 0 outside the set.
    double bitrateAt(int index) const {
        return index >= 0 && index < streamCount() ? streams[size_t(index)].bitrate : 0;
    }
};

} // namespace fenmark::player
