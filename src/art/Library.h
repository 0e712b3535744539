#pragma once
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"

#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace fenmark {

// The symbols "drawn in the authoring tool": each is built in code, by class name, with exactly the
// child names, frames and labels the app addresses.
class Library {
public:
    using Builder = std::function<void(rt::MovieClip& into)>;
    using BitmapBuilder = std::function<QImage()>;

    static Library& instance(); // the built-in symbols; registration happens once, then it is read-only

    void registerSymbol(const QString& className, Builder b);
    void registerBitmap(const QString& className, BitmapBuilder b);
    bool hasSymbol(const QString& className) const;
    bool hasBitmap(const QString& className) const;

    // Draws the symbol's content into an existing clip (classes of the app that are library symbols).
    bool build(const QString& className, rt::MovieClip& into) const;
    // For classes that are sprites, not clips: the symbol is drawn as a clip and the object takes
    // its children over. False for an unknown class name.
    bool adopt(const QString& className, rt::DisplayObjectContainer& into) const;
    // Where the art only marks a slot (a placeholder child of that name), the working object takes
    // its place: its position and depth. Without a slot it goes at `fallbackIndex` (-1: on top).
    static void fillSlot(rt::DisplayObjectContainer& parent, const QString& name, const rt::DisplayObjectPtr& object,
                         int fallbackIndex = -1);
    // The working object takes the place of the art's slot of that name; null (and nothing placed)
    // when the art has no such slot, for clips whose children may each be absent.
    template <class T>
    static std::shared_ptr<T> place(rt::DisplayObjectContainer& parent, const QString& name, std::shared_ptr<T> object) {
        if (!parent.getChildByName(name))
            return nullptr;
        fillSlot(parent, name, object);
        return object;
    }
    // A new clip of the symbol, or null for an unknown class name.
    std::shared_ptr<rt::MovieClip> create(const QString& className) const;
    // A library bitmap, or null for an unknown class name.
    std::shared_ptr<rt::BitmapData> bitmap(const QString& className) const;

    // Screen width the symbols are laid out for (the phone's width).
    static int screenWidth();
    static int screenHeight();

private:
    Library();
    std::map<QString, Builder> symbols_;
    std::map<QString, BitmapBuilder> bitmaps_;
    mutable std::map<QString, std::shared_ptr<rt::BitmapData>> bitmapCache_;
};

// Registration of each group of symbols (one source file per group).
void registerShellSymbols(Library& lib);
void registerAlertSymbols(Library& lib);
void registerNavigationSymbols(Library& lib);
void registerLeaderboardSymbols(Library& lib);
void registerComponentSymbols(Library& lib);
void registerToolkitSymbols(Library& lib);
void registerClockSymbols(Library& lib);
void registerNewsSymbols(Library& lib);
void registerVideoSymbols(Library& lib);
void registerTeeTimeSymbols(Library& lib);
void registerPlayerSymbols(Library& lib);
void registerCourseSymbols(Library& lib);
void registerMediaPlayerSymbols(Library& lib);
void registerLivePlayerSymbols(Library& lib);
void registerVideoOverlaySymbols(Library& lib);

} // namespace fenmark
