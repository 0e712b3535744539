/*
 * Shows one statistic as a label, a value and a bar. The two text setters each replace their own
 * field, so they can be called repeatedly and in either order. The bar is driven separately
 * through updateWidth, and nothing here ties its width to the value shown.
 */
#include "app/components/course/CourseHoleStatsSegment.h"
#include "app/components/BouncyBar.h"
#include "art/Library.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

const QString SCALE_BAR = QStringLiteral("scaleBar");

std::shared_ptr<rt::TextField> ensureText(rt::DisplayObjectContainer& parent, const QString& name) {
    if (auto t = parent.child<rt::TextField>(name))
        return t;
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    parent.addChild(t);
    return t;
}

// The alignment goes into the markup unescaped, which holds because both callers pass a fixed
// word; the text itself is escaped.
QString styled(const QString& plain, const char* align) {
    return QStringLiteral("<p align=\"%1\"><font size=\"16\" color=\"#666666\">%2</font></p>")
        .arg(QLatin1String(align), rt::html::escape(plain));
}

} // namespace

CourseHoleStatsSegment::CourseHoleStatsSegment() {
    Library::instance().adopt(QStringLiteral("CourseHoleStatsSegment"), *this);
    labelText_ = ensureText(*this, QStringLiteral("labelText"));
    valueText_ = ensureText(*this, QStringLiteral("valueText"));
    // The art only marks where the bar sits; the working bar takes that place.
    scaleBar_ = std::make_shared<BouncyBar>();
    // The bar is created in code rather than looked up in the art, so updateWidth can use it
    // without a null check.
    Library::fillSlot(*this, SCALE_BAR, scaleBar_);
}

CourseHoleStatsSegment::~CourseHoleStatsSegment() = default;

void CourseHoleStatsSegment::setTitle(const QString& v) {
    _title = v;
    labelText_->setHtmlText(styled(v, "left"));
}

void CourseHoleStatsSegment::setSubTitle(const QString& v) {
    _subTitle = v;
    valueText_->setHtmlText(styled(v, "right"));
}

void CourseHoleStatsSegment::updateWidth(double width, double delay) {
    scaleBar_->setWidth(width, delay);
    rt::Platform::current().log().write(QStringLiteral("STAT SEGMENT : ") + QString::number(width));
}

} // namespace fenmark
