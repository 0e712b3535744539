/*
 * Turns class names into art through two maps of builder functions, one for clips and one for
 * images. The constructor passes itself to each group's registration function, so registration is
 * finished before instance() first returns. build and create run the stored builder afresh on
 * every call, while bitmap keeps its result and hands the same object to later callers. adopt
 * relies on create, and fillSlot works only on the parent it is given, without touching the maps.
 */
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"

namespace fenmark {

// The constructor runs inside the first call, so a registration function must use the Library it
// is given: calling instance() from there would re-enter the unfinished initialisation.
Library& Library::instance() {
    static Library lib;
    return lib;
}

Library::Library() {
    registerShellSymbols(*this);
    registerAlertSymbols(*this);
    registerNavigationSymbols(*this);
    registerLeaderboardSymbols(*this);
    registerComponentSymbols(*this);
    registerToolkitSymbols(*this);
    registerClockSymbols(*this);
    registerNewsSymbols(*this);
    registerVideoSymbols(*this);
    registerTeeTimeSymbols(*this);
    registerPlayerSymbols(*this);
    registerCourseSymbols(*this);
    registerMediaPlayerSymbols(*this);
    registerLivePlayerSymbols(*this);
    registerVideoOverlaySymbols(*this);
}

// A second registration under the same name replaces the first.
void Library::registerSymbol(const QString& className, Builder b) { symbols_[className] = std::move(b); }
void Library::registerBitmap(const QString& className, BitmapBuilder b) { bitmaps_[className] = std::move(b); }
bool Library::hasSymbol(const QString& className) const { return symbols_.count(className) > 0; }
bool Library::hasBitmap(const QString& className) const { return bitmaps_.count(className) > 0; }

bool Library::build(const QString& className, rt::MovieClip& into) const {
    auto it = symbols_.find(className);
    if (it == symbols_.end())
        return false;
    it->second(into);
    return true;
}

bool Library::adopt(const QString& className, rt::DisplayObjectContainer& into) const {
    auto art = create(className);
    if (!art)
        return false;
    // Taking index 0 each time keeps the stacking order. Only children move: anything drawn on the
    // clip's own graphics is dropped with it.
    while (art->numChildren() > 0)
        into.addChild(art->removeChildAt(0));
    return true;
}

void Library::fillSlot(rt::DisplayObjectContainer& parent, const QString& name, const rt::DisplayObjectPtr& object,
                       int fallbackIndex) {
    object->setName(name);
    if (auto slot = parent.getChildByName(name)) {
        object->setPosition(slot->x(), slot->y());
        // Read before the removal, while the slot still has an index to give.
        const int at = parent.getChildIndex(slot.get());
        parent.removeChild(slot.get());
        parent.addChildAt(object, at);
    } else if (fallbackIndex < 0) {
        parent.addChild(object);
    } else {
        parent.addChildAt(object, fallbackIndex);
    }
}

std::shared_ptr<rt::MovieClip> Library::create(const QString& className) const {
    auto it = symbols_.find(className);
    if (it == symbols_.end())
        return nullptr;
    auto clip = std::make_shared<rt::MovieClip>();
    it->second(*clip);
    return clip;
}

std::shared_ptr<rt::BitmapData> Library::bitmap(const QString& className) const {
    auto cached = bitmapCache_.find(className);
    if (cached != bitmapCache_.end())
        return cached->second;
    auto it = bitmaps_.find(className);
    if (it == bitmaps_.end())
        return nullptr;
    QImage img = it->second();
    // A null image is not cached, so the next request runs the builder again.
    if (img.isNull())
        return nullptr;
    auto data = std::make_shared<rt::BitmapData>(img);
    bitmapCache_[className] = data;
    return data;
}

int Library::screenWidth() {
    // Without a running platform the layout falls back to 480 by 800.
    auto* p = rt::Platform::currentOrNull();
    return p ? p->stage().stageWidth() : 480;
}

int Library::screenHeight() {
    auto* p = rt::Platform::currentOrNull();
    return p ? p->stage().stageHeight() : 800;
}

} // namespace fenmark
