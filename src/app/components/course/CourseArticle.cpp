/*
 * Hands CoursePage the art symbol and text styles, and sends the date text to the line under the
 * title.
 */
#include "app/components/course/CourseArticle.h"

namespace fenmark {

CourseArticle::CourseArticle()
    : CoursePage(QStringLiteral("CourseArticle"), {22, QStringLiteral("#001C4B")}, {18, QStringLiteral("#999999")},
                 {18, QStringLiteral("#333333")}) {}

void CourseArticle::setPubDate(const QString& v) {
    _pubDate = v;
    appendSecondLine(v);
}

} // namespace fenmark
