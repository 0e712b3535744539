/*
 * Runs timed tasks and a regular frame tick on one timeline, which is either a virtual clock or
 * real elapsed time driven by a single-shot timer. Tasks are stored by id, while a queue orders
 * them by due time. runUntil() calls runNext() until nothing is due by the target. In virtual mode
 * it also pumps Qt events and waits for I/O around the steps.
 */
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <cmath>

namespace rt {

Scheduler::Scheduler(Mode mode, QObject* parent)
    : QObject(parent), mode_(mode), wallBaseMs_(QDateTime::currentMSecsSinceEpoch()) {
    real_.start();
    realTimer_.setSingleShot(true);
    realTimer_.setTimerType(Qt::PreciseTimer);
    connect(&realTimer_, &QTimer::timeout, this, [this] {
        runUntil(real_.elapsed());
        // The timer is single-shot, so the chain of wake-ups ends unless each one arms the next.
        armRealTimer();
    });
}

Scheduler::~Scheduler() = default;

qint64 Scheduler::now() const { return mode_ == Virtual ? virtualNow_ : real_.elapsed(); }

QDateTime Scheduler::wallNow() const {
    // The wall clock runs on from its last set value at the scheduler's pace, so in virtual mode
    // it stands still between steps.
    return QDateTime::fromMSecsSinceEpoch(wallBaseMs_ + (now() - wallAtNow_));
}

void Scheduler::setWallTime(const QDateTime& t) {
    if (!t.isValid())
        return;
    wallBaseMs_ = t.toMSecsSinceEpoch();
    wallAtNow_ = now();
}

Scheduler::TaskId Scheduler::callLater(qint64 delayMs, std::function<void()> fn, const Object* owner) {
    TaskId id = nextId_++;
    qint64 due = now() + std::max<qint64>(0, delayMs);
    tasks_[id] = Task{due, 0, std::move(fn), OwnerRef(owner)};
    // The sequence number breaks ties, so tasks due at the same time run in the order they were
    // queued.
    queue_.emplace(std::make_pair(due, seq_++), id);
    armRealTimer();
    return id;
}

Scheduler::TaskId Scheduler::callEvery(qint64 intervalMs, std::function<void()> fn, const Object* owner) {
    // An interval of 0 would be due again at the same moment, and runUntil() would never finish.
    intervalMs = std::max<qint64>(1, intervalMs);
    TaskId id = nextId_++;
    qint64 due = now() + intervalMs;
    tasks_[id] = Task{due, intervalMs, std::move(fn), OwnerRef(owner)};
    queue_.emplace(std::make_pair(due, seq_++), id);
    armRealTimer();
    return id;
}

void Scheduler::cancel(TaskId id) {
    tasks_.erase(id); // its queue entry is skipped when reached
}

bool Scheduler::pending(TaskId id) const { return tasks_.count(id) > 0; }

void Scheduler::setFrameRate(double fps) {
    if (fps > 0 && std::isfinite(fps))
        frameRate_ = fps;
}

Scheduler::TaskId Scheduler::onFrame(std::function<void()> fn, const Object* owner) {
    TaskId id = nextId_++;
    frameCallbacks_[id] = {std::move(fn), OwnerRef(owner)};
    return id;
}

void Scheduler::removeFrameCallback(TaskId id) { frameCallbacks_.erase(id); }

qint64 Scheduler::nextFrameTime() const {
    // Worked out from the frame count instead of the previous frame, so rounding does not add up:
    // 30 fps gives 33, 66, 100.
    return qint64(std::floor(double(frames_ + 1) * 1000.0 / frameRate_));
}

void Scheduler::runFrame() {
    ++frames_;
    if (frameHandler_)
        frameHandler_();
    // Callbacks may add or remove others while running, so the ids are copied first. Removed ones
    // are skipped by the lookup below, and added ones wait for the next frame.
    std::vector<TaskId> ids;
    for (auto& [id, cb] : frameCallbacks_)
        ids.push_back(id);
    for (TaskId id : ids) {
        auto it = frameCallbacks_.find(id);
        if (it == frameCallbacks_.end())
            continue;
        if (!it->second.second.alive()) {
            frameCallbacks_.erase(it);
            continue;
        }
        auto hold = it->second.second.hold();
        auto fn = it->second.first;
        fn();
    }
}

// Runs the earliest due item at or before target. Timers due at the same time as a frame run first.
bool Scheduler::runNext(qint64 target) {
    // Cancelled tasks leave entries in the queue; dropping them here stops one from setting the
    // next due time.
    while (!queue_.empty() && !tasks_.count(queue_.begin()->second))
        queue_.erase(queue_.begin());
    qint64 taskDue = queue_.empty() ? std::numeric_limits<qint64>::max() : queue_.begin()->first.first;
    qint64 frameDue = nextFrameTime();
    qint64 due = std::min(taskDue, frameDue);
    if (due > target)
        return false;
    if (mode_ == Virtual) {
        // Has to come before the clock moves, because the wait is measured from the old virtual
        // time.
        paceTo(due);
        virtualNow_ = std::max(virtualNow_, due);
    }
    if (taskDue <= frameDue) {
        auto qit = queue_.begin();
        TaskId id = qit->second;
        queue_.erase(qit);
        auto it = tasks_.find(id);
        Task& t = it->second;
        if (!t.owner.alive()) {
            tasks_.erase(it);
            // Nothing was called, but the queue moved on; true makes runUntil() look for the next
            // item.
            return true;
        }
        auto hold = t.owner.hold();
        std::function<void()> fn = t.fn;
        if (t.interval > 0) {
            // Counts from the due time, not from now, so lateness does not build up: due at 100
            // and run at 130, a 100 ms task is next due at 200. Queued before the call, it can
            // still be cancelled from its own callback.
            t.due += t.interval;
            queue_.emplace(std::make_pair(t.due, seq_++), id);
        } else {
            tasks_.erase(it);
        }
        fn();
    } else {
        // At 30 fps with target 5000 the count becomes 149, and runFrame() raises it to 150, the
        // frame due exactly at 5000.
        if (mode_ == Real && frameDue + 1000 < target) {
            // Far behind (a long stall): skip the missed frames instead of running them all.
            frames_ = qint64(std::floor(double(target) * frameRate_ / 1000.0)) - 1;
        }
        runFrame();
    }
    return true;
}

bool Scheduler::dueBy(qint64 target) const {
    return nextFrameTime() <= target || (!queue_.empty() && queue_.begin()->first.first <= target);
}

void Scheduler::pumpQt() {
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Scheduler::settleIo() {
    if (io_ <= 0)
        return;
    QElapsedTimer waited;
    waited.start();
    // The cap keeps a request that never finishes from holding up virtual time for good.
    while (io_ > 0 && waited.elapsed() < ioWaitCapMs_)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

void Scheduler::runUntil(qint64 target) {
    if (running_)
        return; // no re-entry from a callback that pumps events
    running_ = true;
    while (true) {
        // With nothing due and no request in flight, the closing pump below would follow this one with no
        // work between them: leave it to that one.
        if (mode_ == Virtual && (io_ > 0 || dueBy(target))) {
            pumpQt();
            settleIo();
        }
        if (runNext(target))
            continue;
        if (mode_ != Virtual)
            break;
        paceTo(target);
        virtualNow_ = std::max(virtualNow_, target);
        pumpQt();
        settleIo();
        // The events just pumped may have scheduled work due by the target, which then needs
        // another round.
        if (!dueBy(target))
            break;
    }
    running_ = false;
}

void Scheduler::advance(qint64 ms) {
    if (mode_ != Virtual || ms < 0)
        return;
    runUntil(virtualNow_ + ms);
}

// Waits, pumping events, until real time has caught up with a step of virtual time to `virtualTarget`.
void Scheduler::paceTo(qint64 virtualTarget) {
    if (pacing_ <= 0 || virtualTarget <= virtualNow_)
        return;
    // If the last step ended at real time 500, a virtual step of 40 ms waits until 540.
    qint64 until = pacedReal_ + (virtualTarget - virtualNow_);
    while (real_.elapsed() < until && pacing_ > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        int(std::max<qint64>(1, until - real_.elapsed())));
    // Taking the actual time means an overrun is not made up by shortening later waits.
    pacedReal_ = real_.elapsed();
}

void Scheduler::beginRealTimePacing() {
    // Only the first holder sets the starting point; a further one must not shift it under a wait
    // in progress.
    if (pacing_++ == 0)
        pacedReal_ = real_.elapsed();
}

void Scheduler::endRealTimePacing() {
    if (pacing_ > 0)
        --pacing_;
}

void Scheduler::start() {
    if (mode_ != Real)
        return;
    armRealTimer();
}

void Scheduler::armRealTimer() {
    // During a run the timer stays unarmed; the timeout handler arms it once runUntil() is done.
    if (mode_ != Real || running_)
        return;
    while (!queue_.empty() && !tasks_.count(queue_.begin()->second))
        queue_.erase(queue_.begin());
    qint64 next = nextFrameTime();
    if (!queue_.empty())
        next = std::min(next, queue_.begin()->first.first);
    qint64 wait = std::max<qint64>(0, next - real_.elapsed());
    // Waking after at most a second is harmless: if nothing is due, the handler just arms the
    // timer again.
    realTimer_.start(int(std::min<qint64>(wait, 1000)));
}

} // namespace rt
