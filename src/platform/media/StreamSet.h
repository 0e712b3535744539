#pragma once
#include <QString>
#include <vector>

namespace rt {

// A multi-bitrate set: the renditions of one programme, lowest bit rate first.
struct StreamSetItem {
    QString name;       // stream name on the connection's application
    double bitrate = 0; // kbit/s
    int width = 0;      // 0 when not given
    int height = 0;
};

struct StreamSet {
    std::vector<StreamSetItem> streams;
    double length = 0; // seconds; 0 when not given

    int count() const { return int(streams.size()); }
    double bitrateAt(int index) const {
        return index >= 0 && index < count() ? streams[size_t(index)].bitrate : 0;
    }
};

} // namespace rt
