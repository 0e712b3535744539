/*
 * Holds picture pixels, either plain ones or retained ones built on demand from a display subtree,
 * and paints them as a display node. image() builds missing retained pixels and enters the bitmap
 * in a per-thread list. Painting or keepPixels() stamps it with the current frame, and endFrame()
 * moves the pixels of unstamped entries into a small spare pool, from which image() takes its next
 * buffer.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"

#include <QPainter>
#include <algorithm>

namespace rt {

namespace {
// Bitmaps holding retained pixels now. The pointers are raw, so a bitmap has to leave the list
// through forget() before it dies.
std::vector<const BitmapData*>& withPixels() {
    static thread_local std::vector<const BitmapData*> list;
    return list;
}

// Pixels given back by rows that left the screen, handed to the next rows that come near it: a scroll
// reuses a few buffers instead of asking the system for fresh pages.
std::vector<QImage>& spareImages() {
    static thread_local std::vector<QImage> spare;
    return spare;
}
constexpr size_t kSpareImages = 16;

// The buffer comes with old or uninitialised pixels, so the caller must fill it before painting.
QImage takeImage(QSize size, QImage::Format format) {
    auto& spare = spareImages();
    for (auto it = spare.begin(); it != spare.end(); ++it)
        if (it->size() == size && it->format() == format) {
            QImage img = std::move(*it);
            spare.erase(it);
            return img;
        }
    return QImage(size, format);
}

void giveBack(QImage& img) {
    auto& spare = spareImages();
    // A full pool drops its oldest buffer, so sizes no longer asked for work their way out.
    if (spare.size() >= kSpareImages)
        spare.erase(spare.begin());
    spare.push_back(std::move(img));
    // A null image is what tells image() to build the pixels again.
    img = QImage();
}
} // namespace

// Sizes are forced into 1..8192: a width of 0 becomes 1 and 10000 becomes 8192.
BitmapData::BitmapData(int width, int height, bool transparent, quint32 fillARGB)
    : size_(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192)), transparent_(transparent), fill_(fillARGB) {
    image_ = QImage(size_, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    fill(image_);
}

BitmapData::BitmapData(QImage image)
    : image_(std::move(image)), transparent_(image_.hasAlphaChannel()), fill_(0) {
    // transparent_ was read before this conversion, so an opaque picture in another format still
    // counts as opaque.
    if (image_.format() != QImage::Format_ARGB32_Premultiplied && image_.format() != QImage::Format_RGB32)
        image_ = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    size_ = image_.size();
}

BitmapData::~BitmapData() { forget(); }

void BitmapData::fill(QImage& img) const {
    // An opaque bitmap ignores the fill's alpha: 0x00102030 is filled as 0xFF102030.
    img.fill(transparent_ ? QColor::fromRgba(fill_) : QColor::fromRgb(fill_ | 0xFF000000));
}

void BitmapData::forget() const {
    if (listed_) {
        auto& l = withPixels();
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
        listed_ = false;
    }
}

const QImage& BitmapData::image() const {
    if (image_.isNull() && build_) {
        image_ = takeImage(size_, transparent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        fill(image_);
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const std::shared_ptr<DisplayObject> source = build_();
        if (source) {
            bool ok = false;
            // Cancels the source's own placement, so that root coordinates, used for masks, land
            // in the bitmap's space. A transform without an inverse falls back to identity.
            const QTransform rootToSource = source->concatenatedTransform().inverted(&ok);
            RenderContext ctx{&p, ColorTransform(), 1.0, QTransform(), ok ? rootToSource : QTransform(),
                              QRectF(0, 0, image_.width(), image_.height()), QRectF()};
            source->paint(ctx);
        }
        p.end();
        if (!listed_) {
            withPixels().push_back(this);
            listed_ = true;
        }
        // Fresh pixels count as used in this frame, or the coming endFrame() could take them back
        // at once.
        lastUse_ = s_frame;
    }
    return image_;
}

QImage& BitmapData::editImage() {
    // Builds retained pixels while build_ is still there; once it is cleared nothing could make
    // them again.
    image();
    build_ = nullptr;
    // Off the list, the pixels are out of reach of endFrame().
    forget();
    faded_.clear();
    ++s_pixelsEpoch;
    return image_;
}

void BitmapData::markUsed() const { lastUse_ = s_frame; }

void BitmapData::endFrame() {
    // After a partial repaint an old stamp doesn't prove that a bitmap left the screen, so nothing
    // is dropped unless listSeen() was called.
    if (!s_dropUnused)
        return;
    auto& l = withPixels();
    std::erase_if(l, [](const BitmapData* d) {
        if (d->lastUse_ == s_frame)
            return false;
        giveBack(d->image_);
        d->faded_.clear();
        d->listed_ = false;
        return true;
    });
}

size_t BitmapData::retainedWithPixels() { return withPixels().size(); }

void BitmapData::draw(const DisplayObject& source, const QTransform& matrix) {
    image(); // a retained picture is drawn over, as it shows now
    build_ = nullptr;
    forget();
    faded_.clear();
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    bool ok = false;
    const QTransform rootToSource = source.concatenatedTransform().inverted(&ok);
    // Qt applies the left factor first: root to source space, then `matrix`.
    RenderContext ctx{&p, ColorTransform(), 1.0, matrix, (ok ? rootToSource : QTransform()) * matrix,
                      QRectF(0, 0, image_.width(), image_.height()), QRectF()};
    p.setWorldTransform(matrix);
    source.paint(ctx);
    p.end();
    ++s_pixelsEpoch;
    drawnFrom_ = dumpTree(source);
}

void BitmapData::drawRetained(Builder build, const QString& drawnFrom) {
    // Only the builder and its dump are stored here; size_ and the fill stay as constructed and
    // shape the pixels that image() makes later.
    forget();
    image_ = QImage();
    faded_.clear();
    build_ = std::move(build);
    drawnFrom_.clear();
    retainedFrom_ = drawnFrom.toUtf8();
    ++s_pixelsEpoch;
}

QString BitmapData::drawnFrom() const {
    return build_ ? QString::fromUtf8(retainedFrom_) : drawnFrom_;
}

void BitmapData::fillRect(const QRect& r, quint32 argb) {
    QPainter p(&editImage());
    // Source mode replaces pixels, alpha included, so a transparent colour clears the area instead
    // of leaving it as it was.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, QColor::fromRgba(argb));
}

void BitmapData::paintOn(QPainter& p) const {
    if (build_)
        faded_.draw(p, QPointF(0, 0), image());
    else
        p.drawImage(QPointF(0, 0), image());
}

quint32 BitmapData::getPixel32(int x, int y) const {
    const QImage& img = image();
    if (!img.valid(x, y))
        return 0;
    // Colour and alpha as stored by the app, not the premultiplied form the painter keeps.
    QRgb p = img.pixel(x, y);
    // Half-transparent red is held as 0x80800000 and comes back as 0x80FF0000.
    return img.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
}

QRectF Bitmap::contentBounds() const {
    if (!data_)
        return {};
    return QRectF(0, 0, data_->width(), data_->height());
}

void Bitmap::keepPixels() const {
    if (data_ && data_->retained()) {
        data_->image();
        // image() stamps only pixels it has just built, so those already held need this call.
        data_->markUsed();
    }
}

void Bitmap::paint(RenderContext& ctx) const {
    if (!data_)
        return;
    data_->markUsed();
    // Moved only (a scrolling row): blitted to whole pixels, no filtering. Scaled or turned: smoothed if asked.
    const bool smooth = smoothing_ && ctx.toDevice.type() > QTransform::TxTranslate;
    if (ctx.painter->testRenderHint(QPainter::SmoothPixmapTransform) != smooth)
        ctx.painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // A tint makes a recoloured copy of the whole picture at each paint; identity avoids that and
    // can use the faded copy.
    if (ctx.color.isIdentity())
        data_->paintOn(*ctx.painter);
    else
        ctx.painter->drawImage(QPointF(0, 0), ctx.color.apply(data_->image()));
}

QPainterPath Bitmap::maskShape() const {
    QPainterPath p;
    p.addRect(contentBounds());
    return p;
}

QString Bitmap::describe() const {
    if (!data_)
        return QStringLiteral("bitmap=none");
    return QStringLiteral("bitmap=%1x%2").arg(data_->width()).arg(data_->height());
}

} // namespace rt
