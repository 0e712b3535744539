/*
 * Loads one picture through a PercentLoader and fits it into a frame. A new source starts a load:
 * its start event hides the old picture and shows the loader, the partial event brings the bitmap
 * in unseen, and the end event swaps the two and runs the call-back. Changes to the frame, offsets
 * or fit method refit the present picture without loading again. _loading marks a run whose end
 * has not been heard, so that one missed off the stage can be repeated.
 */
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/image/ImageUtils.h"
#include "toolkit/components/loaders/PercentLoader.h"
#include "toolkit/data/loader/GfxLoaderData.h"
#include "toolkit/events/loader/MultiAssestsLoaderEvent.h"
#include "toolkit/utils/URLUtils.h"

#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/tween/TweenEngine.h"

#include <cmath>
#include <exception>

namespace fenmark {

namespace {
// Halves go up, also below zero: -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
} // namespace

ImageContainer::ImageContainer(const QString& symbol) {
    if (!symbol.isEmpty())
        Library::instance().build(symbol, *this);
    auto placed = getChildByName(QStringLiteral("loader"));
    // A placed child that already is a PercentLoader is used as it stands; any other type, or
    // none, leaves this null.
    loader = std::dynamic_pointer_cast<PercentLoader>(placed);
    if (!loader) {
        loader = std::make_shared<PercentLoader>();
        // The art only marks where its loader sits; the working loader takes that place.
        if (placed) {
            loader->setName(placed->name());
            loader->setPosition(placed->x(), placed->y());
            // The index is read before the removal so that the new loader keeps the old one's
            // depth among the children.
            const int at = getChildIndex(placed.get());
            removeChild(placed.get());
            addChildAt(loader, at);
        }
    }
    listenToLoader();
    hideLoader();
}

ImageContainer::~ImageContainer() = default;

void ImageContainer::listenToLoader() {
    loader->addEventListener(MultiAssestsLoaderEvent::START, this, &ImageContainer::manageLoadStart);
    loader->addEventListener(MultiAssestsLoaderEvent::PARTIAL, this, &ImageContainer::manageLoadPartial);
    loader->addEventListener(MultiAssestsLoaderEvent::END, this, &ImageContainer::manageLoadEnd);
}

void ImageContainer::runOnLoad() {
    // Restores the listeners that runOnUnload() took away. This has to precede the restart below,
    // or the new run's events would go unheard as well.
    listenToLoader();
    loader->addEventListener(MultiAssestsLoaderEvent::ERROR, this, &ImageContainer::manageError);
    centreLoader();
    if (missedItsLoad())
        startLoad();
}

// A run that ended while the container was off the display tree went unheard: the picture never
// came and the flag stayed set.
bool ImageContainer::missedItsLoad() const { return _loading && !loader->started(); }

void ImageContainer::startLoad() {
    // Set before load(), so that an end event arriving during that call can still clear it.
    _loading = true;
    loader->resetDisplay();
    loader->addAsset(std::make_shared<GfxLoaderData>(_source));
    loader->load();
}

void ImageContainer::runOnUnload() {
    loader->removeEventListener(MultiAssestsLoaderEvent::START, this, &ImageContainer::manageLoadStart);
    loader->removeEventListener(MultiAssestsLoaderEvent::PARTIAL, this, &ImageContainer::manageLoadPartial);
    loader->removeEventListener(MultiAssestsLoaderEvent::END, this, &ImageContainer::manageLoadEnd);
}

void ImageContainer::setFrameWidth(double v) {
    // A NaN or infinite value is dropped and the old one kept, since it would spread to the
    // positions of loader and picture. The other geometry setters do the same.
    if (!std::isfinite(v))
        return;
    _frameWidth = v;
    centreLoader();
    updateDisplayImage();
}

void ImageContainer::setFrameHeight(double v) {
    if (!std::isfinite(v))
        return;
    _frameHeight = v;
    centreLoader();
    updateDisplayImage();
}

void ImageContainer::setOffsetX(double v) {
    if (!std::isfinite(v))
        return;
    _offsetX = v;
    centreLoader();
    updateDisplayImage();
}

void ImageContainer::setOffsetY(double v) {
    if (!std::isfinite(v))
        return;
    _offsetY = v;
    centreLoader();
    updateDisplayImage();
}

void ImageContainer::setFitMethod(const QString& v) {
    _fitMethod = v;
    updateDisplayImage();
}

void ImageContainer::setFadeTime(double v) {
    // NaN and negative times are ignored; 0 is accepted and makes show() and hide() switch at
    // once.
    if (std::isnan(v) || v < 0)
        return;
    _fadeTime = v;
}

void ImageContainer::setImage(const rt::BitmapPtr& bitmap) {
    // The old picture leaves the display list while _image still points to it; afterwards it could
    // no longer be found.
    removeImage();
    _image = bitmap;
    updateDisplayImage();
}

void ImageContainer::setSource(const QString& url) {
    // Setting the same address again does not reload the picture; it only refits it, unless the
    // end of its load was missed.
    if (url == _source) {
        if (missedItsLoad())
            startLoad();
        else
            updateDisplayImage();
        return;
    }
    _source = url;
    // Addresses come from feeds: only a web address is fetched. Anything else is a picture that
    // does not come, without a loader shown for it.
    if (!URLUtils::isWebAddress(url)) {
        auto* p = rt::Platform::currentOrNull();
        if (p && !url.isEmpty())
            p->log().write(QStringLiteral("ImageContainer: not a picture address: ") +
                           URLUtils::withoutSecrets(url.left(200)));
        // A load for the previous address may still be running; the flag then stays set so that
        // close() can stop it.
        if (!loader->started())
            _loading = false; // nothing of ours is on its way
        return;
    }
    startLoad();
}

void ImageContainer::close() {
    if (!_loading)
        return;
    // With the flag cleared, missedItsLoad() is false, so a closed load does not restart when the
    // container returns to the stage.
    _loading = false;
    loader->closeLoader();
}

void ImageContainer::removeImage() {
    if (_image && getChildIndex(_image.get()) >= 0)
        removeChild(_image.get());
}

void ImageContainer::updateDisplayImage() {
    if (!_image)
        return;
    ImageUtils::fitImageToFrame(*_image, _frameWidth, _frameHeight, _fitMethod);
    // The offsets add to the position that the fit leaves, so the fit has to come first on each
    // update.
    _image->setX(_image->x() + _offsetX);
    _image->setY(_image->y() + _offsetY);
    if (getChildIndex(_image.get()) < 0)
        addChild(_image);
}

void ImageContainer::show(const rt::DisplayObjectPtr& o, bool skip) {
    o->setVisible(true);
    auto* p = rt::Platform::currentOrNull();
    if (!skip && _fadeTime > 0 && p) {
        // A fade-out still under way would otherwise make the object invisible at its end, after
        // it had been shown again.
        p->tweens().killTweensOf(o.get());
        p->tweens().to(o, _fadeTime, {.to = {{rt::DisplayObject::ALPHA, 1}}});
    } else {
        o->setAlpha(1);
    }
}

void ImageContainer::hide(const rt::DisplayObjectPtr& o, bool skip) {
    auto* p = rt::Platform::currentOrNull();
    if (!skip && _fadeTime > 0 && p) {
        p->tweens().killTweensOf(o.get());
        // The call-back holds the object weakly, so a pending fade does not keep a discarded
        // picture alive through it.
        std::weak_ptr<rt::DisplayObject> weak = o;
        p->tweens().to(o, _fadeTime,
                       {.to = {{rt::DisplayObject::ALPHA, 0}},
                        .onComplete =
                            [weak] {
                                // Visibility goes only when the fade is over; switching it off
                                // earlier would cut the fade short.
                                if (auto t = weak.lock())
                                    t->setVisible(false);
                            },
                        .completeOwner = this});
    } else {
        o->setVisible(false);
        o->setAlpha(0);
    }
}

void ImageContainer::showLoader(bool skip) { show(loader, skip); }
void ImageContainer::hideLoader(bool skip) { hide(loader, skip); }

void ImageContainer::showImage(bool skip) {
    if (_image)
        show(_image, skip);
}

void ImageContainer::hideImage(bool skip) {
    if (_image)
        hide(_image, skip);
}

void ImageContainer::centreLoader() {
    // The offset is added after rounding: a frame 101 wide with offset 10 gives 51 + 10 = 61.
    loader->setX(roundHalfUp(_frameWidth / 2) + _offsetX);
    loader->setY(roundHalfUp(_frameHeight / 2) + _offsetY);
}

void ImageContainer::manageLoadStart(MultiAssestsLoaderEvent&) {
    hideImage();
    showLoader();
}

void ImageContainer::manageLoadPartial(MultiAssestsLoaderEvent& e) {
    auto record = std::dynamic_pointer_cast<GfxLoaderData>(e.loaderData);
    // A result for an address that has since been replaced is dropped, so a slow old load cannot
    // overwrite the newer choice.
    if (!record || record->src() != _source)
        return;
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(record->tgt());
    if (!bitmap)
        return;
    bitmap->setSmoothing(true);
    // The bitmap enters hidden and at alpha 0, so it stays unseen until the end event and
    // showImage() can fade it in from nothing.
    bitmap->setVisible(false);
    bitmap->setAlpha(0);
    setImage(bitmap);
}

void ImageContainer::manageLoadEnd(MultiAssestsLoaderEvent&) {
    hideLoader();
    showImage();
    // Cleared before the call-back, which may set a new source; clearing it afterwards would wipe
    // the new load's flag.
    _loading = false;
    if (!_callBack)
        return;
    // Keeps the container alive until this method returns, even if the call-back drops its last
    // owner.
    auto hold = keepAlive();
    auto callBack = _callBack; // the call-back may replace itself
    try {
        callBack(_callBackParams);
    } catch (const std::exception& ex) {
        if (auto* p = rt::Platform::currentOrNull())
            p->log().write(QStringLiteral("ImageContainer call-back failed: ") + QString::fromUtf8(ex.what()));
    }
}

void ImageContainer::manageError(MultiAssestsLoaderEvent&) { _loading = false; }

} // namespace fenmark
