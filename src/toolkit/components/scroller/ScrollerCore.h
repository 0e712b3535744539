#pragma once
#include "platform/display/Sprite.h"

#include <QPointF>
#include <QSizeF>
#include <memory>

namespace rt {
class MouseEvent;
class Stage;
} // namespace rt

namespace fenmark {

// The engine shared by the two touch scrollers: a masked viewport over one content object, a drag
// that follows the finger with a rubber band past the ends, a glide that slows frame by frame, a
// spring back to the nearest end and thin bars while the content moves. Both axes run the same
// code; a scroller differs only in its style (threshold, bar sizes and colours).
class ScrollerCore : public rt::Sprite {
public:
    ~ScrollerCore() override;

    // Whether each axis scrolls; read at every press, move and frame.
    bool v() const { return _v; }
    void setV(bool on) { _v = on; }
    bool h() const { return _h; }
    void setH(bool on) { _h = on; }

    const rt::DisplayObjectPtr &content() const { return _content; }
    const rt::SpritePtr &scrollV() const { return _scrollV; }
    const rt::SpritePtr &scrollH() const { return _scrollH; }
    const rt::ShapePtr &mask_mc() const { return _mask_mc; }
    double widthView() const { return widthView_; }
    double heightView() const { return heightView_; }
    bool isDragging() const { return isDragging_; }
    bool mouseMoveAdded() const { return mouseMoveAdded_; }
    QPointF inertia() const { return inertia_; }
    bool stopped() const { return stopped_; }

protected:
    struct Style {
        double scrollRatio; // drag threshold in pixels (strictly greater starts a drag)
        double vBarWidth;
        quint32 hBarColour;
    };

    ScrollerCore(rt::DisplayObjectPtr content, double widthView, double heightView, const Style &style,
                 bool v, bool h);

    // Stops for good: no presses, frames or removals are handled any more, and a gesture in
    // progress is dropped with its stage listeners.
    void stop();
    void removeBars();

    bool _paused = false;

private:
    enum Axis { X = 0, Y = 1 };

    static double &at(QPointF &p, Axis a) { return a == Y ? p.ry() : p.rx(); }
    bool enabled(Axis a) const { return a == Y ? _v : _h; }
    double view(Axis a) const { return a == Y ? heightView_ : widthView_; }
    double position(Axis a) const { return a == Y ? _content->y() : _content->x(); }
    void setContentPosition(Axis a, double p);
    // The content's size, measured again at every press and whenever something joins the content
    // (removals stop the scroller), so a long list is not walked every frame.
    double size(Axis a);
    double &total(Axis a) { return a == Y ? totalY_ : totalX_; }
    rt::Sprite &bar(Axis a) const { return a == Y ? *_scrollV : *_scrollH; }

    void onAddedToStage(rt::Event &e);
    void onRemoved(rt::Event &e);
    void onAdded(rt::Event &e);
    void onPress(rt::MouseEvent &e);
    void onMove(rt::MouseEvent &e);
    void onRelease(rt::MouseEvent &e);
    void onFrame(rt::Event &e);

    void setUp();
    void drawBars();
    void restStep(Axis a);
    void showBar(Axis a, double y, double contentSize);
    void fadeBar(Axis a);
    QPointF fingerAt(double stageX, double stageY) const;
    void dropStageListeners();

    Style style_;
    rt::DisplayObjectPtr _content;
    rt::SpritePtr _scrollV;
    rt::SpritePtr _scrollH;
    rt::ShapePtr _mask_mc;
    bool isDragging_ = false;
    double widthView_;
    double heightView_;
    double totalX_ = 0;
    double totalY_ = 0;
    bool _v;
    bool _h;
    bool mouseMoveAdded_ = false;
    bool setUp_ = false;
    bool stopped_ = false;
    bool sizeKnown_ = false;
    QSizeF contentSize_;
    // Where the gesture's listeners sit; the token tells whether that stage still lives.
    rt::Stage *stage_ = nullptr;
    std::weak_ptr<const void> stageLife_;
    QPointF lastP, firstP, firstPanelP, diff_, inertia_, min_, max_;
};

} // namespace fenmark
