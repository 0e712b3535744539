/*
 * Moves display properties and owner-bound values over time, driven by two scheduler sources: a
 * frame callback that writes the values in between, and one-shot tasks that start and end a tween
 * at exact times. Tweens live in a table by id, and code that calls setters or getters looks the
 * id up again afterwards, because such a call may stop the tween. Ownership is kept per channel
 * and mirrored in the target's tween mask, which is how a direct set finds its way back to the
 * engines. The scheduler must outlive the engine, whose destructor still cancels tasks on it.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

QEasingCurve easingCurve(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return QEasingCurve(QEasingCurve::Linear);
    case Ease::InOutSine:
        return QEasingCurve(QEasingCurve::InOutSine);
    case Ease::OutSine:
        return QEasingCurve(QEasingCurve::OutSine);
    case Ease::InOutQuad:
        return QEasingCurve(QEasingCurve::InOutQuad);
    case Ease::OutQuad:
        return QEasingCurve(QEasingCurve::OutQuad);
    case Ease::OutBack: {
        // This curve and the elastic one rise above 1 on the way, so a tween from 0 to 100 passes
        // 100 before it settles there.
        QEasingCurve c(QEasingCurve::OutBack);
        c.setOvershoot(1.70158);
        return c;
    }
    case Ease::OutElastic: {
        // Period is a fraction of the whole duration, as the app's motion was tuned for.
        QEasingCurve c(QEasingCurve::OutElastic);
        c.setAmplitude(1.0);
        c.setPeriod(0.3);
        return c;
    }
    }
    // Reached only by a value that is none of the enumerators, for example one made by a cast.
    return QEasingCurve(QEasingCurve::Linear);
}

// Builds a new curve on each call; running tweens keep theirs in Tween::curve instead. A progress
// of 1.3 gives the value at 1.
double easeValue(Ease ease, double progress) {
    return easingCurve(ease).valueForProgress(std::clamp(progress, 0.0, 1.0));
}

namespace {

// Engines alive on this thread; the display tree's direct-set hook tells each of them.
thread_local std::vector<TweenEngine *> engines;

// Rounds to the nearest millisecond: 0.25 s gives 250. Negative, NaN and infinite times become 0,
// and the cap of 1e9 s keeps the later sums with the clock far from overflow.
qint64 toMs(double sec) {
    if (!std::isfinite(sec) || sec <= 0)
        return 0;
    return qint64(std::llround(std::min(sec, 1e9) * 1000.0));
}

// Must list the same properties as read() and write(): one missing there would start from 0 and
// never be written.
bool knownProp(quint32 p) {
    switch (p) {
    case DisplayObject::X:
    case DisplayObject::Y:
    case DisplayObject::ALPHA:
    case DisplayObject::WIDTH:
    case DisplayObject::HEIGHT:
    case DisplayObject::SCALE_X:
    case DisplayObject::SCALE_Y:
    case DisplayObject::ROTATION:
        return true;
    default:
        return false;
    }
}

} // namespace

TweenEngine::TweenEngine(Scheduler &scheduler) : scheduler_(scheduler) {
    engines.push_back(this);
    // One hook serves all engines; onDirectSet() passes the call on to those in the list.
    DisplayObject::directSetHook = &TweenEngine::onDirectSet;
    frameTask_ = scheduler_.onFrame([this] { step(); }, this);
}

TweenEngine::~TweenEngine() {
    scheduler_.removeFrameCallback(frameTask_);
    for (auto &[id, t] : tweens_) {
        scheduler_.cancel(t->startTask);
        scheduler_.cancel(t->endTask);
        // Gives the mask bits back, or the target would go on showing properties as driven with no
        // tween behind them. Waiting tweens have set no bits, and channels already lost may now
        // belong to another tween.
        if (auto target = t->target.lock())
            for (const Channel &c : t->channels)
                if (c.owned && t->started)
                    target->setTweenMask(target->tweenMask() & ~c.prop);
    }
    tweens_.clear();
    engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
    if (engines.empty())
        DisplayObject::directSetHook = nullptr;
}

double TweenEngine::read(const DisplayObject &o, quint32 prop) {
    switch (prop) {
    case DisplayObject::X:
        return o.x();
    case DisplayObject::Y:
        return o.y();
    case DisplayObject::ALPHA:
        return o.alpha();
    case DisplayObject::WIDTH:
        return o.width();
    case DisplayObject::HEIGHT:
        return o.height();
    case DisplayObject::SCALE_X:
        return o.scaleX();
    case DisplayObject::SCALE_Y:
        return o.scaleY();
    case DisplayObject::ROTATION:
        return o.rotation();
    }
    return 0;
}

// Goes through the ordinary setters, so callers clear the property's mask bit first; otherwise the
// write would count as a direct set and stop the tween.
void TweenEngine::write(DisplayObject &o, quint32 prop, double v) {
    switch (prop) {
    case DisplayObject::X:
        o.setX(v);
        break;
    case DisplayObject::Y:
        o.setY(v);
        break;
    case DisplayObject::ALPHA:
        o.setAlpha(v);
        break;
    case DisplayObject::WIDTH:
        o.setWidth(v);
        break; // virtual: text fields resize their box
    case DisplayObject::HEIGHT:
        o.setHeight(v);
        break;
    case DisplayObject::SCALE_X:
        o.setScaleX(v);
        break;
    case DisplayObject::SCALE_Y:
        o.setScaleY(v);
        break;
    case DisplayObject::ROTATION:
        o.setRotation(v);
        break;
    }
}

TweenId TweenEngine::to(const std::shared_ptr<DisplayObject> &target, double durationSec, TweenVars vars) {
    if (!target)
        return 0; // a child looked up by a missing name: nothing to move
    auto t = std::make_unique<Tween>();
    t->target = target;
    for (const auto &[prop, value] : vars.to) {
        // Skipped entries don't cancel the tween. With no channel left it still runs its time and
        // completes, so it acts as a plain delay.
        if (!knownProp(prop) || !std::isfinite(value))
            continue;
        // One channel per property: X given as 10 and then as 50 leaves a single channel ending at
        // 50, not two that write in turn.
        auto same = std::find_if(t->channels.begin(), t->channels.end(),
                                 [p = quint32(prop)](const Channel &c) { return c.prop == p; });
        if (same != t->channels.end())
            same->to = value; // the last one given wins
        else
            t->channels.push_back(Channel{quint32(prop), 0, value, true});
    }
    t->durationMs = toMs(durationSec);
    t->curve = easingCurve(vars.ease);
    t->onComplete = std::move(vars.onComplete);
    t->completeOwner = OwnerRef(vars.completeOwner);
    return add(std::move(t), toMs(vars.delaySec));
}

TweenId TweenEngine::tweenValue(const Object *owner, std::function<double()> get,
                                std::function<void(double)> set, double durationSec, ValueTweenVars vars) {
    if (!owner || !get || !set)
        throw std::invalid_argument("a value tween needs an owner, a getter and a setter");
    auto t = std::make_unique<Tween>();
    t->isValue = true;
    t->valueOwner = OwnerRef(owner);
    t->get = std::move(get);
    t->set = std::move(set);
    t->key = vars.key;
    // With an end value that is not finite there is no channel: the setter is never called, but
    // the completion still runs on time.
    if (std::isfinite(vars.to))
        t->channels.push_back(Channel{0, 0, vars.to, true});
    t->durationMs = toMs(durationSec);
    t->curve = easingCurve(vars.ease);
    t->onComplete = std::move(vars.onComplete);
    t->completeOwner = OwnerRef(vars.completeOwner);
    return add(std::move(t), toMs(vars.delaySec));
}

// Fixes both times up front: at clock 1000 with delay 500 and duration 200, the tween starts at
// 1500 and its end task is due at 1700. Late frames therefore do not push the end back.
TweenId TweenEngine::add(std::unique_ptr<Tween> t, qint64 delayMs) {
    TweenId id = nextId_++;
    t->id = id;
    t->startMs = scheduler_.now() + delayMs;
    // The start is queued before the end, so a zero-length tween still starts first.
    if (delayMs > 0)
        t->startTask = scheduler_.callLater(
            delayMs, [this, id] { start(id); }, this);
    t->endTask = scheduler_.callLater(
        delayMs + t->durationMs, [this, id] { finish(id); }, this);
    // Stored before start() is called, since start() finds the tween by id. Without a delay the
    // start values are read right here, inside the caller's to() or tweenValue().
    tweens_.emplace(id, std::move(t));
    if (delayMs <= 0)
        start(id);
    return id;
}

bool TweenEngine::anyOwned(const Tween &t) {
    return std::any_of(t.channels.begin(), t.channels.end(), [](const Channel &c) { return c.owned; });
}

bool TweenEngine::targetAlive(const Tween &t) const {
    return t.isValue ? t.valueOwner.alive() : !t.target.expired();
}

// Reached from add(), from the start task or from finish(); the started flag makes a second call
// do nothing.
void TweenEngine::start(TweenId id) {
    auto it = tweens_.find(id);
    if (it == tweens_.end() || it->second->started)
        return;
    Tween &t = *it->second;
    if (!targetAlive(t)) {
        remove(id);
        return;
    }
    // Set before the getter runs, so a nested start of the same tween returns at once.
    t.started = true;
    t.startTask = 0;
    // Losers are only noted in the loops below, because remove() takes entries out of tweens_
    // while it is being walked.
    std::vector<TweenId> losers;
    if (t.isValue) {
        auto hold = t.valueOwner.hold();
        // Called through a copy: the getter may stop this tween, which would destroy t.get in the
        // middle of its own call.
        auto get = t.get;
        double from = get();
        // Must come before t is used again, as the reference dangles once the tween is removed.
        if (tweens_.find(id) == tweens_.end())
            return; // the getter stopped it
        for (Channel &c : t.channels)
            c.from = from;
        if (!t.key.isEmpty())
            for (auto &[oid, o] : tweens_)
                if (oid != id && o->started && o->isValue && o->key == t.key &&
                    o->valueOwner.owner == t.valueOwner.owner && o->valueOwner.alive())
                    losers.push_back(oid);
    } else {
        auto target = t.target.lock();
        quint32 mine = 0;
        // Channels can already be lost here, through killTweensOf() during the delay.
        for (Channel &c : t.channels)
            if (c.owned) {
                // Reads the value as it is now, even halfway through an older tween: if that one
                // has moved X from 0 to 40, the new one goes on from 40 without a jump.
                c.from = read(*target, c.prop);
                mine |= c.prop;
            }
        for (auto &[oid, o] : tweens_) {
            if (oid == id || !o->started || o->isValue || o->target.lock() != target)
                continue;
            // Compared before and after, so a tween that never had a channel is not ended for
            // owning none.
            bool had = anyOwned(*o);
            dropChannels(*o, mine);
            if (had && !anyOwned(*o))
                losers.push_back(oid);
        }
        // Has to follow the loop, since dropChannels() clears the same bits on this target for the
        // old tweens.
        target->setTweenMask(target->tweenMask() | mine);
    }
    for (TweenId l : losers)
        remove(l); // silently: a tween that lost everything has nothing left to complete
}

void TweenEngine::dropChannels(Tween &t, quint32 mask) {
    auto target = t.target.lock();
    for (Channel &c : t.channels) {
        // The prop of a value channel is 0 and matches no mask, not even AllProps, so value tweens
        // are never thinned out here, only removed whole.
        if (!c.owned || !(c.prop & mask))
            continue;
        c.owned = false;
        if (target && t.started)
            target->setTweenMask(target->tweenMask() & ~c.prop);
    }
}

// Looks the tween up anew for each channel, since a setter can stop it or change the table.
// Indexing by i stays valid because channels are not added or erased after add(); lost ones are
// only marked.
bool TweenEngine::apply(TweenId id, double eased) {
    for (size_t i = 0;; ++i) {
        auto it = tweens_.find(id);
        if (it == tweens_.end())
            return false; // a setter stopped it
        Tween &t = *it->second;
        if (i >= t.channels.size())
            return true;
        Channel c = t.channels[i];
        if (!c.owned)
            continue;
        // From 10 to 50 at 0.25 gives 20; an overshooting curve at 1.1 gives 54.
        double v = c.from + (c.to - c.from) * eased;
        if (t.isValue) {
            auto hold = t.valueOwner.hold();
            if (!t.valueOwner.alive())
                return true;
            auto set = t.set; // the setter may stop this tween
            set(v);
        } else {
            auto target = t.target.lock();
            if (!target)
                return true;
            // Our own set must not count as a direct one.
            target->setTweenMask(target->tweenMask() & ~c.prop);
            write(*target, c.prop, v);
            // The bit comes back only if the channel is still ours: code run by the write may have
            // stopped the tween or handed the property to another one.
            auto again = tweens_.find(id);
            if (again != tweens_.end() && again->second->channels[i].owned)
                target->setTweenMask(target->tweenMask() | c.prop);
        }
    }
}

void TweenEngine::step() {
    qint64 now = scheduler_.now();
    // Works on a list of ids, as setters may create or remove tweens during the pass. Tweens
    // started meanwhile wait for the next frame.
    std::vector<TweenId> ids;
    ids.reserve(tweens_.size());
    for (auto &[id, t] : tweens_)
        if (t->started)
            ids.push_back(id);
    for (TweenId id : ids) {
        auto it = tweens_.find(id);
        if (it == tweens_.end())
            continue;
        Tween &t = *it->second;
        // Tweens of dead targets are swept out here, without completion; those still waiting go
        // when their start task runs.
        if (!targetAlive(t)) {
            remove(id);
            continue;
        }
        if (t.durationMs <= 0)
            continue; // the end task sets it
        // Started at 1000 with a duration of 400, a frame at 1100 gives 0.25. The clamp holds a
        // frame later than the end at 1.
        double p = std::clamp(double(now - t.startMs) / double(t.durationMs), 0.0, 1.0);
        apply(id, t.curve.valueForProgress(p));
    }
}

void TweenEngine::finish(TweenId id) {
    auto it = tweens_.find(id);
    if (it == tweens_.end())
        return;
    // Start values and ownership must be taken before the end values are written, so a tween that
    // has not started does so now.
    if (!it->second->started) {
        start(id);
        it = tweens_.find(id);
        if (it == tweens_.end())
            return;
    }
    if (!targetAlive(*it->second)) {
        remove(id);
        return;
    }
    {
        // Exactly the end values (from + (to - from) * 1 may miss them by a rounding step).
        auto keep = it->second->target.lock();
        auto hold = it->second->valueOwner.hold();
        for (size_t i = 0;; ++i) {
            it = tweens_.find(id);
            if (it == tweens_.end())
                return; // a setter stopped it: no completion
            Tween &t = *it->second;
            if (i >= t.channels.size())
                break;
            Channel c = t.channels[i];
            if (!c.owned)
                continue;
            if (t.isValue) {
                auto set = t.set;
                set(c.to);
            } else {
                // Not set again after the write as in apply(), because the tween is about to be
                // removed.
                keep->setTweenMask(keep->tweenMask() & ~c.prop);
                write(*keep, c.prop, c.to);
            }
        }
    }
    Tween &t = *it->second;
    // Taken out before remove() destroys the tween. The completion then runs with the tween gone
    // from the table, so it can start a new one on the same property without meeting this one.
    auto done = std::move(t.onComplete);
    OwnerRef owner = t.completeOwner;
    remove(id);
    if (done && owner.alive()) {
        auto hold = owner.hold();
        done();
    }
}

// Does nothing for an id that is unknown or already removed, so lists of losers may hold ids that
// went in the meantime.
void TweenEngine::remove(TweenId id) {
    auto it = tweens_.find(id);
    if (it == tweens_.end())
        return;
    auto node = tweens_.extract(it); // destroyed at the end, after the table is consistent again
    Tween &t = *node.mapped();
    scheduler_.cancel(t.startTask);
    scheduler_.cancel(t.endTask);
    if (t.started)
        dropChannels(t, AllProps);
}

void TweenEngine::onDirectSet(DisplayObject &target, quint32 prop) {
    // Iterates a copy and checks each engine against the live list, because removing tweens
    // destroys their callbacks and what those hold, which can end an engine.
    std::vector<TweenEngine *> all = engines;
    for (TweenEngine *e : all) {
        if (std::find(engines.begin(), engines.end(), e) == engines.end())
            continue;
        std::vector<TweenId> losers;
        for (auto &[id, t] : e->tweens_) {
            // Waiting tweens are left alone: they read their start value later and so begin from
            // the value set here.
            if (!t->started || t->isValue || t->target.lock().get() != &target)
                continue;
            bool had = anyOwned(*t);
            e->dropChannels(*t, prop);
            if (had && !anyOwned(*t))
                losers.push_back(id);
        }
        for (TweenId id : losers)
            e->remove(id);
    }
}

void TweenEngine::kill(TweenId id) {
    remove(id);
}

void TweenEngine::killTweensOf(const DisplayObject *target, quint32 propMask) {
    if (!target)
        return;
    std::vector<TweenId> losers;
    for (auto &[id, t] : tweens_) {
        if (t->isValue || t->target.lock().get() != target)
            continue;
        // Taken whole rather than by channel, which also catches tweens that have no channels.
        if (propMask == AllProps) {
            losers.push_back(id);
            continue;
        }
        bool had = anyOwned(*t);
        dropChannels(*t, propMask); // a waiting tween will not take these when it starts
        if (had && !anyOwned(*t))
            losers.push_back(id);
    }
    for (TweenId id : losers)
        remove(id);
}

void TweenEngine::killValueTweens(const Object *owner, const QString &key) {
    if (!owner)
        return;
    std::vector<TweenId> losers;
    // The alive check matters beside the pointer comparison: a new object may sit at the address
    // of a dead owner. Waiting tweens are stopped too.
    for (auto &[id, t] : tweens_)
        if (t->isValue && t->valueOwner.owner == owner && t->valueOwner.alive() &&
            (key.isEmpty() || t->key == key))
            losers.push_back(id);
    for (TweenId id : losers)
        remove(id);
}

// Can turn false before the entry is removed, as soon as the target or owner dies.
bool TweenEngine::isActive(TweenId id) const {
    auto it = tweens_.find(id);
    return it != tweens_.end() && targetAlive(*it->second);
}

bool TweenEngine::isTweening(const DisplayObject *target, quint32 propMask) const {
    if (!target)
        return false;
    for (auto &[id, t] : tweens_) {
        if (!t->started || t->isValue || t->target.lock().get() != target)
            continue;
        for (const Channel &c : t->channels)
            if (c.owned && (c.prop & propMask))
                return true;
    }
    return false;
}

bool TweenEngine::hasTweens(const DisplayObject *target) const {
    if (!target)
        return false;
    for (auto &[id, t] : tweens_)
        if (!t->isValue && t->target.lock().get() == target)
            return true;
    return false;
}

// Compares the key exactly, so an empty one finds only tweens without a key, whereas
// killValueTweens() takes it as all.
bool TweenEngine::isTweeningValue(const Object *owner, const QString &key) const {
    if (!owner)
        return false;
    for (auto &[id, t] : tweens_)
        if (t->isValue && t->started && t->valueOwner.owner == owner && t->valueOwner.alive() &&
            t->key == key)
            return true;
    return false;
}

// Counts instead of using the table's size, since entries with a dead target stay until a task or
// frame removes them.
int TweenEngine::activeCount() const {
    int n = 0;
    for (auto &[id, t] : tweens_)
        if (targetAlive(*t))
            ++n;
    return n;
}

} // namespace rt
