/*
 * Runs script commands one after another, turning each into virtual clock steps, pointer events on
 * the stage, or a file written from the stage's current state. The loop in run() hands each
 * command to runCommand(), which reports failure through a bool and an error text, and run() adds
 * the script line and stops. Time moves only where a command advances the scheduler, so a picture
 * or dump shows the stage exactly as the commands before it left it.
 */
#include "main/HeadlessRunner.h"

#include "platform/Platform.h"
#include "platform/display/Stage.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <cmath>

namespace fenmark {

HeadlessRunner::HeadlessRunner(rt::Platform& platform, AppFactory build, Hooks hooks)
    : platform_(platform), build_(std::move(build)), hooks_(std::move(hooks)) {}

// The negated test also catches a NaN rate, which would slip past "fps <= 0". At 30 frames a
// second, 1000 / 30 = 33.3 is rounded up to 34 ms; the floor of 1 keeps the divisions in the drag
// code valid at very high rates.
qint64 HeadlessRunner::frameMs() const {
    double fps = platform_.scheduler().frameRate();
    if (!(fps > 0))
        fps = 30;
    return std::max<qint64>(1, qint64(std::ceil(1000.0 / fps)));
}

int HeadlessRunner::run(const std::vector<ScriptCommand>& commands, QTextStream& out, QTextStream& err) {
    size_t i = 0;
    QString error;
    // Output is flushed first so that dumps already written appear ahead of the error message.
    auto fail = [&](const ScriptCommand& c) {
        out.flush();
        err << "script:" << c.line << ": " << error << Qt::endl;
        return 1;
    };
    // The index is shared with the loop below, which goes on where this one stops, so no leading
    // command runs twice.
    for (; i < commands.size() && commands[i].kind == ScriptCommand::Now; ++i)
        if (!runCommand(commands[i], out, error))
            return fail(commands[i]);

    std::shared_ptr<void> app = build_ ? build_(platform_) : nullptr;
    for (; i < commands.size(); ++i) {
        if (!runCommand(commands[i], out, error)) {
            int rc = fail(commands[i]);
            app.reset();
            return rc;
        }
    }
    out.flush();
    app.reset();
    return 0;
}

bool HeadlessRunner::runCommand(const ScriptCommand& c, QTextStream& out, QString& error) {
    rt::Scheduler& clock = platform_.scheduler();
    rt::Stage& stage = platform_.stage();
    switch (c.kind) {
    case ScriptCommand::Wait:
        clock.advance(c.ms);
        return true;
    case ScriptCommand::Tap:
        stage.pointerDown(c.x1, c.y1);
        // The press is held for one frame so that frame code can see the pointer down before it is
        // released.
        clock.advance(frameMs());
        stage.pointerUp(c.x1, c.y1);
        return true;
    case ScriptCommand::Drag: {
        // One move per frame, spread so the whole drag takes exactly the time asked.
        const qint64 steps = std::max<qint64>(1, (c.ms + frameMs() - 1) / frameMs());
        stage.pointerDown(c.x1, c.y1);
        qint64 done = 0;
        for (qint64 s = 1; s <= steps; ++s) {
            // Taking each moment from the total, not adding up a rounded step, keeps rounding
            // errors from piling up. A 100 ms drag with 34 ms frames has 3 steps, at 33, 66 and
            // 100 ms, so the clock advances by 33, 33 and 34. A 0 ms drag still makes one step,
            // straight to the end point.
            const qint64 at = c.ms * s / steps;
            clock.advance(at - done);
            done = at;
            const double f = double(s) / double(steps);
            stage.pointerMove(c.x1 + (c.x2 - c.x1) * f, c.y1 + (c.y2 - c.y1) * f);
        }
        stage.pointerUp(c.x2, c.y2);
        return true;
    }
    case ScriptCommand::Rotate:
        if (!hooks_.rotate) {
            error = QStringLiteral("this run cannot turn the phone");
            return false;
        }
        hooks_.rotate(c.text);
        return true;
    case ScriptCommand::Shot:
        return writeShot(c.text, error);
    case ScriptCommand::Dump:
        return writeDump(c.text, out, error);
    case ScriptCommand::Now:
        clock.setWallTime(c.time);
        if (hooks_.now)
            hooks_.now(c.time);
        return true;
    }
    error = QStringLiteral("unknown command");
    return false;
}

bool HeadlessRunner::writeShot(const QString& file, QString& error) {
    // The picture is taken before the file is opened. QSaveFile writes to a temporary file and
    // replaces the target on commit(), so a failed write leaves an existing picture untouched.
    const QImage image = platform_.stage().render();
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || !image.save(&f, "PNG") || !f.commit()) {
        error = QStringLiteral("cannot write \"%1\": %2").arg(file, f.errorString());
        return false;
    }
    return true;
}

bool HeadlessRunner::writeDump(const QString& file, QTextStream& out, QString& error) {
    QString text = rt::dumpTree(platform_.stage());
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    if (file == QLatin1String("-")) {
        out << text;
        out.flush();
        return true;
    }
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        error = QStringLiteral("cannot write \"%1\": %2").arg(file, f.errorString());
        return false;
    }
    return true;
}

} // namespace fenmark
