#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/FadedPixels.h"

#include <QByteArray>
#include <QImage>
#include <functional>

namespace rt {

// Pixels: pictures loaded from feeds, library pictures and flattened rows.
//
// A retained picture knows how to build the (detached) subtree it shows and makes its pixels only while
// they are wanted: when painted, or kept for a row near the screen. Pixels no frame used are given back
// at the end of the frame, so a long list holds pixels for what is on screen and a margin, not for every
// row, and no row keeps a tree.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, quint32 fillARGB = 0xFFFFFFFF);
    explicit BitmapData(QImage image);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    bool transparent() const { return transparent_; }
    // The pixels; a retained picture draws them now if it holds none.
    const QImage& image() const;
    // Writable pixels: whatever shows them is drawn again; a retained picture becomes a plain one.
    QImage& editImage();
    // Grows with every change to the pixels of any bitmap (kept subtree pictures check it).
    static quint64 pixelsEpoch() { return s_pixelsEpoch; }

    // Draws the subtree of `source` in its own coordinates (its own position, scale and rotation are
    // ignored), under `matrix`, cut off at the bitmap's edges. Remembers the dump of what was drawn.
    void draw(const DisplayObject& source, const QTransform& matrix = QTransform());
    // Shows what `build` makes (a subtree off the display tree, the same at every call), drawn only when
    // its pixels are wanted; `drawnFrom` is the dump it tells as its origin.
    using Builder = std::function<std::shared_ptr<DisplayObject>()>;
    void drawRetained(Builder build, const QString& drawnFrom);
    bool retained() const { return bool(build_); }
    bool holdsPixels() const { return !image_.isNull(); }
    bool holdsFadedCopy() const { return faded_.holdsPixels(); }

    void fillRect(const QRect& r, quint32 argb);
    quint32 getPixel32(int x, int y) const;
    // Draws the pixels at the painter's transform and opacity; a retained picture keeps a faded copy
    // for as long as it keeps its pixels.
    void paintOn(QPainter& p) const;
    QString drawnFrom() const;

    // Frame bookkeeping of retained pictures: one used (or kept near the screen) in this frame keeps
    // its pixels; at the end of a frame of the stage the others give theirs back. A frame that paints
    // only part of the stage does so only where it went over a long list (`listSeen`): the rows that
    // list did not keep have left the screen, while rows elsewhere were merely not painted again.
    void markUsed() const;
    static void beginFrame(bool wholeStage) { ++s_frame; s_dropUnused = wholeStage; }
    static void listSeen() { s_dropUnused = true; }
    static void endFrame();
    static size_t retainedWithPixels();

private:
    void fill(QImage& img) const;
    void forget() const;

    mutable QImage image_;
    mutable FadedPixels faded_;
    QSize size_;
    bool transparent_;
    quint32 fill_;
    QString drawnFrom_;
    QByteArray retainedFrom_; // a retained picture's dump, kept small
    Builder build_;
    mutable quint64 lastUse_ = 0;
    mutable bool listed_ = false;
    static inline quint64 s_pixelsEpoch = 1;
    static inline quint64 s_frame = 1;
    static inline bool s_dropUnused = true;
};

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false)
        : data_(std::move(data)), smoothing_(smoothing) {}
    QString className() const override { return QStringLiteral("Bitmap"); }
    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d) {
        data_ = std::move(d);
        contentChanged();
    }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s) {
        if (smoothing_ != s) {
            smoothing_ = s;
            damageFrom(this);
        }
    }

    QRectF contentBounds() const override;
    void paint(RenderContext& ctx) const override;
    bool hitsContent(const QPointF& local) const override { return contentBounds().contains(local); }
    QPainterPath maskShape() const override;
    QString describe() const override;
    void keepPixels() const override;

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

} // namespace rt
