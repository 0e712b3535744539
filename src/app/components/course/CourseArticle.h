#pragma once
#include "app/components/course/CoursePage.h"

namespace fenmark {

// The course overview page: the course's name with its yards and par under it, the aerial
// picture and the story of the links.
class CourseArticle : public CoursePage {
public:
    CourseArticle();
    QString className() const override { return QStringLiteral("CourseArticle"); }

    // Appends the line under the title.
    const QString& pubDate() const { return _pubDate; }
    void setPubDate(const QString& v);
};

} // namespace fenmark
