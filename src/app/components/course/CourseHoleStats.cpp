/*
 * Adds two buttons to the common course page and puts the subtitle in the title field's second
 * style.
 */
#include "app/components/course/CourseHoleStats.h"

namespace fenmark {

namespace {
// Returns the art's clip of that name, or adds an empty clip under it, so callers get a usable
// button either way.
std::shared_ptr<rt::MovieClip> ensureButton(rt::DisplayObjectContainer& page, const QString& name) {
    if (auto b = page.child<rt::MovieClip>(name))
        return b;
    auto b = std::make_shared<rt::MovieClip>();
    b->setName(name);
    page.addChild(b);
    return b;
}
} // namespace

CourseHoleStats::CourseHoleStats()
    : CoursePage(QStringLiteral("CourseHoleStats"), {20, QStringLiteral("#001C4B")}, {18, QStringLiteral("#666666")},
                 {18, QStringLiteral("#333333")}) {
    videoButton_ = ensureButton(*this, QStringLiteral("videoButton"));
    infoBtn_ = ensureButton(*this, QStringLiteral("infoBtn"));
}

void CourseHoleStats::setSubTitle(const QString& v) {
    _subTitle = v;
    appendSecondLine(v);
}

} // namespace fenmark
