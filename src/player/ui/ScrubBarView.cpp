/*
 * Shows download and play progress and turns drags and taps into seeks. Progress reports from the
 * model place the handle, except while _dragging is set, which lasts from the press until the
 * resulting seek has settled. placeHandle() is the single way to move the handle, and it keeps the
 * played part in line with it. The mapping from time to position in onProgress() and its inverse
 * in endDrag() must stay matched. init() has to run before the bar can report or seek.
 */
#include "player/ui/ScrubBarView.h"
#include "art/Library.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "player/model/Model.h"
#include "player/ui/ScrubBarBackground.h"
#include "player/ui/ScrubBarController.h"

#include <algorithm>
#include <cmath>

namespace fenmark::player {

namespace {

// Falls back to an empty clip, so the later code can use these three parts without null checks.
// The time field has no such fallback and may be null.
std::shared_ptr<rt::MovieClip> clipNamed(rt::DisplayObjectContainer &parent, const QString &name) {
    auto c = parent.child<rt::MovieClip>(name);
    if (!c) {
        c = std::make_shared<rt::MovieClip>();
        c->setName(name);
        parent.addChild(c);
    }
    return c;
}

bool isNumber(double v) {
    return std::isfinite(v);
}

} // namespace

ScrubBarView::ScrubBarView() {
    Library::instance().adopt(QStringLiteral("ScrubBarView"), *this);
    _background = std::make_shared<ScrubBarBackground>();
    Library::fillSlot(*this, QStringLiteral("background"), _background, 0);
    _downloadProgress = clipNamed(*this, QStringLiteral("downloadProgress"));
    _currentProgress = clipNamed(*this, QStringLiteral("currentProgress"));
    _handle = clipNamed(*this, QStringLiteral("handle"));
    _timeDisplay = child<rt::TextField>(QStringLiteral("timeDisplay"));
}

ScrubBarView::~ScrubBarView() = default;

void ScrubBarView::init(const std::shared_ptr<Model> &model) {
    _model = model;
    _controller = std::make_shared<ScrubBarController>(_model, this);
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &ScrubBarView::onAddedToStage);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ScrubBarView::onRemovedFromStage);
    // Already on the stage, so the event will not come by itself; the handler is called by hand.
    if (stage())
        onAddedToStage(*std::make_unique<rt::Event>(rt::Event::ADDED_TO_STAGE));
    _model->addEventListener(Model::EVENT_PROGRESS, this, &ScrubBarView::onProgress);
    _model->addEventListener(Model::EVENT_BUFFER_FULL, this, &ScrubBarView::onBufferFull);
    _model->addEventListener(Model::EVENT_NEW_SOURCE, this, &ScrubBarView::onNewSource);
    _model->addEventListener(Model::EVENT_CLOSE_AFTER_PREVIEW, this, &ScrubBarView::onCloseAfterPreview);

    _dragging = false;
    _currentTime = QStringLiteral("Waiting");
    _totalTime.clear();
    if (_timeDisplay)
        _timeDisplay->setText(_currentTime);
    const double x0 = _background->leftMargin();
    _downloadProgress->setX(x0);
    _downloadProgress->setWidth(0);
    _currentProgress->setX(x0);
    _currentProgress->setWidth(0);
    for (const auto &c : {_downloadProgress, _currentProgress, _handle})
        c->setButtonMode(true);
    _handle->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrubBarView::onHandlePress);
    // Before the first setWidth() there may be no room, and the handle then rests at the track's
    // start.
    placeHandle(x0);
}

// Background and time field share the width. For a width of 340, a gap of 10 and a field 60 wide,
// the background gets 270, and margins of 5 on each side leave a track of 260.
void ScrubBarView::setWidth(double w) {
    if (!std::isfinite(w))
        return;
    const double timeWidth = _timeDisplay ? _timeDisplay->width() : 0;
    const double bgWidth = std::max(0.0, w - _GAP - timeWidth);
    _background->setWidth(bgWidth);
    _background->setX(0);
    // A bar squeezed below its margins has a track of length 0, never a negative one.
    _maxLength = std::max(0.0, bgWidth - _background->leftMargin() - _background->rightMargin());
    if (_timeDisplay)
        _timeDisplay->setX(w - timeWidth);
    // Clamps the handle again, as a narrower track may have left it beyond the end.
    placeHandle(_handle->x());
}

QString ScrubBarView::displayText() const {
    return _timeDisplay ? _timeDisplay->text() : QString();
}

void ScrubBarView::refresh(const QString &separator) {
    if (_timeDisplay)
        _timeDisplay->setText(_currentTime + separator + _totalTime);
}

// The handle's x is its left edge, so its travel is shorter than the track by its own width: a
// track of 260 and a handle of 10 leave 250.
double ScrubBarView::handleRoom() const {
    return std::max(0.0, _maxLength - _handle->width());
}

void ScrubBarView::placeHandle(double x) {
    const double x0 = _downloadProgress->x();
    // A position that is not finite falls back to the start. handleRoom() is never negative, which
    // keeps the clamp's bounds in order.
    _handle->setX(std::clamp(std::isfinite(x) ? x : x0, x0, x0 + handleRoom()));
    // The played part ends at the handle's middle.
    _currentProgress->setWidth(std::max(0.0, _handle->x() - _currentProgress->x() + _handle->width() / 2));
}

// Move and release are heard on the stage so that a drag goes on when the pointer leaves the bar.
// Remembering the stage prevents double registration.
void ScrubBarView::onAddedToStage(rt::Event &) {
    rt::Stage *s = stage();
    if (!s || s == _listeningStage)
        return;
    if (_listeningStage)
        _listeningStage->removeListenersOf(this);
    _listeningStage = s;
    s->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrubBarView::onStageRelease);
    s->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrubBarView::onStageMove);
}

