#pragma once
#include <memory>

namespace rt {

// Base of everything that can own listeners, timers or tweens. The life token lets registrations
// notice that their owner is gone, so no callback ever reaches a destroyed object.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> lifeToken() const { return life_; }

    // A callback may destroy the object that runs it (a page cleared from its own timer's tick, an
    // object held by value in one that goes). Code that touches itself after a callback takes a
    // watch first and stops when it reports the object gone.
    class LifeWatch {
    public:
        explicit LifeWatch(const Object& o) : token_(o.lifeToken()) {}
        bool gone() const { return token_.expired(); }

    private:
        std::weak_ptr<const void> token_;
    };
    LifeWatch watchLife() const { return LifeWatch(*this); }

    // Keeps a shared-owned object alive while one of its callbacks runs (destruction waits for the
    // end of the turn). Empty for objects not owned by a shared_ptr; those are long-lived by design.
    std::shared_ptr<const Object> keepAlive() const { return weak_from_this().lock(); }

private:
    std::shared_ptr<char> life_;
};

// A callback bound to the lifetime of an owner: calling it after the owner died does nothing.
struct OwnerRef {
    const Object* owner = nullptr;
    std::weak_ptr<const void> token;
    bool bound = false;

    OwnerRef() = default;
    explicit OwnerRef(const Object* o) : owner(o), token(o ? o->lifeToken() : std::weak_ptr<const void>()), bound(o != nullptr) {}
    bool alive() const { return !bound || !token.expired(); }
    std::shared_ptr<const Object> hold() const { return bound && alive() ? owner->keepAlive() : nullptr; }
};

} // namespace rt
