#pragma once
#include "app/components/course/CoursePage.h"

namespace fenmark {

// The page of a hole's statistics, and of its story: the hole's title with its statistics line,
// a video button on the title band and, on the statistics page, the button to the story.
class CourseHoleStats : public CoursePage {
public:
    CourseHoleStats();
    QString className() const override { return QStringLiteral("CourseHoleStats"); }

    // Appends the line under the title.
    const QString& subTitle() const { return _subTitle; }
    void setSubTitle(const QString& v);
    const QString& pubDate() const { return _pubDate; }
    void setPubDate(const QString& v) { _pubDate = v; }

    const std::shared_ptr<rt::MovieClip>& videoButton() const { return videoButton_; }
    const std::shared_ptr<rt::MovieClip>& infoBtn() const { return infoBtn_; }

private:
    QString _subTitle;
    std::shared_ptr<rt::MovieClip> videoButton_, infoBtn_;
};

} // namespace fenmark
