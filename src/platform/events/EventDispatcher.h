#pragma once
#include "platform/core/Object.h"
#include "platform/events/Event.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

// String-typed events with capture, target and bubble phases. A registration has an identity
// (registering the same owner and method twice counts once) and dies with its owner.
class EventDispatcher : public Object {
public:
    using Handler = std::function<void(Event&)>;
    using ListenerId = quint64;

    EventDispatcher() = default;
    ~EventDispatcher() override = default;

    template <class T, class E>
    void addEventListener(const QString& type, T* owner, void (T::*method)(E&), bool useCapture = false,
                          int priority = 0) {
        static_assert(std::is_base_of_v<Object, T>, "listener owners derive from rt::Object");
        Handler h = [owner, method](Event& e) {
            if (auto* ev = dynamic_cast<E*>(&e))
                (owner->*method)(*ev);
        };
        addRegistration(type, owner, methodKey(method), std::move(h), useCapture, priority);
    }

    template <class T, class E>
    void removeEventListener(const QString& type, T* owner, void (T::*method)(E&), bool useCapture = false) {
        removeRegistration(type, owner, methodKey(method), useCapture);
    }

    template <class T, class E>
    bool hasListener(const QString& type, T* owner, void (T::*method)(E&), bool useCapture = false) const {
        return findRegistration(type, owner, methodKey(method), useCapture) >= 0;
    }

    // A handler bound to an owner's life, identified by (owner, key).
    void addEventListener(const QString& type, const Object* owner, const QByteArray& key, Handler h,
                          bool useCapture = false, int priority = 0) {
        addRegistration(type, owner, key, std::move(h), useCapture, priority);
    }
    void removeEventListener(const QString& type, const Object* owner, const QByteArray& key,
                             bool useCapture = false) {
        removeRegistration(type, owner, key, useCapture);
    }

    // A free handler (no owner); removed by its id.
    ListenerId addEventListener(const QString& type, Handler h, bool useCapture = false, int priority = 0);
    void removeEventListener(ListenerId id);

    // Drops every registration of the owner on this dispatcher.
    void removeListenersOf(const Object* owner);
    void removeAllListeners();

    bool hasEventListener(const QString& type) const;
    bool willTrigger(const QString& type) const;

    // Dispatches through the parent chain that parentDispatcher() gives (display objects).
    virtual bool dispatchEvent(Event& event);

protected:
    virtual EventDispatcher* parentDispatcher() const { return nullptr; }
    virtual void listenersChanged(const QString& type) { (void)type; }

    template <class M>
    static QByteArray methodKey(M method) {
        QByteArray k(int(sizeof(M)), '\0');
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

private:
    struct Registration {
        QString type;
        OwnerRef owner;
        const void* ownerKey;
        QByteArray key;
        Handler handler;
        bool useCapture;
        int priority;
        ListenerId id;
        bool removed = false;
    };
    void addRegistration(const QString& type, const Object* owner, const QByteArray& key, Handler h,
                         bool useCapture, int priority);
    void removeRegistration(const QString& type, const Object* owner, const QByteArray& key, bool useCapture);
    int findRegistration(const QString& type, const Object* owner, const QByteArray& key, bool useCapture) const;
    bool invoke(Event& event, bool capture); // false: this dispatcher was destroyed by a handler
    void prune();

    std::vector<std::shared_ptr<Registration>> regs_;
    int dispatchDepth_ = 0;
    static ListenerId nextId_;
};

} // namespace rt
