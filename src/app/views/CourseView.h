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

// The screen manager of the Course tab: the course overview, the holes with their statistics and
// information, the organiser's links page.
// Draws nothing yet: the screens come with their own work. removeContent already empties the
// content layer, as every screen manager's does.
class CourseView : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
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

protected:
    std::weak_ptr<MainSwf> _docClass;
};

} // namespace fenmark
