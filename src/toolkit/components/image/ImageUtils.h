#pragma once
#include <QString>

namespace rt {
class DisplayObject;
}

namespace fenmark {

// Scales a display object into a frame by a fit method and centres it there.
class ImageUtils {
public:
    static inline const QString METHOD_STRETCH = QStringLiteral("STRETCH");
    static inline const QString METHOD_FIT = QStringLiteral("FIT");
    static inline const QString METHOD_FIT_SCALEUP = QStringLiteral("FIT_SCALEUP");
    static inline const QString METHOD_FILL = QStringLiteral("FILL");
    static inline const QString METHOD_NONE = QStringLiteral("NONE");
    static inline const QString METHOD_AUTO = QStringLiteral("AUTO");

    // The frame is in whole pixels: fractions are dropped, negative or not-a-number sizes count as 0.
    // Any method but the four scaling ones leaves the size alone; the object is centred in every case.
    static void fitImageToFrame(rt::DisplayObject& object, double frameWidth, double frameHeight,
                                const QString& method = METHOD_AUTO);
};

} // namespace fenmark
