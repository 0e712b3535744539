#pragma once
#include "app/data/FeedRows.h"
#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace rt {
class MouseEvent;
}

namespace fenmark {

class ContentController;
class DigitalClockViewNews;
class MainSwf;
class News_Segment;
class Scroller;
class SpinningLoader;

// The screen manager of the News tab: the top stories list (under a countdown before the start)
// with its article sub-screen, the bulletins list and the weather page. Rows are drawn once and
// flattened into bitmaps; only the thumbnails stay live.
class NewsView : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit NewsView(SingletonKey);
    NewsView(); // refused: the single instance comes from getInstance()
    ~NewsView() override;
    static std::shared_ptr<NewsView> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // The countdown's completion: the top stories again, now without the countdown.
    void changeContentLive(const QVariantList& label = {});
    virtual void addTopStories(const FeedRows& rows);
    virtual void addBulletins(const FeedRows& rows);
    virtual void addWeather(const FeedRows& rows);
    virtual void addArticle(const std::shared_ptr<rt::DisplayObject>& item);
    virtual void updateNewsArticle(const FeedRows& rows);
    virtual void removeArticle();
    virtual void removeContent();

    // What tests and the dump look at.
    const std::shared_ptr<rt::Sprite>& contentHolder() const { return _contentHolder; }
    const std::shared_ptr<Scroller>& scroller() const { return _scroller_mc; }
    const std::shared_ptr<rt::DisplayObject>& currentArticle() const { return _newArticle; }
    const std::shared_ptr<Scroller>& articleScroller() const { return _articleScroller; }
    bool clockAdded() const { return newClockAdded; }
    const std::shared_ptr<DigitalClockViewNews>& clock() const { return newClock; }

protected:
    std::weak_ptr<MainSwf> _docClass;

private:
    void _rowHandler(rt::MouseEvent& e);
    void _clearPage();
    // Wraps the holder in a scroller when it is taller than the space under the menu and the clock.
    void _placeList(double clockOffset);
    std::shared_ptr<rt::Sprite> _newHolder();
    void _hideLoader();

    std::shared_ptr<rt::DisplayObject> _newArticle;
    std::shared_ptr<Scroller> _scroller_mc;
    std::shared_ptr<Scroller> _articleScroller;
    int _itemSpacing = 15;
    int _imagePadding = 7;
    int _regularHeight = 100;
    int _topItemHeight = 140;
    int _arrowScale = 1;
    int _leftMargin = 5;
    int _articlePadding = 10;
    int _weatherBoxPadding = 20;
    bool newClockAdded = false;
    std::shared_ptr<DigitalClockViewNews> newClock;
    // Weak: the controller holds the page that holds this view's panels; a strong link would keep
    // the whole app alive after it closes.
    std::weak_ptr<ContentController> _contentController;
    std::shared_ptr<rt::Sprite> _contentHolder;
    std::shared_ptr<SpinningLoader> _spinningLoader;
};

} // namespace fenmark