void ScrubBarView::onRemovedFromStage(rt::Event &) {
    if (_listeningStage)
        _listeningStage->removeListenersOf(this);
    _listeningStage = nullptr;
    // No release will be heard any more, so the press is dropped here.
    _handlePressed = false;
}

void ScrubBarView::onProgress(rt::Event &) {
    const double time = _model->time();
    const double length = _model->streamLength();
    const bool live = _model->isLive();
    // A report without a usable time is skipped whole. A missing length matters only for recorded
    // streams, as live ones show "LIVE" instead.
    if (!isNumber(time) || !(live || isNumber(length)))
        return;
    _totalTime = live ? QStringLiteral("LIVE") : _model->streamLengthAsTimeCode();
    _handle->setVisible(!live);
    _currentProgress->setVisible(!live);
    if (_model->isBuffering() && _model->bufferPercentage() < 100)
        _currentTime = QString::number(_model->bufferPercentage()) + QStringLiteral("%");
    else
        _currentTime = _model->timeAsTimeCode();
    refresh();

    if (_seekPending) {
        // Streams that never report a full buffer after a seek (progressive files): the seek is
        // done when the time has reached its target, or after a second of reports at the latest.
        ++_reportsSinceSeek;
        const double target = _model->seekTarget();
        if ((isNumber(target) && std::abs(time - target) <= SEEK_DONE_SECONDS) ||
            _reportsSinceSeek >= SEEK_SETTLE_REPORTS)
            releaseDragMark();
    }
    if (!_dragging) {
        const double room = handleRoom();
        const double x0 = _downloadProgress->x();
        // With x0 = 5, time 30, length 120 and room 250 the handle goes to 5 + 30 * 250 / 120 =
        // 67.5.
        placeHandle(length > 0 && !live ? x0 + time * room / length : x0);
    }
    const QString type = _model->srcType();
    const bool progressive = type == Model::TYPE_AMD_PROGRESSIVE || type == Model::TYPE_BOSS_PROGRESSIVE;
    const double loaded = _model->bytesLoaded();
    const double total = _model->bytesTotal();
    // Only progressive sources show a download share, and a total of 0 gives 0 instead of a
    // division by zero. 200 of 800 bytes fill a quarter of the track.
    double share = progressive && isNumber(loaded) && isNumber(total) && total > 0 ? loaded / total : 0;
    _downloadProgress->setWidth(_maxLength * std::clamp(share, 0.0, 1.0));
}

void ScrubBarView::onBufferFull(rt::Event &) {
    releaseDragMark();
}

// Lets progress reports move the handle again once a seek is done.
void ScrubBarView::releaseDragMark() {
    if (_handlePressed)
        return; // still in the user's hand
    _dragging = false;
    _seekPending = false;
    _reportsSinceSeek = 0;
}

void ScrubBarView::onNewSource(rt::Event &) {
    _currentTime = QStringLiteral("Loading");
    _totalTime.clear();
    refresh(QString());
}

void ScrubBarView::onCloseAfterPreview(rt::Event &) {
    _currentTime = QStringLiteral("00:00");
    refresh();
}

void ScrubBarView::onHandlePress(rt::Event &e) {
    auto &me = static_cast<rt::MouseEvent &>(e);
    _handlePressed = true;
    _dragging = true;
    // Remembers where the handle was gripped so it does not jump: pressed at 72 with the handle at
    // 67, a move to 100 puts it at 95.
    _pressOffset = globalToLocal(QPointF(me.stageX, me.stageY)).x() - _handle->x();
}

void ScrubBarView::onStageMove(rt::Event &e) {
    if (!_handlePressed)
        return;
    auto &me = static_cast<rt::MouseEvent &>(e);
    placeHandle(globalToLocal(QPointF(me.stageX, me.stageY)).x() - _pressOffset);
}

void ScrubBarView::onStageRelease(rt::Event &e) {
    auto &me = static_cast<rt::MouseEvent &>(e);
    const QPointF p = globalToLocal(QPointF(me.stageX, me.stageY));
    // The end of a drag is handled first and returns, so it is not taken for a tap as well.
    if (_handlePressed) {
        _handlePressed = false;
        placeHandle(p.x() - _pressOffset);
        endDrag();
        return;
    }
    // No taps on a live stream, whose handle is hidden, or while an earlier seek is still
    // settling.
    if (!_handle->visible() || _dragging || !_model)
        return;
    const double x0 = _downloadProgress->x();
    const double y0 = _downloadProgress->y();
    const double h = _downloadProgress->height() > 0 ? _downloadProgress->height() : _handle->height();
    // A tap on the track seeks there.
    if (p.x() > x0 && p.x() < x0 + handleRoom() && p.y() > y0 && p.y() < y0 + h) {
        placeHandle(p.x());
        // Holds the handle at the tapped place until the seek has settled.
        _dragging = true;
        endDrag();
    }
}

// Turns the handle's position back into seconds: at 67.5 with x0 = 5, length 120 and room 250 it
// seeks to 62.5 * 120 / 250 = 30.
void ScrubBarView::endDrag() {
    const double room = handleRoom();
    const double length = _model ? _model->streamLength() : std::nan("");
    if (room <= 0 || !isNumber(length) || length <= 0) {
        // Nothing to aim at: no seek, and the handle follows the stream again.
        _dragging = false;
        return;
    }
    // Set before the seek, because a buffer-full event sent during the call must find these marks
    // in order to clear them.
    _seekPending = true;
    _reportsSinceSeek = 0;
    _controller->seek((_handle->x() - _downloadProgress->x()) * length / room);
}

} // namespace fenmark::player
