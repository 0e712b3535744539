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

protected:
    // The branch left the stage without notices (the stage itself is going away).
    static void forgetStage(DisplayObject* node);
    // What this node draws itself, under its children (graphics of sprites).
    virtual QRectF ownBounds() const { return {}; }
    virtual void paintOwn(RenderContext& ctx) const { (void)ctx; }

private:
    static void notifyStage(DisplayObject* node, const QString& type);
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

} // namespace rt
