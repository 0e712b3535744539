#pragma once
#include "toolkit/components/BaseMovieClip.h"
#include "toolkit/components/buttons/PlayToFrame.h"

namespace fenmark {

class PlayToFrameEvent;

// A clip whose frames 1 to last are its in-animation: it plays itself in and out and reports the
// end of either with "complete".
class PTFClip : public BaseMovieClip {
public:
    // symbol: library art to draw into the clip first (its frames), none by default.
    explicit PTFClip(const QString& symbol = {});
    ~PTFClip() override;
    QString className() const override { return QStringLiteral("PTFClip"); }

    bool isIn() const { return currentFrame() == totalFrames(); }
    bool isOut() const { return currentFrame() == 1; }

    void cleanUp() override;
    void playIn(bool skip = false);
    void playOut(bool skip = false);
    void reset();

    PlayToFrame& player() { return *_ptf; }

protected:
    void dispatchEventComplete();

    std::shared_ptr<PlayToFrame> _ptf;

private:
    void managePlayFinish(PlayToFrameEvent& e);
};

} // namespace fenmark
