#pragma once
#include "platform/core/Object.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

namespace rt {

// Owns all time of the app: delayed calls, repeating calls and the frame tick, on one clock.
// Virtual mode: time moves only in advance(ms), deterministically, while Qt's queue is still pumped.
// Real mode: a Qt timer runs what is due against the monotonic clock.
class Scheduler : public QObject {
    Q_OBJECT
public:
    enum Mode { Virtual, Real };
    using TaskId = quint64;

    explicit Scheduler(Mode mode, QObject* parent = nullptr);
    ~Scheduler() override;

    Mode mode() const { return mode_; }
    qint64 now() const; // ms since the scheduler started
    QDateTime wallNow() const;
    void setWallTime(const QDateTime& t); // the wall clock reads t now (virtual and real)

    // A call after delayMs (>= 0); with an owner it is dropped once the owner is gone.
    TaskId callLater(qint64 delayMs, std::function<void()> fn, const Object* owner = nullptr);
    TaskId callEvery(qint64 intervalMs, std::function<void()> fn, const Object* owner = nullptr);
    void cancel(TaskId id);
    bool pending(TaskId id) const;

    // Per-frame callbacks run in registration order after the frame handler (the stage's tick).
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    void setFrameHandler(std::function<void()> fn) { frameHandler_ = std::move(fn); }
    TaskId onFrame(std::function<void()> fn, const Object* owner = nullptr);
    void removeFrameCallback(TaskId id);
    qint64 frameCount() const { return frames_; }

    // Virtual mode: moves the clock forward, running everything that falls due, in time order.
    void advance(qint64 ms);
    // Real mode: starts running due work from the event loop.
    void start();

    // Network work in flight: in virtual mode time does not move while real I/O is outstanding
    // (up to a real-time cap), so loopback answers arrive at a deterministic virtual time.
    void beginIo() { ++io_; }
    void endIo() { if (io_ > 0) --io_; }
    int ioInFlight() const { return io_; }
    void setIoWaitCapMs(int ms) { ioWaitCapMs_ = ms; }

    // While a media stream is open, virtual time moves no faster than real time, so decoding (which
    // runs in real time on its own threads) keeps up with what the app's clock says.
    void beginRealTimePacing();
    void endRealTimePacing();
    bool pacingRealTime() const { return pacing_ > 0; }

private:
    struct Task {
        qint64 due;
        qint64 interval; // 0: one-shot
        std::function<void()> fn;
        OwnerRef owner;
    };
    void runUntil(qint64 target);
    bool runNext(qint64 target);
    void runFrame();
    void pumpQt();
    void settleIo();
    void paceTo(qint64 virtualTarget);
    void armRealTimer();
    qint64 nextFrameTime() const;
    bool dueBy(qint64 target) const;

    Mode mode_;
    qint64 virtualNow_ = 0;
    QElapsedTimer real_;
    qint64 wallBaseMs_;     // wall time (ms since epoch) when now() == wallAtNow_
    qint64 wallAtNow_ = 0;
    double frameRate_ = 30;
    qint64 frames_ = 0;
    std::multimap<std::pair<qint64, quint64>, TaskId> queue_; // (due, seq) -> id
    std::map<TaskId, Task> tasks_;
    std::map<TaskId, std::pair<std::function<void()>, OwnerRef>> frameCallbacks_;
    std::function<void()> frameHandler_;
    quint64 seq_ = 0;
    TaskId nextId_ = 1;
    int io_ = 0;
    int ioWaitCapMs_ = 5000;
    int pacing_ = 0;
    qint64 pacedReal_ = 0; // real ms at which virtual time last moved while pacing
    bool running_ = false;
    QTimer realTimer_;
};

} // namespace rt
