#pragma once
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

#include <QString>
#include <memory>

namespace rt {
class TextField;
}

namespace fenmark {

class MainSwf;

// The weather panel: an icon chosen by the forecast and, under it, the forecast, the day and night
// temperatures, the wind and the time of the last update. The forecast setter replaces the text
// (its paragraph end and one break make the two line breaks under it) and the others append, so
// they are set forecast, day, night, wind, update time.
class WeatherScreen : public rt::Sprite {
public:
    WeatherScreen(int x = 0, int y = 0);
    ~WeatherScreen() override;
    QString className() const override { return QStringLiteral("WeatherScreen"); }

    const std::shared_ptr<rt::MovieClip>& imageHolder() const { return imageHolder_; }
    const std::shared_ptr<rt::TextField>& detailsText() const { return detailsText_; }
    const std::shared_ptr<rt::MovieClip>& bg() const { return bg_; }

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    const QString& weatherTimeStamp() const { return _weatherTimeStamp; }
    void setWeatherTimeStamp(const QString& v);
    const QString& dayTemp() const { return _dayTemp; }
    void setDayTemp(const QString& v);
    const QString& nightTemp() const { return _nightTemp; }
    void setNightTemp(const QString& v);
    const QString& windSpeed() const { return _windSpeed; }
    void setWindSpeed(const QString& v);
    const QString& forecast() const { return _forecast; }
    void setForecast(const QString& v);
    const QString& icon() const { return _icon; }
    void setIcon(const QString& v) { _icon = v; }

private:
    void append(const QString& html);
    static QString line(const QString& plain, int size, const QString& colour);

    QString _weatherTimeStamp, _dayTemp, _nightTemp, _forecast, _icon;
    QString _windSpeed = QStringLiteral("");
    int _titleTextSize = 40;
    int _descriptionTextSize = 30;
    int _publishTextSize = 30;
    QString _titleTextColor = QStringLiteral("#001C4B");
    QString _descriptionTextColor = QStringLiteral("#333333");
    QString _publishTextColor = QStringLiteral("#999999");
    std::weak_ptr<MainSwf> _docClass;

    std::shared_ptr<rt::MovieClip> imageHolder_, bg_;
    std::shared_ptr<rt::TextField> detailsText_;
};

} // namespace fenmark
