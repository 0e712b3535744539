#include "platform/device/ScriptedOrientation.h"

#include <Qt>

namespace rt {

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

bool ScriptedOrientation::handleKey(int key) {
    switch (key) {
    case Qt::Key_Up:
        return setOrientation(DEFAULT);
    case Qt::Key_Left:
        return setOrientation(ROTATED_LEFT);
    case Qt::Key_Right:
        return setOrientation(ROTATED_RIGHT);
    case Qt::Key_Down:
        return setOrientation(UPSIDE_DOWN);
    default:
        return false;
    }
}

} // namespace rt
