/*
 * Keeps a picker row's data as properties on the clip and mirrors part of it in the art. The name
 * and selected setters update both the property and the visible child, while the other setters
 * store only the property. Writing the name or selected property directly therefore leaves the
 * display unchanged.
 */
#include "app/components/leaderboard/FollowingPlayerSegment.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

#include <algorithm>

namespace fenmark {

namespace {
const QString NAME = QStringLiteral("playerName");
const QString ID = QStringLiteral("playerID");
const QString TYPE = QStringLiteral("type");
const QString WHICH = QStringLiteral("whichLeaderboard");
const QString SELECTED = QStringLiteral("selected");
const QString TICK = QStringLiteral("inner_radio_box");
} // namespace

FollowingPlayerSegment::FollowingPlayerSegment() {
    Library::instance().build(QStringLiteral("FollowingPlayerSegment"), *this);
    setProp(SELECTED, false);
}

QString FollowingPlayerSegment::playerName() const { return prop(NAME).toString(); }

void FollowingPlayerSegment::setPlayerName(const QString& name) {
    // The property is stored before the field is looked up, so the name can be read back even when
    // the art has no text field.
    setProp(NAME, name);
    auto field = child<rt::TextField>(QStringLiteral("nameText"));
    if (!field)
        return;
    field->setAutoSize(rt::TextFieldAutoSize::LEFT);
    field->setHtmlText(QStringLiteral("<font size=\"%1\" color=\"%2\">%3</font>")
                           .arg(_titleTextSize)
                           .arg(_titleTextColor, rt::html::escape(name)));
}

int FollowingPlayerSegment::playerID() const { return prop(ID).toInt(); }
void FollowingPlayerSegment::setPlayerID(int id) { setProp(ID, id); }
QString FollowingPlayerSegment::type() const { return prop(TYPE).toString(); }
void FollowingPlayerSegment::setType(const QString& t) { setProp(TYPE, t); }
QString FollowingPlayerSegment::whichLeaderboard() const { return prop(WHICH).toString(); }
void FollowingPlayerSegment::setWhichLeaderboard(const QString& w) { setProp(WHICH, w); }
bool FollowingPlayerSegment::selected() const { return prop(SELECTED).toBool(); }

void FollowingPlayerSegment::setSelected(bool s) {
    setProp(SELECTED, s);
    if (auto tick = getChildByName(TICK))
        tick->setVisible(s);
}

void FollowingPlayerSegment::layout(double width, double height) {
    auto bg = getChildByName(QStringLiteral("bg"));
    // Without a background there is no old width to measure from, so the row is left as it is, as
    // it is for a zero or negative size.
    if (!bg || width <= 0 || height <= 0)
        return;
    // The old width must be read before the resize. Going from 300 to 460 gives a shift of 160, so
    // a box at 250 moves to 410 and keeps its distance from the right edge.
    const double oldW = bg->width();
    bg->setWidth(width);
    bg->setHeight(height);
    const double dx = width - oldW;
    for (const char* n : {"radioBox", "inner_radio_box"})
        if (auto o = getChildByName(QString::fromLatin1(n)))
            o->setX(o->x() + dx);
    if (auto name = child<rt::TextField>(QStringLiteral("nameText"))) {
        name->setY((height - name->height()) / 2);
        // The name ends 10 short of the moved box: with the box at 410 and the name at 20 it gets
        // 380. A negative result becomes 0.
        if (auto box = getChildByName(QStringLiteral("radioBox")))
            name->setWidth(std::max(0.0, box->x() - name->x() - 10));
    }
}

} // namespace fenmark
