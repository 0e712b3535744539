/*
 * Builds a square cell, scales its frame from the drawn size to the wanted side and centres the
 * text field in it.
 */
#include "app/components/leaderboard/ScoreCardSegment.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

namespace fenmark {

namespace {
constexpr double ART_SIDE = 60; // the cell as drawn
}

// NaN and infinity fall back to 60, as clamp would let NaN through; other sides are held between 1
// and 400.
ScoreCardSegment::ScoreCardSegment(double side) : _side(std::isfinite(side) ? std::clamp(side, 1.0, 400.0) : ART_SIDE) {
    Library::instance().build(QStringLiteral("ScoreCardSegment"), *this);
    bg_ = child<rt::MovieClip>(QStringLiteral("bg"));
    if (bg_) {
        // A side of 30 gives a scale of 0.5.
        bg_->setScaleX(_side / ART_SIDE);
        bg_->setScaleY(_side / ART_SIDE);
    }
    if (auto t = child<rt::TextField>(QStringLiteral("contentText"))) {
        t->setWidth(_side);
        // A field 20 high in a cell of 30 gets y 5.
        t->setY((_side - t->height()) / 2);
    }
}

void ScoreCardSegment::setStatLabel(const QString& v) {
    _statLabel = v;
    if (auto t = child<rt::TextField>(QStringLiteral("contentText")))
        t->setHtmlText(QStringLiteral("<p align=\"center\"><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                           .arg(QString::number(_textSize), _textColor, rt::html::escape(v)));
}

} // namespace fenmark
