/*
 * Lays out and fills the lines of a starting group, whose fields are found by name: a prefix plus
 * a zero-based line number. _lines counts the lines that exist, and _lineField adds more on demand
 * before setPlayer writes to them. An added line copies the x and width of the line above, so it
 * follows the columns of an earlier layoutColumns, and a later call covers it as well.
 */
#include "app/components/leaderboard/TeeTimeSegment.h"
#include "art/Library.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {
const QString PLAYER = QStringLiteral("playerText");
const QString COUNTRY = QStringLiteral("countryText");
} // namespace

TeeTimeSegment::TeeTimeSegment(int x, int y) {
    Library::instance().build(QStringLiteral("TeeTimeSegment"), *this);
    setPosition(x, y);
    auto first = child<rt::TextField>(PLAYER + QLatin1Char('0'));
    auto second = child<rt::TextField>(PLAYER + QLatin1Char('1'));
    // Takes the line pitch from the art: y values of 10 and 34 give 24. Otherwise the default of
    // _lineStep stays.
    if (first && second && second->y() > first->y())
        _lineStep = second->y() - first->y();
}

void TeeTimeSegment::layoutColumns(const QList<double>& widths) {
    if (widths.size() < 3)
        return;
    _columns = widths;
    if (auto bg = getChildByName(QStringLiteral("bg")))
        bg->setWidth(widths[0] + widths[1] + widths[2]);
    // Keeps the field's left inset and ends it at the column edge: a width of 80 with x at 8
    // leaves 72.
    if (auto t = child<rt::TextField>(QStringLiteral("timeText")))
        t->setWidth(widths[0] - t->x());
    // With widths 80, 200 and 60 the name starts at 80, the country at 280, and the background is
    // 340 wide.
    for (int k = 0; k < _lines; ++k) {
        if (auto p = child<rt::TextField>(PLAYER + QString::number(k))) {
            p->setX(widths[0]);
            p->setWidth(widths[1]);
        }
        if (auto c = child<rt::TextField>(COUNTRY + QString::number(k))) {
            c->setX(widths[0] + widths[1]);
            c->setWidth(widths[2]);
        }
    }
}

void TeeTimeSegment::setTime(const QString& text) {
    if (auto t = child<rt::TextField>(QStringLiteral("timeText")))
        t->setText(text);
}

// A line past the drawn ones copies the last drawn line's place, size and format one step lower,
// and the background grows with it, so no player of a large group goes missing.
std::shared_ptr<rt::TextField> TeeTimeSegment::_lineField(const QString& prefix, int k) {
    // Caps a group at 64 lines, numbered 0 to 63; setPlayer ignores a number outside that range.
    if (k < 0 || k > 63)
        return nullptr;
    while (k >= _lines) {
        for (const QString& p : {PLAYER, COUNTRY}) {
            auto model = child<rt::TextField>(p + QString::number(_lines - 1));
            if (!model)
                return nullptr;
            auto f = std::make_shared<rt::TextField>();
            f->setName(p + QString::number(_lines));
            f->setDefaultTextFormat(model->defaultTextFormat());
            f->setSelectable(false);
            f->setMouseEnabled(false);
            f->setPosition(model->x(), model->y() + _lineStep);
            f->setWidth(model->width());
            f->setHeight(model->height());
            addChild(f);
        }
        if (auto bg = getChildByName(QStringLiteral("bg")))
            bg->setHeight(bg->height() + _lineStep);
        // Counted after both fields are in, because the names and models above are worked out from
        // the old count.
        ++_lines;
    }
    return child<rt::TextField>(prefix + QString::number(k));
}

void TeeTimeSegment::setPlayer(int k, const QString& name) {
    if (auto p = _lineField(PLAYER, k))
        p->setText(name);
    if (auto c = _lineField(COUNTRY, k))
        c->setText(QString());
}

} // namespace fenmark
