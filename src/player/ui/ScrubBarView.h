#pragma once
#include "platform/display/Sprite.h"

#include <memory>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace fenmark::player {

class Model;
class ScrubBarBackground;
class ScrubBarController;

// Progress and time of the stream, and seeks by dragging the handle or tapping the track.
class ScrubBarView : public rt::Sprite {
public:
    static constexpr double _GAP = 2;
    // Progress reports after a seek before the handle follows the stream again, at the latest,
    // for streams that never report a full buffer after seeking (about a second of polling).
    static constexpr int SEEK_SETTLE_REPORTS = 10;
    // How near the seek target the stream time must come for the seek to count as done.
    static constexpr double SEEK_DONE_SECONDS = 1;

    ScrubBarView();
    ~ScrubBarView() override;
    QString className() const override { return QStringLiteral("ScrubBarView"); }

    void init(const std::shared_ptr<Model> &model);
    void setWidth(double w) override;

    double trackLength() const { return _maxLength; }
    bool dragging() const { return _dragging; }
    QString displayText() const;
    const std::shared_ptr<rt::MovieClip> &handle() const { return _handle; }
    const std::shared_ptr<rt::MovieClip> &currentProgress() const { return _currentProgress; }
    const std::shared_ptr<rt::MovieClip> &downloadProgress() const { return _downloadProgress; }
    const std::shared_ptr<ScrubBarBackground> &background() const { return _background; }
    const std::shared_ptr<rt::TextField> &timeDisplay() const { return _timeDisplay; }

private:
    void onAddedToStage(rt::Event &);
    void onRemovedFromStage(rt::Event &);
    void onProgress(rt::Event &);
    void onBufferFull(rt::Event &);
    void onNewSource(rt::Event &);
    void onCloseAfterPreview(rt::Event &);
    void onHandlePress(rt::Event &);
    void onStageMove(rt::Event &);
    void onStageRelease(rt::Event &);

    void refresh(const QString &separator = QStringLiteral(" / "));
    double handleRoom() const;
    void placeHandle(double x);
    void endDrag();
    void releaseDragMark();

    std::shared_ptr<Model> _model;
    std::shared_ptr<ScrubBarController> _controller;
    double _maxLength = 0;
    bool _dragging = false;
    QString _currentTime;
    QString _totalTime;
    std::shared_ptr<rt::TextField> _timeDisplay;
    std::shared_ptr<rt::MovieClip> _currentProgress;
    std::shared_ptr<rt::MovieClip> _downloadProgress;
    std::shared_ptr<rt::MovieClip> _handle;
    std::shared_ptr<ScrubBarBackground> _background;
    rt::Stage *_listeningStage = nullptr;
    bool _handlePressed = false;
    double _pressOffset = 0;
    // A seek is under way: the handle stays where the user put it.
    bool _seekPending = false;
    int _reportsSinceSeek = 0;
};

} // namespace fenmark::player
