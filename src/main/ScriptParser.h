#pragma once
#include "main/ScriptCommand.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace fenmark {

// Reads a whole headless script before anything runs, so a bad line stops the run before it starts.
//   wait MS | tap X Y | drag X1 Y1 X2 Y2 MS | rotate DEFAULT|ROTATED_LEFT|ROTATED_RIGHT|UPSIDE_DOWN
//   shot FILE.png | dump FILE ("-" = standard output) | now ISO-TIME
// Blank lines and lines starting with '#' are skipped.
class ScriptParser {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        QString error; // "script:LINE: message"; empty when the script is good
        bool ok() const { return error.isEmpty(); }
    };

    static Result parse(const QString& script);

    static const QStringList& orientations();

    // Longest wait or drag a line may ask for: a day of virtual time.
    static constexpr qint64 MAX_MS = 24LL * 60 * 60 * 1000;
    // Pointer positions beyond this are typing mistakes, not places on a phone.
    static constexpr double MAX_COORD = 100000;
};

} // namespace fenmark
