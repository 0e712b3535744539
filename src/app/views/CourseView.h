#pragma once
#include "app/data/FeedRows.h"
#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace rt {
class MouseEvent;
}

namespace fenmark {

class ContentController;
class CoursePage;
class CourseHoleStats;
class MainSwf;
class Scroller;
class SpinningLoader;

// The screen manager of the Course tab: the course overview, the holes with their statistics and
// information, the organiser's links page. Every page is built afresh each time it is shown.
class CourseView : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    // The build setting that holds the address of the organiser's web site.
    static inline const QString WEBSITE_SETTING = QStringLiteral("dravellWebsiteUrl");
    static inline const QString WEBSITE_DEFAULT = QStringLiteral("https://www.thedravell.com/");
    // Each bar spans this many pixels at a share of one (the bar adds its minimum on top).
    static constexpr double BAR_SPAN = 220;

    explicit CourseView(SingletonKey);
    CourseView(); // refused: the single instance comes from getInstance()
    ~CourseView() override;
    static std::shared_ptr<CourseView> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    virtual void addCourse();
    virtual void addHoles(const FeedRows& rows);
    virtual void addDravellpage();
    virtual void addHoleStats(const std::shared_ptr<rt::DisplayObject>& item);
    virtual void addHoleInfo(const std::shared_ptr<rt::DisplayObject>& item);
    virtual void removeArticle();
    virtual void removeContent();
    void addArticle(const std::shared_ptr<rt::DisplayObject>&) {}

    // The one handler of every press, release and click on the Course pages.
    void mouseHandler(rt::MouseEvent& event);

    // What the pages hold now, for those who look (tests, the headless dump).
    const std::shared_ptr<rt::DisplayObjectContainer>& newArticle() const { return _newArticle; }
    const std::shared_ptr<rt::Sprite>& contentHolder() const { return _contentHolder; }
    const std::shared_ptr<Scroller>& scroller() const { return _scroller_mc; }
    const std::shared_ptr<Scroller>& articleScroller() const { return _articleScroller; }
    const QList<std::shared_ptr<CourseHoleStats>>& articleArray() const { return _articleArray; }

protected:
    // Title, subtitle, description and picture class name of a key; four empty texts for an
    // unknown key.
    static QStringList _courseTable(const QString& key);

    int _itemSpacing = 15;
    int _imagePadding = 7;
    int _arrowScale = 1;
    int _leftMargin = 5;
    int _articlePadding = 10;

private:
    std::shared_ptr<rt::Sprite> _newHolder();
    // Sizes the title band and the panel under it to the screen below the top menu.
    void _layoutPage(CoursePage& page);
    // Puts the page's content under the band, in a scroller when it does not fit.
    void _placeContent(CoursePage& page, double contentTop);
    void _pushHolePage(const std::shared_ptr<CourseHoleStats>& page);
    void _armVideoButton(CourseHoleStats& page, const QString& url, const QString& title);
    void _hideLoader();

    std::weak_ptr<MainSwf> _docClass;
    std::shared_ptr<rt::DisplayObjectContainer> _newArticle;
    std::shared_ptr<Scroller> _scroller_mc;
    std::shared_ptr<Scroller> _articleScroller;
    // Weak: the controller holds the page that holds this view's panels; a strong link would keep
    // the whole app alive after it closes.
    std::weak_ptr<ContentController> _contentController;
    std::shared_ptr<rt::Sprite> _contentHolder;
    QList<std::shared_ptr<CourseHoleStats>> _articleArray;
    std::shared_ptr<SpinningLoader> _spinningLoader;
};

} // namespace fenmark
