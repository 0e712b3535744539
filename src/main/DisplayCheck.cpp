/*
 * Tells from the environment whether a display is there, and holds back Qt's messages between
 * begin() and end(). The two are called as a pair, because the handler, the list and the exit code
 * are shared by the whole process.
 */
#include "main/DisplayCheck.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fenmark {

namespace {

// The message context only points at its strings, so they are copied here to last until end().
struct Held {
    QtMsgType type;
    QString text;
    QByteArray file, function, category;
    int line;
};

const char* orNull(const QByteArray& b) { return b.isNull() ? nullptr : b.constData(); }

QtMessageHandler previous = nullptr;
QList<Held>* held = nullptr;
int failCode = 1;

// While the platform plugin starts, its chatter is held back: on success it is passed on, on a fatal
// failure only our one line is printed.
void holdMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt aborts the process once the handler of a fatal message returns; leaving from here gives
    // the exit code set in begin() instead.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(DisplayCheck::noDisplayMessage()));
        std::fflush(stderr);
        ::_exit(failCode);
    }
    held->append(Held{type, text, context.file, context.function, context.category, context.line});
}

} // namespace

bool DisplayCheck::displayAvailable() {
    // A platform chosen by hand, such as offscreen, may need no display, so the choice is accepted
    // as it is.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString DisplayCheck::noDisplayMessage() {
    return QStringLiteral("fenmark: no display: run  %1").arg(QLatin1String(HEADLESS_HINT));
}

void DisplayCheck::begin(int exitCode) {
    failCode = exitCode;
    held = new QList<Held>;
    previous = qInstallMessageHandler(holdMessages);
}

void DisplayCheck::end() {
    // The old handler goes back first: the replay below runs through the installed one, and
    // holdMessages() would append to a null list.
    qInstallMessageHandler(previous);
    QList<Held>* messages = held;
    held = nullptr;
    for (const Held& h : *messages) {
        const QMessageLogContext context(orNull(h.file), h.line, orNull(h.function), orNull(h.category));
        qt_message_output(h.type, context, h.text);
    }
    delete messages;
}

} // namespace fenmark
