#pragma once
#include "platform/display/DisplayObject.h"

namespace rt {

class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;
    QString className() const override { return QStringLiteral("DisplayObjectContainer"); }

    // Adds on top (or moves to the top when already a child). Returns the child.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Removing a node that is not a child does nothing and returns null.
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return int(children_.size()); }
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const QString& name) const; // missing: null
    template <class T> std::shared_ptr<T> child(const QString& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    int getChildIndex(const DisplayObject* child) const; // -1 when not a child
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    bool contains(const DisplayObject* o) const; // itself or a descendant
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool v) { tabChildren_ = v; }

    QRectF contentBounds() const override;
    void paint(RenderContext& ctx) const override;
    void keepPixels() const override;

    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }

    // Children whose bounds (in this container's space) may meet `local`, as an index range [first, last):
    // a long stack of rows is searched by position, anything else is the whole list.
    std::pair<int, int> childrenMeeting(const QRectF& local) const;

    // Does the first thing this container paints over `area` (device coordinates, this container under
    // `toDevice` at full opacity) cover all of it with kept opaque pixels? Then nothing under it shows.
    bool opensWithOpaqueCover(const QTransform& toDevice, const QRectF& area) const;

protected:
    // The branch left the stage without notices (the stage itself is going away).
    static void forgetStage(DisplayObject* node);
    // What this node draws itself, under its children (graphics of sprites).
    virtual QRectF ownBounds() const { return {}; }
    virtual void paintOwn(RenderContext& ctx) const { (void)ctx; }

private:
    friend class DisplayObject;
    static void notifyStage(DisplayObject* node, const QString& type);
    void childrenChanged();
    void validateBounds() const;
    void paintChild(const DisplayObject& c, RenderContext& ctx) const;
    std::vector<DisplayObjectPtr> children_;
    // Kept bounds: this container's, and each child's in this container's space (tops and bottoms
    // of children laid out downwards, for searching them by position).
    mutable bool boundsValid_ = false;
    mutable bool stacked_ = false;
    mutable QRectF bounds_;
    mutable std::vector<double> childTop_, childBottom_;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

} // namespace rt
