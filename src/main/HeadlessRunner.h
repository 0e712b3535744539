#pragma once
#include "main/ScriptCommand.h"

#include <QDateTime>
#include <QTextStream>
#include <functional>
#include <memory>
#include <vector>

namespace rt {
class Platform;
}

namespace fenmark {

// Plays a parsed script against a platform on the virtual clock: the headless front end, and the
// driver of end-to-end tests. The app comes from a factory so the runner can be tested on any stage.
class HeadlessRunner {
public:
    // Builds whatever lives on the platform for the run; it is released when the run ends.
    using AppFactory = std::function<std::shared_ptr<void>(rt::Platform&)>;

    struct Hooks {
        // Turns the phone ("DEFAULT", "ROTATED_LEFT", "ROTATED_RIGHT", "UPSIDE_DOWN").
        std::function<void(const QString& orientation)> rotate;
        // Runs after the platform's wall clock was set, to keep other clocks (the sample server's) in step.
        std::function<void(const QDateTime&)> now;
    };

    HeadlessRunner(rt::Platform& platform, AppFactory build, Hooks hooks = {});

    // Leading "now" lines take effect before the app is built, so it starts at that time. Returns 0 when
    // every command ran; otherwise writes "script:LINE: message" to err and stops with 1.
    int run(const std::vector<ScriptCommand>& commands, QTextStream& out, QTextStream& err);

    // Virtual time of one frame, rounded up so that stepping by it always runs a frame.
    qint64 frameMs() const;

private:
    bool runCommand(const ScriptCommand& c, QTextStream& out, QString& error);
    bool writeShot(const QString& file, QString& error);
    bool writeDump(const QString& file, QTextStream& out, QString& error);

    rt::Platform& platform_;
    AppFactory build_;
    Hooks hooks_;
};

} // namespace fenmark
