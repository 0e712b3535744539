#pragma once
#include "app/data/FeedRows.h"
#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"

#include <QString>
#include <memory>

namespace fenmark {
class MainSwf;
}

namespace fenmark {

// The screen manager of the News tab: top stories with their articles, bulletins, weather.
// Draws nothing yet: the screens come with their own work. removeContent already empties the
// content layer, as every screen manager's does.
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

    virtual void addTopStories(const FeedRows& rows);
    virtual void addBulletins(const FeedRows& rows);
    virtual void addWeather(const FeedRows& rows);
    virtual void addArticle(const std::shared_ptr<rt::DisplayObject>& item);
    virtual void updateNewsArticle(const FeedRows& rows);
    virtual void removeArticle();
    virtual void removeContent();

protected:
    std::weak_ptr<MainSwf> _docClass;
};

} // namespace fenmark
