/*
 * Turns a named orientation or a position into an x/y reading with readingFor() and passes it to
 * deliver(), as feedReading() does with raw values.
 */
#include "platform/device/ScriptedOrientation.h"

namespace rt {

ScriptedOrientation::ScriptedOrientation(const QString &start) {
    // An unknown start name falls back to DEFAULT.
    if (!setOrientation(start))
        setOrientation(DEFAULT);
}

ScriptedOrientation::ScriptedOrientation(Position start) { setPosition(start); }

bool ScriptedOrientation::setOrientation(const QString &o) {
    if (!isOrientation(o))
        return false;
    double x, y;
    readingFor(o, x, y);
    deliver(x, y);
    return true;
}

bool ScriptedOrientation::setFromScript(const QString &name) {
    return setOrientation(fromScriptName(name));
}

void ScriptedOrientation::setPosition(Position p) {
    double x, y;
    readingFor(p, x, y);
    deliver(x, y);
}

} // namespace rt
