#pragma once
#include "app/data/FeedRows.h"
#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"

#include <QString>
#include <memory>

namespace rt {
class MouseEvent;
}

namespace fenmark {
class ContentController;
class DigitalClockView;
class MainSwf;
class Scroller;
class SpinningLoader;
namespace navigation {
class TabController;
}
} // namespace fenmark

namespace fenmark::views {

// The screen manager of the RiziDidu tab: live video, live audio, videos on demand. (The player's
// video surface shares the name and lives in the player.) Every tap of the tab goes through one
// handler that dispatches on the tapped object's "type".
class VideoView : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit VideoView(SingletonKey);
    VideoView(); // refused: the single instance comes from getInstance()
    ~VideoView() override;
    static std::shared_ptr<VideoView> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // Selects the RiziDidu sub-item of that label, which loads its page.
    void changeContentLive(const QString& label);
    // Rows as the videos reader stores them; the list is read, never changed.
    virtual void addVideos(const FeedRows& rows);
    virtual void addLiveVideo();
    virtual void addLiveAudio();
    virtual void removeContent();
    void removeArticle();

    void mouseHandler(rt::MouseEvent& event);

    // What the tab shows now (tests and the headless dump read it).
    const std::shared_ptr<Scroller>& scroller() const { return _scroller_mc; }
    const std::shared_ptr<rt::Sprite>& contentHolder() const { return _contentHolder; }
    bool newClockAdded = false;
    std::shared_ptr<DigitalClockView> newClock;

protected:
    std::weak_ptr<MainSwf> _docClass;

private:
    std::shared_ptr<rt::Sprite> _newHolder(MainSwf& shell);
    // The countdown panel, placed within [slotTop, slotBottom] of the holder: the room the page's
    // art leaves it.
    void _addCountdown(bool showBars, const QString& label, double yOffset, double slotTop, double slotBottom);
    void _hideLoader();
    static QString _startDateText(const MainSwf& shell);

    std::shared_ptr<Scroller> _scroller_mc;
    int _itemSpacing = 15;  // space below the menu
    int _imagePadding = 7;  // inset of a row's thumbnail
    int _leftMargin = 5;    // margin unit of the list
    std::shared_ptr<rt::Sprite> _contentHolder;
};

} // namespace fenmark::views
