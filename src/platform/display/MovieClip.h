#pragma once
#include "platform/display/Sprite.h"

#include <functional>
#include <map>

namespace rt {

struct FrameLabel {
    QString name;
    int frame;
};

// A sprite with a timeline of 1-based frames. Children placed on a span of frames are children only
// while the playhead is inside their span; frame scripts run when the playhead enters their frame.
class MovieClip : public Sprite {
public:
    MovieClip();
    ~MovieClip() override;
    QString className() const override { return QStringLiteral("MovieClip"); }

    int currentFrame() const { return frame_; }
    int totalFrames() const { return total_; }
    void setTotalFrames(int n);
    bool isPlaying() const { return playing_; }

    void addFrameLabel(const QString& name, int frame);
    const std::vector<FrameLabel>& currentLabels() const { return labels_; }
    QString currentLabel() const;      // the last label at or before the playhead
    QString currentFrameLabel() const; // the label of this very frame, or empty
    int frameOfLabel(const QString& label) const; // 0 when unknown

    void gotoAndStop(int frame);
    void gotoAndStop(const QString& label); // unknown label: nothing happens
    void gotoAndPlay(int frame);
    void gotoAndPlay(const QString& label);
    void play();
    void stop();
    void nextFrame();
    void prevFrame();

    // A child present only on frames [from, to] (to = 0: up to the last frame).
    void addTimelineChild(DisplayObjectPtr child, int from, int to = 0);
    void addFrameScript(int frame, std::function<void()> script);

    // Advanced once per frame tick while playing.
    void advanceFrame();

    QString describe() const override;

protected:
    virtual void frameEntered(int frame) { (void)frame; }
    void listenersChanged(const QString& type) override;

private:
    void enterFrame(int frame);
    void syncTimeline();
    int frame_ = 1;
    int total_ = 1;
    bool playing_ = false;
    std::vector<FrameLabel> labels_;
    struct Span {
        DisplayObjectPtr child;
        int from, to;
    };
    std::vector<Span> timeline_;
    std::map<int, std::function<void()>> scripts_;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

} // namespace rt
