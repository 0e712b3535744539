/*
 * Keeps the handlers and the last orientation, and turns each reading from a subclass into handler
 * calls. Both kinds of handler share one list and one id counter, so a single removal method
 * serves both.
 */
#include "platform/device/OrientationSource.h"

#include <cmath>

namespace rt {

// A null owner leaves the handler unbound: it then stays until it is removed by id.
OrientationSource::HandlerId OrientationSource::onChange(const Object *owner, ChangeHandler h) {
    handlers_.push_back(Entry{nextId_, OwnerRef(owner), std::move(h), nullptr});
    return nextId_++;
}

OrientationSource::HandlerId OrientationSource::onReading(const Object *owner, ReadingHandler h) {
    handlers_.push_back(Entry{nextId_, OwnerRef(owner), nullptr, std::move(h)});
    return nextId_++;
}

void OrientationSource::removeHandler(HandlerId id) {
    std::erase_if(handlers_, [id](const Entry &e) { return e.id == id; });
}

bool OrientationSource::isOrientation(const QString &o) {
    return o == DEFAULT || o == ROTATED_LEFT || o == ROTATED_RIGHT || o == UPSIDE_DOWN;
}

// The axis with the larger size decides, and a tie goes to y: (0.2, 0.9) and (1, 1) both give
// ROTATED_LEFT.
QString OrientationSource::fromReading(double x, double y) {
    if (std::fabs(x) > std::fabs(y))
        return x < 0 ? DEFAULT : UPSIDE_DOWN;
    return y > 0 ? ROTATED_LEFT : ROTATED_RIGHT;
}

// A name that is not one of the other three gets the reading of DEFAULT.
void OrientationSource::readingFor(const QString &o, double &x, double &y) {
    x = y = 0;
    if (o == UPSIDE_DOWN)
        x = 1;
    else if (o == ROTATED_LEFT)
        y = 1;
    else if (o == ROTATED_RIGHT)
        y = -1;
    else
        x = -1;
}

void OrientationSource::readingFor(Position p, double &x, double &y) {
    x = y = 0;
    switch (p) {
    case Position::Upright: y = 1; break;
    case Position::LeftSide: x = 1; break;
    case Position::RightSide: x = -1; break;
    case Position::UpsideDown: y = -1; break;
    }
}

// Case and outer spaces do not matter, but the underscore does: " rotated_left " is found,
// "rotatedLeft" is not.
QString OrientationSource::fromScriptName(const QString &name) {
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("DEFAULT"))
        return DEFAULT;
    if (n == QLatin1String("ROTATED_LEFT"))
        return ROTATED_LEFT;
    if (n == QLatin1String("ROTATED_RIGHT"))
        return ROTATED_RIGHT;
    if (n == QLatin1String("UPSIDE_DOWN"))
        return UPSIDE_DOWN;
    return {};
}

void OrientationSource::deliver(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    const QString previous = current_;
    const QString next = fromReading(x, y);
    // Stored before any handler runs, so a handler that asks for orientation() gets the new value.
    current_ = next;
    // A handler may add or remove handlers, so walk a snapshot and skip the ones removed meanwhile.
    std::vector<HandlerId> ids;
    for (auto &e : handlers_)
        ids.push_back(e.id);
    auto run = [&](bool change) {
        for (HandlerId id : ids) {
            auto it =
                std::find_if(handlers_.begin(), handlers_.end(), [id](const Entry &e) { return e.id == id; });
            if (it == handlers_.end())
                continue;
            // Handlers of dead owners are cleared out here, on the next delivery. Erasing is fine
            // in mid-walk because each step looks its id up afresh.
            if (!it->owner.alive()) {
                handlers_.erase(it);
                continue;
            }
            auto hold = it->owner.hold();
            if (change && it->change) {
                // Called through a copy, since a handler that removes itself would otherwise
                // destroy the function while it runs.
                auto fn = it->change;
                fn(previous, next);
            } else if (!change && it->reading) {
                auto fn = it->reading;
                fn(x, y);
            }
        }
    };
    run(false);
    // The first reading has no previous orientation and so reports no change, even when it differs
    // from DEFAULT.
    if (!previous.isEmpty() && previous != next)
        run(true);
}

} // namespace rt
