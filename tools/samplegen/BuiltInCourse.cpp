/*
 * Turns the text of the app's course table into numbers a round can be played on. Hole lines must
 * match a strict pattern, and their yards and pars are summed as they are read. The sums must
 * agree with the table's own course line before the list is returned, so a caller gets a
 * consistent course or an empty list. Titles come from the first entry of the same rows.
 */
#include "BuiltInCourse.h"

#include "app/views/CourseView.h"

#include <QRegularExpression>

namespace feedserver {

namespace {

// The table is the view's own; reading it is all the generator needs of the view.
struct Table : fenmark::CourseView {
    using CourseView::_courseTable;
};

}  // namespace

QList<CourseHole> BuiltInCourse::holes(QString* error) {
    static const QRegularExpression holeLine(QStringLiteral("^(\\d+) Yards \\| Par (\\d)$"));
    static const QRegularExpression courseLine(QStringLiteral("^Total Yards: (\\d+) \\| Total Par (\\d+)$"));
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QList<CourseHole>();
    };
    QList<CourseHole> list;
    int yards = 0, par = 0;
    for (int n = 1; n <= 18; ++n) {
        const QString line = Table::_courseTable(QStringLiteral("Hole%1").arg(n)).value(1);
        const auto m = holeLine.match(line);
        if (!m.hasMatch())
            return fail(QStringLiteral("hole %1 of the course table reads \"%2\"").arg(n).arg(line));
        // The line gives yards first and the struct takes par first: "444 Yards | Par 4" on hole 7
        // becomes {7, 4, 444}.
        list.append({n, m.captured(2).toInt(), m.captured(1).toInt()});
        yards += list.last().yards;
        par += list.last().par;
    }
    const QString total = Table::_courseTable(QStringLiteral("course")).value(1);
    const auto m = courseLine.match(total);
    if (!m.hasMatch() || m.captured(1).toInt() != yards || m.captured(2).toInt() != par)
        return fail(QStringLiteral("the course table's holes make %1 yards and par %2, its course line \"%3\"")
                        .arg(yards)
                        .arg(par)
                        .arg(total));
    return list;
}

QString BuiltInCourse::title(int hole) {
    return Table::_courseTable(QStringLiteral("Hole%1").arg(hole)).value(0);
}

}  // namespace feedserver
