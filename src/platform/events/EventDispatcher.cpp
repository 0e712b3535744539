/*
 * Keeps listeners in priority order and carries an event from the outermost ancestor to the target
 * and, if it bubbles, back up. dispatchEvent fixes the path and sets the phases; invoke runs the
 * matching handlers of one dispatcher. Handlers may change listeners or destroy dispatchers on the
 * way, so registrations are shared objects with a removed flag, and life tokens tell whether a
 * dispatcher still exists. Entries of dead owners are skipped at once and erased later by prune.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace rt {

// One counter serves all dispatchers, so an id does not recur on another one.
EventDispatcher::ListenerId EventDispatcher::nextId_ = 1;

void EventDispatcher::addRegistration(const QString& type, const Object* owner, const QByteArray& key, Handler h,
                                      bool useCapture, int priority) {
    // A repeat is ignored entirely: the first handler and priority stay. To change either, remove
    // the listener first.
    if (findRegistration(type, owner, key, useCapture) >= 0)
        return;
    auto r = std::make_shared<Registration>(
        Registration{type, OwnerRef(owner), owner, key, std::move(h), useCapture, priority, nextId_++});
    // Higher priority first; equal priorities keep registration order.
    auto pos = std::find_if(regs_.begin(), regs_.end(), [&](const auto& o) { return o->priority < priority; });
    // With priorities 5, 0, 0 in the list, a new 3 goes after the 5 and a new 0 goes last.
    regs_.insert(pos, std::move(r));
    listenersChanged(type);
}

EventDispatcher::ListenerId EventDispatcher::addEventListener(const QString& type, Handler h, bool useCapture,
                                                              int priority) {
    // addRegistration takes this same number from the counter, provided the key made from it ("#7"
    // for 7) is not yet registered.
    ListenerId id = nextId_;
    QByteArray key = QByteArray::number(id);
    addRegistration(type, nullptr, "#" + key, std::move(h), useCapture, priority);
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto it = regs_.begin(); it != regs_.end(); ++it) {
        if ((*it)->id == id) {
            // Copied because erase may free the registration. The removed flag is for a running
            // dispatch, whose snapshot still holds the entry.
            QString type = (*it)->type;
            (*it)->removed = true;
            regs_.erase(it);
            listenersChanged(type);
            return;
        }
    }
}

int EventDispatcher::findRegistration(const QString& type, const Object* owner, const QByteArray& key,
                                      bool useCapture) const {
    for (size_t i = 0; i < regs_.size(); ++i) {
        const auto& r = *regs_[i];
        // The owner is compared by address, which a new object may reuse; the alive check keeps a
        // dead owner's entry from matching it.
        if (!r.removed && r.ownerKey == owner && r.useCapture == useCapture && r.key == key && r.type == type &&
            r.owner.alive())
            return int(i);
    }
    return -1;
}

void EventDispatcher::removeRegistration(const QString& type, const Object* owner, const QByteArray& key,
                                         bool useCapture) {
    int i = findRegistration(type, owner, key, useCapture);
    if (i < 0)
        return;
    regs_[size_t(i)]->removed = true;
    regs_.erase(regs_.begin() + i);
    listenersChanged(type);
}

// A null owner matches the free handlers, which are stored with a null ownerKey.
void EventDispatcher::removeListenersOf(const Object* owner) {
    // listenersChanged is called after the erase, so an override sees the final list. It runs once
    // per dropped registration, so a type may repeat.
    std::vector<QString> types;
    for (auto& r : regs_)
        if (r->ownerKey == owner) {
            r->removed = true;
            types.push_back(r->type);
        }
    std::erase_if(regs_, [](const auto& r) { return r->removed; });
    for (const auto& t : types)
        listenersChanged(t);
}

void EventDispatcher::removeAllListeners() {
    std::vector<QString> types;
    for (auto& r : regs_) {
        r->removed = true;
        types.push_back(r->type);
    }
    regs_.clear();
    for (const auto& t : types)
        listenersChanged(t);
}

// Does not call listenersChanged for what it erases.
void EventDispatcher::prune() {
    std::erase_if(regs_, [](const auto& r) { return r->removed || !r->owner.alive(); });
}

bool EventDispatcher::hasEventListener(const QString& type) const {
    return std::any_of(regs_.begin(), regs_.end(),
                       [&](const auto& r) { return !r->removed && r->type == type && r->owner.alive(); });
}

bool EventDispatcher::willTrigger(const QString& type) const {
    for (const EventDispatcher* d = this; d; d = d->parentDispatcher())
        if (d->hasEventListener(type))
            return true;
    return false;
}

bool EventDispatcher::invoke(Event& event, bool capture) {
    if (regs_.empty())
        return true;
    const LifeWatch life = watchLife();
    // Snapshot: listeners added during dispatch wait for the next event; removed ones are skipped.
    auto snapshot = regs_;
    ++dispatchDepth_;
    for (auto& r : snapshot) {
        if (r->removed || r->useCapture != capture || r->type != event.type())
            continue;
        if (!r->owner.alive())
            continue;
        {
            // Keeps a shared owner from being destroyed in the middle of its own handler.
            auto holdOwner = r->owner.hold();
            auto handler = r->handler; // the registration may be dropped by its own handler
            event.currentTarget_ = this;
            handler(event);
        } // releasing the owner may destroy it, and with it this dispatcher
        // The members are gone too, so the depth counter must not be touched on this way out.
        if (life.gone())
            return false;
        if (event.stoppedNow_)
            break;
    }
    --dispatchDepth_;
    // A handler may dispatch on this dispatcher again; only the outermost call prunes.
    if (dispatchDepth_ == 0)
        prune();
    return true;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    auto selfHold = keepAlive();
    event.target_ = this;
    event.stopped_ = event.stoppedNow_ = false;

    // Ancestors not owned by a shared pointer cannot be held: each is checked by its life token.
    struct Hop {
        EventDispatcher* node;
        LifeWatch life;
        std::shared_ptr<const Object> hold;
    };
    std::vector<Hop> path; // ancestors, nearest first
    // The route is fixed before any handler runs, so moving the target to another parent does not
    // redirect this event.
    for (EventDispatcher* p = parentDispatcher(); p; p = p->parentDispatcher())
        path.push_back(Hop{p, p->watchLife(), p->keepAlive()});

    // The result is true even when a handler stopped the event.
    auto finish = [&event] {
        event.phase_ = Event::NONE;
        event.currentTarget_ = nullptr;
        return true;
    };

    event.phase_ = Event::CAPTURING_PHASE;
    // Walks the path backwards: for parent, grandparent the grandparent hears it first.
    for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it)
        if (!it->life.gone())
            it->node->invoke(event, true);

    if (!event.stopped_) {
        event.phase_ = Event::AT_TARGET; // capture listeners do not run on the target itself
        if (!invoke(event, false))
            return finish(); // the target went: the event ends with it
    }

    if (event.bubbles()) {
        event.phase_ = Event::BUBBLING_PHASE;
        for (auto& hop : path) {
            if (event.stopped_)
                break;
            if (!hop.life.gone())
                hop.node->invoke(event, false);
        }
    }
    return finish();
}

} // namespace rt
