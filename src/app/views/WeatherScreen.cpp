/*
 * Builds the weather panel's text as one growing piece of markup in a single text field. The
 * constructor looks up the named children after the library's art is adopted and makes blank ones
 * for those it lacks, so the setters can use the field without a null check. Each text setter
 * stores its raw value, and line() turns it into a centred paragraph. Calling an appending setter
 * twice without setForecast in between shows both values.
 */
#include "app/views/WeatherScreen.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

#include <algorithm>

namespace fenmark {

namespace {
// The update line is the smallest text of the panel.
constexpr int UPDATED_SIZE = 20;
} // namespace

WeatherScreen::WeatherScreen(int x, int y) {
    Library::instance().adopt(QStringLiteral("WeatherScreen"), *this);
    imageHolder_ = child<rt::MovieClip>(QStringLiteral("imageHolder"));
    if (!imageHolder_) {
        imageHolder_ = std::make_shared<rt::MovieClip>();
        imageHolder_->setName(QStringLiteral("imageHolder"));
        addChild(imageHolder_);
    }
    bg_ = child<rt::MovieClip>(QStringLiteral("bg"));
    if (!bg_) {
        bg_ = std::make_shared<rt::MovieClip>();
        bg_->setName(QStringLiteral("bg"));
        addChild(bg_);
    }
    detailsText_ = child<rt::TextField>(QStringLiteral("detailsText"));
    if (!detailsText_) {
        detailsText_ = std::make_shared<rt::TextField>();
        detailsText_->setName(QStringLiteral("detailsText"));
        detailsText_->setMultiline(true);
        detailsText_->setWordWrap(true);
        addChild(detailsText_);
    }
    // Set outside the fallback above, so it also holds for a field that came with the art.
    detailsText_->setMouseEnabled(false);
    detailsText_->setTabEnabled(false);
    detailsText_->setSelectable(false);
    setPosition(x, y);
}

WeatherScreen::~WeatherScreen() = default;

// The three values go to one arg() call, which fills the places in a single pass, so a "%1" inside
// feed text stays as it is.
QString WeatherScreen::line(const QString& plain, int size, const QString& colour) {
    // Feed text becomes markup only escaped.
    return QStringLiteral("<p align=\"center\"><font size=\"%1\" color=\"%2\">%3</font></p>")
        .arg(QString::number(size), rt::html::escape(colour), rt::html::escape(plain));
}

// Reads the markup back and sets it again with the addition, so earlier paragraphs keep their
// formatting.
void WeatherScreen::append(const QString& html) { detailsText_->setHtmlText(detailsText_->htmlText() + html); }

void WeatherScreen::setForecast(const QString& v) {
    _forecast = v;
    detailsText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    detailsText_->setHtmlText(line(v, _titleTextSize, _titleTextColor) + QStringLiteral("<br>"));
}

void WeatherScreen::setDayTemp(const QString& v) {
    _dayTemp = v;
    detailsText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    append(line(QStringLiteral("Day: ") + v, _descriptionTextSize, _descriptionTextColor));
}

void WeatherScreen::setNightTemp(const QString& v) {
    _nightTemp = v;
    append(line(QStringLiteral("Night: ") + v, _descriptionTextSize, _descriptionTextColor));
}

void WeatherScreen::setWindSpeed(const QString& v) {
    _windSpeed = v;
    append(line(QStringLiteral("Windspeed: ") + v, _descriptionTextSize, _descriptionTextColor));
}

void WeatherScreen::setWeatherTimeStamp(const QString& v) {
    _weatherTimeStamp = v;
    // The smaller size wins: 20 against the default 30 gives 20, and a description size below 20
    // would be used instead.
    append(QStringLiteral("<br>") +
           line(QStringLiteral("Updated: ") + v, std::min(UPDATED_SIZE, _descriptionTextSize), _descriptionTextColor));
}

} // namespace fenmark
