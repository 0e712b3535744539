#pragma once
#include "platform/display/Sprite.h"

#include <QString>
#include <memory>

namespace rt {
class TextField;
}

namespace fenmark {

class BouncyBar;
class MainSwf;

// One statistic of a hole: its label, the count and a bar that springs to the count's share.
class CourseHoleStatsSegment : public rt::Sprite {
public:
    CourseHoleStatsSegment();
    ~CourseHoleStatsSegment() override;
    QString className() const override { return QStringLiteral("CourseHoleStatsSegment"); }

    const std::shared_ptr<rt::TextField>& labelText() const { return labelText_; }
    const std::shared_ptr<rt::TextField>& valueText() const { return valueText_; }
    const std::shared_ptr<BouncyBar>& scaleBar() const { return scaleBar_; }

    const QString& title() const { return _title; }
    void setTitle(const QString& v);
    const QString& subTitle() const { return _subTitle; }
    void setSubTitle(const QString& v);
    const QString& type() const { return _type; }
    void setType(const QString& v) { _type = v; }
    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // Springs the bar to the width (see BouncyBar::setWidth); delay in seconds.
    void updateWidth(double width, double delay);

private:
    QString _title, _subTitle, _type;
    std::weak_ptr<MainSwf> _docClass;
    std::shared_ptr<rt::TextField> labelText_, valueText_;
    std::shared_ptr<BouncyBar> scaleBar_;
};

} // namespace fenmark
