#pragma once
#include "platform/core/Object.h"

#include <QString>
#include <QStringList>

namespace rt {

// The app's debug log: the latest lines in memory (older ones drop off past the cap), each also
// written to qDebug unless quiet.
class DebugLog : public Object {
public:
    static constexpr int DEFAULT_CAP = 2000;

    explicit DebugLog(bool quiet = false, int cap = DEFAULT_CAP)
        : quiet_(quiet), cap_(cap > 0 ? cap : DEFAULT_CAP) {}

    void write(const QString &line);
    const QStringList &lines() const { return lines_; }
    bool contains(const QString &text) const; // some line holds the text
    void clear() { lines_.clear(); }

    bool quiet() const { return quiet_; }
    void setQuiet(bool q) { quiet_ = q; }
    int cap() const { return cap_; }

private:
    QStringList lines_;
    bool quiet_;
    int cap_;
};

} // namespace rt
