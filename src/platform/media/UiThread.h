#pragma once
#include "platform/core/Object.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <functional>

namespace rt {

// Hands work from a media thread to the app thread. The call is dropped when its owner is gone by
// the time the app thread gets to it.
class UiThread {
public:
    static void post(const Object* owner, std::function<void()> fn) {
        auto* app = QCoreApplication::instance();
        if (!app)
            return;
        std::weak_ptr<const void> life = owner->lifeToken();
        QMetaObject::invokeMethod(
            app,
            [life = std::move(life), fn = std::move(fn)] {
                if (!life.expired())
                    fn();
            },
            Qt::QueuedConnection);
    }
};

} // namespace rt
