#pragma once
#include "toolkit/components/IBaseDisplayObject.h"
#include "platform/display/MovieClip.h"

namespace fenmark {

// Turns the stage notices into runOnLoad / runOnUnload hooks, strictly alternating, and offers a
// clean-up that empties the object through its whole tree of base objects. Shared by the sprite
// and clip bases, which differ only in the runtime class they extend.
template <class Base> class BaseDisplay : public Base, public IBaseDisplayObject {
public:
    BaseDisplay() { this->addEventListener(rt::Event::ADDED_TO_STAGE, this, &BaseDisplay::manageAddedToStage); }

    void cleanUp() override {
        this->removeEventListener(rt::Event::ADDED_TO_STAGE, this, &BaseDisplay::manageAddedToStage);
        this->removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &BaseDisplay::manageRemovedFromStage);
        while (this->numChildren() > 0) {
            auto child = this->getChildAt(0);
            if (auto* base = dynamic_cast<IBaseDisplayObject*>(child.get()))
                base->cleanUp();
            else if (auto* clip = dynamic_cast<rt::MovieClip*>(child.get()))
                clip->stop();
            this->removeChild(child.get());
        }
    }

protected:
    virtual void runOnLoad() {}
    virtual void runOnUnload() {}

    virtual void manageAddedToStage(rt::Event& e) {
        // Only the object's own arrival counts, not a child's notice passing by.
        if (e.target() != this)
            return;
        this->removeEventListener(rt::Event::ADDED_TO_STAGE, this, &BaseDisplay::manageAddedToStage);
        this->addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &BaseDisplay::manageRemovedFromStage);
        runOnLoad();
    }

    virtual void manageRemovedFromStage(rt::Event& e) {
        if (e.target() != this)
            return;
        this->removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &BaseDisplay::manageRemovedFromStage);
        this->addEventListener(rt::Event::ADDED_TO_STAGE, this, &BaseDisplay::manageAddedToStage);
        runOnUnload();
    }
};

} // namespace fenmark
