#pragma once
#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"
#include "platform/time/Scheduler.h"

#include <QEasingCurve>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

enum class Ease { Linear, InOutSine, OutSine, InOutQuad, OutQuad, OutBack, OutElastic };

// The curve an ease stands for (elastic: amplitude 1, period 0.3 of the duration; back: overshoot 1.70158).
QEasingCurve easingCurve(Ease ease);
// Eased progress for a linear progress in [0, 1] (clamped).
double easeValue(Ease ease, double progress);

using TweenId = quint64;

struct TweenVars {
    std::vector<std::pair<DisplayObject::Prop, double>> to{};
    double delaySec = 0;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete{};
    const Object *completeOwner = nullptr; // the completion is dropped once this is gone
};

// A tween of a value the engine cannot name: read and written through a getter and a setter that
// belong to owner. With a key, a new tween of the same owner and key takes the value over.
struct ValueTweenVars {
    double to = 0;
    QString key{};
    double delaySec = 0;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete{};
    const Object *completeOwner = nullptr;
};

// Time-based tweens, stepped on every frame of the scheduler.
//
// - A tween starts when its delay is over: it then reads its start values and takes its properties
//   over from any running tween of the same target; the old tween loses only those properties and,
//   once it has none left, dies without its completion. A tween still waiting for its delay owns
//   nothing yet.
// - Values move on frame ticks; the end falls at exactly start + delay + duration, where the end
//   values are set and only then the completion runs. A zero-length tween ends on the next turn of
//   the scheduler, never inside to().
// - A direct set of a driven property (through DisplayObject's setters) stops that property's tween.
// - A tween holds its target weakly: when the target dies the tween vanishes and its completion
//   never runs. Value tweens die with their owner the same way.
class TweenEngine : public Object {
public:
    static constexpr quint32 AllProps = 0xffffffffu;

    explicit TweenEngine(Scheduler &scheduler);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine &) = delete;
    TweenEngine &operator=(const TweenEngine &) = delete;

    TweenId to(const std::shared_ptr<DisplayObject> &target, double durationSec, TweenVars vars);
    // owner must not be null: get and set are called only while it is alive.
    TweenId tweenValue(const Object *owner, std::function<double()> get, std::function<void(double)> set,
                       double durationSec, ValueTweenVars vars);

    // Stopping never runs completions.
    void kill(TweenId id);
    void killTweensOf(const DisplayObject *target, quint32 propMask = AllProps);
    void killValueTweens(const Object *owner, const QString &key = {}); // empty key: all of the owner

    bool isActive(TweenId id) const; // created and not yet ended or stopped (waiting tweens count)
    // Is a running tween driving one of the properties in propMask?
    bool isTweening(const DisplayObject *target, quint32 propMask = AllProps) const;
    // Is a tween (running or waiting for its delay) aimed at the target?
    bool hasTweens(const DisplayObject *target) const;
    bool isTweeningValue(const Object *owner, const QString &key) const;
    int activeCount() const;

private:
    struct Channel {
        quint32 prop = 0; // 0 for a value tween
        double from = 0;
        double to = 0;
        bool owned = true;
    };
    struct Tween {
        TweenId id = 0;
        std::weak_ptr<DisplayObject> target; // display tweens
        OwnerRef valueOwner;                 // value tweens
        std::function<double()> get;
        std::function<void(double)> set;
        QString key{};
        bool isValue = false;
        std::vector<Channel> channels;
        qint64 startMs = 0;
        qint64 durationMs = 0;
        QEasingCurve curve;
        bool started = false;
        Scheduler::TaskId startTask = 0;
        Scheduler::TaskId endTask = 0;
        std::function<void()> onComplete{};
        OwnerRef completeOwner;
    };

    static void onDirectSet(DisplayObject &target, quint32 prop);
    TweenId add(std::unique_ptr<Tween> t, qint64 delayMs);
    void start(TweenId id);
    void finish(TweenId id);
    void step();
    void remove(TweenId id);
    void dropChannels(Tween &t, quint32 mask); // the tween lets go of these properties
    bool targetAlive(const Tween &t) const;
    static bool anyOwned(const Tween &t);
    // Sets a channel's value at eased progress; false when the tween is gone afterwards.
    bool apply(TweenId id, double eased);
    static double read(const DisplayObject &o, quint32 prop);
    static void write(DisplayObject &o, quint32 prop, double v);

    Scheduler &scheduler_;
    Scheduler::TaskId frameTask_ = 0;
    std::map<TweenId, std::unique_ptr<Tween>> tweens_; // by id: creation order
    TweenId nextId_ = 1;
};

} // namespace rt
