#pragma once
#include "platform/display/MovieClip.h"
#include "platform/events/EventDispatcher.h"

#include <limits>

namespace fenmark {

// Steps a clip one frame per displayed frame towards a destination. A positive destination N plays
// forwards to frame N, a negative one -N backwards to frame N, 0 forwards without end. Reports
// "playToFrameStart", "playToFrameChange" per step, "playToFrameFinish" and "playToFrameCancel".
class PlayToFrame : public rt::EventDispatcher {
public:
    static inline const QString NO_DESTINATION = QStringLiteral("PlayToFrame exception. Destonation frame is not set.");
    static inline const QString NO_TARGET = QStringLiteral("PlayToFrame exception. Target is not set.");

    // The target is not owned: the player follows it only while it lives.
    explicit PlayToFrame(rt::MovieClip* target = nullptr);
    ~PlayToFrame() override;

    rt::MovieClip* target() const;
    void setTarget(rt::MovieClip* target);
    double destonation() const { return _destonation; }
    void setDestonation(double d) { _destonation = d; }
    int direction() const;
    bool playing() const { return _playing; }

    void run(double destination);
    void hold();
    void move(rt::Event& e);

protected:
    // Throws std::runtime_error when there is no destination or no target.
    virtual void start();
    virtual void finish();
    virtual void cancel();

private:
    void unsubscribe();
    void dispatchType(const QString& type);

    rt::MovieClip* _tgt = nullptr;
    std::weak_ptr<const void> _tgtLife;
    double _destonation = std::numeric_limits<double>::quiet_NaN();
    bool _playing = false;
};

} // namespace fenmark
