#pragma once

#include "Championship.h"

#include <QList>
#include <QString>

namespace feedserver {

// The course as the app's built-in course table has it: each hole's par and yards read from its
// "444 Yards | Par 4" line, so the sample plays exactly the course the app's guide describes.
class BuiltInCourse {
public:
    // The 18 holes; empty, with `error` set, when the table cannot be read or its holes do not add up
    // to its course line.
    static QList<CourseHole> holes(QString* error = nullptr);
    // The table's title of a hole ("The 7th").
    static QString title(int hole);
};

}  // namespace feedserver
