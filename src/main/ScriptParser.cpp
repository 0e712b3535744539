/*
 * Turns script text into a list of checked commands, or into one error that names the first bad
 * line. parse() splits the text and passes each meaningful line to parseLine(), which picks the
 * command by its first word and converts the arguments with the small helpers. The helpers report
 * trouble by throwing LineError, which parse() catches and turns into the result, so the exception
 * never leaves this code.
 */
#include "main/ScriptParser.h"

#include <QRegularExpression>
#include <cmath>

namespace fenmark {

namespace {

// Carries the message without a line number, because the helpers don't know it; parse() adds it.
struct LineError {
    QString message;
};

// Accepts 0 and the limit itself, 86400000; one more is refused. The word in "what" goes into the
// message so that the user sees which command was wrong.
qint64 toMs(const QString& s, const char* what) {
    bool ok = false;
    qint64 v = s.toLongLong(&ok);
    if (!ok || v < 0)
        throw LineError{QStringLiteral("%1 must be a whole number of milliseconds, not \"%2\"").arg(what, s)};
    if (v > ScriptParser::MAX_MS)
        throw LineError{QStringLiteral("%1 %2 is longer than a day").arg(what, s)};
    return v;
}

// Qt's conversion accepts "inf" and "nan" as numbers, hence the finite test: a NaN would also pass
// the range check, since comparisons with it are false. Negative values are allowed, so a pointer
// may lie outside the stage.
double toCoord(const QString& s) {
    bool ok = false;
    double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw LineError{QStringLiteral("\"%1\" is not a number").arg(s)};
    if (std::abs(v) > ScriptParser::MAX_COORD)
        throw LineError{QStringLiteral("%1 is far off the stage").arg(s)};
    return v;
}

// Must run before the arguments are indexed, as parseLine() reads words[0] and onwards without
// checking the size. The count leaves out the command word.
void expectArgs(const QString& cmd, const QStringList& args, int n, const char* usage) {
    if (args.size() != n)
        throw LineError{QStringLiteral("%1 takes %2 (usage: %3)")
                            .arg(cmd, n == 1 ? QStringLiteral("1 argument") : QStringLiteral("%1 arguments").arg(n),
                                 QLatin1String(usage))};
}

// The rest of the line after the command word, for arguments that may hold spaces (file names).
QString restOf(const QString& line, const QString& cmd) {
    // Cuts by the command's length, so the line must begin with that command after trimming. "shot
    // my  view.png" gives "my  view.png" with both inner spaces kept, which joining the split
    // words would lose.
    return line.trimmed().mid(cmd.size()).trimmed();
}

ScriptCommand parseLine(const QString& line) {
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    QStringList words = line.trimmed().split(ws, Qt::SkipEmptyParts);
    // The line must hold at least one word, or there would be nothing to take; parse() skips blank
    // lines for this reason. The comparisons below are case-sensitive, so "Wait" is an unknown
    // command.
    const QString cmd = words.takeFirst();
    ScriptCommand c;
    if (cmd == QLatin1String("wait")) {
        expectArgs(cmd, words, 1, "wait MS");
        c.kind = ScriptCommand::Wait;
        c.ms = toMs(words[0], "wait");
    } else if (cmd == QLatin1String("tap")) {
        expectArgs(cmd, words, 2, "tap X Y");
        c.kind = ScriptCommand::Tap;
        c.x1 = toCoord(words[0]);
        c.y1 = toCoord(words[1]);
    } else if (cmd == QLatin1String("drag")) {
        expectArgs(cmd, words, 5, "drag X1 Y1 X2 Y2 MS");
        c.kind = ScriptCommand::Drag;
        c.x1 = toCoord(words[0]);
        c.y1 = toCoord(words[1]);
        c.x2 = toCoord(words[2]);
        c.y2 = toCoord(words[3]);
        c.ms = toMs(words[4], "drag");
    } else if (cmd == QLatin1String("rotate")) {
        expectArgs(cmd, words, 1, "rotate DEFAULT|ROTATED_LEFT|ROTATED_RIGHT|UPSIDE_DOWN");
        if (!ScriptParser::orientations().contains(words[0]))
            throw LineError{QStringLiteral("unknown orientation \"%1\" (one of %2)")
                                .arg(words[0], ScriptParser::orientations().join(QLatin1Char('|')))};
        c.kind = ScriptCommand::Rotate;
        c.text = words[0];
    } else if (cmd == QLatin1String("shot")) {
        c.kind = ScriptCommand::Shot;
        c.text = restOf(line, cmd);
        if (c.text.isEmpty())
            throw LineError{QStringLiteral("shot needs a file (usage: shot FILE.png)")};
        if (!c.text.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            throw LineError{QStringLiteral("shot writes PNG pictures: \"%1\" does not end in .png").arg(c.text)};
    } else if (cmd == QLatin1String("dump")) {
        c.kind = ScriptCommand::Dump;
        c.text = restOf(line, cmd);
        if (c.text.isEmpty())
            throw LineError{QStringLiteral("dump needs a file or - (usage: dump FILE)")};
    } else if (cmd == QLatin1String("now")) {
        c.kind = ScriptCommand::Now;
        const QString arg = restOf(line, cmd);
        if (arg.isEmpty())
            throw LineError{QStringLiteral("now needs a time (usage: now 2025-07-17T09:30:00Z)")};
        // Milliseconds are optional in this format. A time with no "Z" or offset is read as local
        // time, so the same script may then mean another moment on another machine.
        c.time = QDateTime::fromString(arg, Qt::ISODateWithMs);
        if (!c.time.isValid())
            throw LineError{QStringLiteral("\"%1\" is not an ISO date and time (e.g. 2025-07-17T09:30:00Z)").arg(arg)};
    } else {
        throw LineError{QStringLiteral("unknown command \"%1\" (wait, tap, drag, rotate, shot, dump, now)").arg(cmd)};
    }
    return c;
}

} // namespace

const QStringList& ScriptParser::orientations() {
    static const QStringList names{QStringLiteral("DEFAULT"), QStringLiteral("ROTATED_LEFT"),
                                   QStringLiteral("ROTATED_RIGHT"), QStringLiteral("UPSIDE_DOWN")};
    return names;
}

ScriptParser::Result ScriptParser::parse(const QString& script) {
    Result r;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed(); // also drops a '\r' of CRLF files
        // A '#' counts as a comment only at the start of a line. Further on it belongs to the
        // arguments, so "wait 5 # pause" fails the argument count.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        try {
            ScriptCommand c = parseLine(line);
            c.line = i + 1;
            r.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            // Commands read so far are dropped, so a caller never gets half a script together with
            // an error.
            r.commands.clear();
            r.error = QStringLiteral("script:%1: %2").arg(i + 1).arg(e.message);
            return r;
        }
    }
    return r;
}

} // namespace fenmark
