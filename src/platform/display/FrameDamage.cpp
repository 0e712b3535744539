#include "platform/display/FrameDamage.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include <tuple>

namespace rt {

QRect FrameDamage::collect(const Stage& stage, const QTransform& stageToDevice, const QSize& size) {
    const QRect all(QPoint(), size);
    const bool whole = !started_ || stageToDevice != lastToDevice_ || size != lastSize_ ||
                       lastPixelsEpoch_ != BitmapData::pixelsEpoch();
    started_ = true;
    lastToDevice_ = stageToDevice;
    lastSize_ = size;
    lastPixelsEpoch_ = BitmapData::pixelsEpoch();
    rootToDevice_ = stageToDevice;
    damage_ = QRect();
    visit(stage, stage.concatenatedTransform() * stageToDevice, QRectF(all), whole);
    return whole ? all : damage_ & all;
}

// `node` is painted under `toDevice` within `clip`, as the paint of the tree does it. A node whose
// serials did not move shows what it showed. One that changed itself or its place, or a leaf, is
// damaged where it was and where it is; a container whose change lies below it is searched further.
// Under a damaged node what is painted is only recorded, for the frames after.
void FrameDamage::visit(const DisplayObject& node, const QTransform& toDevice, const QRectF& clip, bool recordOnly) {
    const auto& mask = node.mask();
    const quint64 maskSerial = mask ? mask->changeSerial() + mask->placeSerial_ : 0;
    const bool same = node.serial_ == node.shownSerial_ && node.placeSerial_ == node.shownPlace_ &&
                      maskSerial == node.shownMask_;
    // A mask may move with its own ancestors: a masked node always checks where it is cut off.
    if (!recordOnly && same && !mask)
        return;
    QRectF seen = clip;
    if (mask)
        seen &= (mask->concatenatedTransform() * rootToDevice_).mapRect(mask->maskShape().boundingRect());
    const QRectF bounds = node.contentBounds();
    // A pixel of slack around what is drawn, for antialiased edges.
    const QRect rect =
        bounds.isNull() ? QRect() : (toDevice.mapRect(bounds).adjusted(-1, -1, 1, 1) & seen).toAlignedRect();
    const DisplayObjectContainer* container = node.asContainer();
    bool below = recordOnly;
    if (!recordOnly) {
        if (same && rect == node.shownRect_)
            return;
        // A container's box follows its children, whose changes are found below it; only a cut-off
        // moved by a mask's own ancestors changes what it shows as a whole.
        if (!container || node.ownSerial_ > node.shownSerial_ || node.placeSerial_ != node.shownPlace_ ||
            maskSerial != node.shownMask_ || (mask && rect != node.shownRect_)) {
            damage_ |= node.shownRect_ | rect;
            below = true;
        }
    }
    node.shownSerial_ = node.serial_;
    node.shownPlace_ = node.placeSerial_;
    node.shownMask_ = maskSerial;
    node.shownRect_ = rect;
    if (!container || rect.isEmpty())
        return;
    const auto& kids = container->children();
    int from = 0, to = int(kids.size());
    // Under a damaged node only what the paint reaches is recorded: a long list is searched by position.
    if (below && kids.size() >= 16 && toDevice.isInvertible())
        std::tie(from, to) = container->childrenMeeting(toDevice.inverted().mapRect(seen));
    for (int i = from; i < to; ++i) {
        const DisplayObject& c = *kids[size_t(i)];
        if (!c.visible() || c.alpha() <= 0 || c.isMask()) {
            // Not painted: it shows nothing now.
            if (!below)
                damage_ |= c.shownRect_;
            c.shownSerial_ = c.serial_;
            c.shownPlace_ = c.placeSerial_;
            c.shownRect_ = QRect();
            continue;
        }
        visit(c, c.transform() * toDevice, seen, below);
    }
}

} // namespace rt
