#pragma once
#include <QDateTime>
#include <QString>

namespace fenmark {

// One line of a headless script, checked and ready to run.
struct ScriptCommand {
    enum Kind { Wait, Tap, Drag, Rotate, Shot, Dump, Now };

    Kind kind = Wait;
    int line = 0;         // 1-based line in the script, for messages
    qint64 ms = 0;        // wait, drag
    double x1 = 0, y1 = 0; // tap, drag start
    double x2 = 0, y2 = 0; // drag end
    QString text;         // rotate: orientation name; shot, dump: file ("-" = standard output)
    QDateTime time;       // now
};

} // namespace fenmark
