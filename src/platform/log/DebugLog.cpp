/*
 * Stores log lines and searches them by case-sensitive substring.
 */
#include "platform/log/DebugLog.h"

#include <QDebug>

namespace rt {

void DebugLog::write(const QString &line) {
    lines_.append(line);
    // Trimmed after appending: with a cap of 3, a fourth line pushes out the first.
    if (lines_.size() > cap_)
        lines_.erase(lines_.begin(), lines_.begin() + (lines_.size() - cap_));
    if (!quiet_)
        qDebug().noquote() << line;
}

bool DebugLog::contains(const QString &text) const {
    for (const QString &l : lines_)
        if (l.contains(text))
            return true;
    return false;
}

} // namespace rt
