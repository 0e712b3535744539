#pragma once

#include <QImage>

namespace feedserver {

// The sample's pictures, drawn here so that none has to be fetched from anywhere: flat
// portraits for the players and little course scenes for stories and videos.
class Pictures {
public:
    static QImage portrait(int seed, int size = 96);
    static QImage scene(int seed, int width, int height, bool playButton = false);
};

}  // namespace feedserver
